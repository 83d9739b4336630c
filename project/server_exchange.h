#pragma once
// One form post to the project server, as the start-up sync and the house ads both make it: the
// address from ServerSettings, no post where the signature must not go, and the reply sorted into the
// three cases their routines tell apart.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/json_record.h"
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

// The reply's "Data" array, read into rows; empty when the reply is not an object with such an array
// or a row does not fit its record.
template <class Row>
std::optional<std::vector<Row>> ReadDataRows(std::string_view text) {
  nlohmann::ordered_json json;
  if (!engine::json::Parse(text, json).ok() || !json.is_object()) return std::nullopt;
  const auto data = json.find("Data");
  if (data == json.end() || !data->is_array()) return std::nullopt;
  for (const auto& row : *data) {
    if (!row.is_object()) return std::nullopt;
  }
  std::vector<Row> rows;
  if (!engine::json::FromJsonOverwrite(*data, rows).ok()) return std::nullopt;
  return rows;
}

}  // namespace LumoraInteractive::Shared
