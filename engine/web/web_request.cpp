/*
 * Holds the state of one web request and passes the transfer itself to WebService. Send may start
 * it once, and the outcome lands through Complete, either directly or by way of Fail. The flags
 * sent_ and done_ guard the order: the first blocks a second start, the second keeps Abort from
 * overwriting a finished result. A waiting routine simply polls done_.
 */
#include "engine/web/web_request.h"

#include <array>

#include "engine/engine.h"
#include "engine/enum_names.h"
#include "engine/web/web_service.h"
#include "engine/web/web_settings.h"
#include "engine/web/web_transfer.h"

namespace engine {

constexpr std::array<EnumMember<WebResult>, 5> kWebResultNames{{
    {WebResult::InProgress, "InProgress"},
    {WebResult::Success, "Success"},
    {WebResult::ConnectionError, "ConnectionError"},
    {WebResult::ProtocolError, "ProtocolError"},
    {WebResult::DataProcessingError, "DataProcessingError"},
}};

std::string ToString(WebResult result) { return NameIn(kWebResultNames, result); }

WebRequest::WebRequest(std::string method, std::string url)
    : maxBodyBytes(WebSettings::maxBodyBytes), method_(std::move(method)), url_(std::move(url)) {
  WebSettings::EnsureRegistered();
}

WebRequest::~WebRequest() {
  // A non-null service_ means a transfer is still running, and the service must let go of this
  // object before its memory goes away.
  if (service_ != nullptr) service_->Cancel(*this);
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::unique_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
  std::unique_ptr<WebRequest> request(new WebRequest("POST", std::move(url)));
  request->postBody_ = form.Encode();
  request->headers_.emplace_back("Content-Type", WebForm::contentType());
  return request;
}

bool WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (name.empty() || name.find_first_of("\r\n:") != std::string::npos ||
      value.find_first_of("\r\n") != std::string::npos) {
    return false;
  }
  for (auto& header : headers_) {
    // A matching name is overwritten in place, so setting "Content-Type" after Post replaces the
    // form's value instead of sending two.
    if (header.first == name) {
      header.second = value;
      return true;
    }
  }
  headers_.emplace_back(name, value);
  return true;
}

void WebRequest::Send() {
  if (sent_) return;
  // Set before anything can fail, so a refused request counts as sent and is not retried by
  // another call.
  sent_ = true;
  if (!Engine::Exists()) {
    Fail(WebResult::ConnectionError, "No engine is running to send the request");
    return;
  }
  Engine::Current().Service<WebService>().Start(*this);
}

void WebRequest::Abort() {
  // Aborting a request that was never sent also keeps a later Send from starting it.
  sent_ = true;
  if (service_ != nullptr) service_->Cancel(*this);
  // A request that had already finished keeps its result, error and body.
  if (!done_) Fail(WebResult::ConnectionError, "Request aborted");
}

WebRequest::Awaiter WebRequest::SendAndWait() {
  Send();
  return Awaiter(*this);
}

void WebRequest::Awaiter::await_suspend(Routine::HandleType routine) {
  // The lambda captures the request rather than this Awaiter, so polling does not depend on how
  // long the Awaiter lives.
  WebRequest* request = &request_;
  WaitUntilPolled([request] { return request->isDone(); }).await_suspend(routine);
}

// A failure is a completion with status 0 and an empty body, so callers wait for both outcomes in
// the same way.
void WebRequest::Fail(WebResult result, std::string error) { Complete(result, 0, std::move(error), {}); }

void WebRequest::Complete(WebResult result, long responseCode, std::string error, std::vector<std::uint8_t> body) {
  done_ = true;
  result_ = result;
  responseCode_ = responseCode;
  error_ = std::move(error);
  body_ = std::move(body);
}

}  // namespace engine
