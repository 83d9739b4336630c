#pragma once
// One form post to the project server, as the start-up sync and the house ads both make it: the
// address from ServerSettings, no post where the signature must not go, and the reply sorted into the
// three cases their routines tell apart.

#include <string>
#include <string_view>

#include "engine/routine.h"
#include "engine/web/web_form.h"

namespace LumoraInteractive::Shared {

struct ServerReply {
  enum class Kind { NetworkFailure, ErrorReply, Body } kind = Kind::NetworkFailure;
  std::string text;       // the failure's text, or the reply body
  bool reported = false;  // a refusal to send, already logged where it was found
};

// How the caller's library reads a reply as an error (HasError_FGL or HasError_CW).
using ErrorReplyTest = bool (*)(std::string_view text, bool ignoreFailed);

// Posts `form` to `path` below the server address and waits. A refused address is logged at once as
// an engine error "<refusalPrefix><reason>" (logs on or off: a build pointed at an insecure server must
// not fail silently). The request lives in this routine's frame, so a caller whose object goes first
// cancels it.
engine::Routine PostToProjectServer(const char* path, engine::WebForm form, const char* refusalPrefix,
                                    ErrorReplyTest isError, bool ignoreFailed, ServerReply* reply);

}  // namespace LumoraInteractive::Shared
