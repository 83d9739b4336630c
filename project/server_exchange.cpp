/*
 * Resolves the address, checks that the signature may go there, posts the form and sorts the
 * outcome into the caller's ServerReply. Each path out of the routine fills the reply, so the
 * caller can read it once the routine has finished.
 */
#include "project/server_exchange.h"

#include <memory>
#include <optional>
#include <utility>

#include "engine/log.h"
#include "engine/web/web_request.h"
#include "project/server_settings.h"

namespace LumoraInteractive::Shared {
namespace {

constexpr const char* kOffline = "No project server is set: the game runs offline";

}  // namespace

engine::Routine PostToProjectServer(const char* path, engine::WebForm form, const char* refusalPrefix,
                                    ErrorReplyTest isError, bool ignoreFailed, ServerReply* reply) {
  const std::optional<std::string> url = ServerSettings::Endpoint(path);
  // Being offline is not logged here, and `reported` stays false.
  if (!url) {
    *reply = {ServerReply::Kind::NetworkFailure, kOffline};
    co_return;
  }
  if (const std::optional<std::string> refusal = ServerSettings::CredentialRefusal(*url)) {
    engine::Log::Error(refusalPrefix + *refusal);
    *reply = {ServerReply::Kind::NetworkFailure, *refusal, true};
    co_return;
  }
  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Post(*url, form);
  co_await request->SendAndWait();
  // Transport and HTTP failures are sorted out first, so isError only sees the body of a request
  // that succeeded.
  if (request->isNetworkError() || request->isHttpError()) {
    *reply = {ServerReply::Kind::NetworkFailure, request->error()};
  } else if (std::string text = request->text(); isError(text, ignoreFailed)) {
    *reply = {ServerReply::Kind::ErrorReply, std::move(text)};
  } else {
    *reply = {ServerReply::Kind::Body, std::move(text)};
  }
}

}  // namespace LumoraInteractive::Shared
