#pragma once
// One HTTP(S) request run by the engine's WebService (libcurl's multi interface, polled once per frame
// in EarlyFrame). Requests are owned through std::unique_ptr: whoever holds the pointer owns the
// transfer, and destroying the request cancels it. A routine keeps its request in its own frame, so a
// routine stopped while waiting cancels the request with it.
//
//   engine::Routine Fetch() {
//     engine::WebForm form;
//     form.AddField("ProjectId", 7);
//     auto request = engine::WebRequest::Post(url, form);
//     co_await request->SendAndWait();      // or: co_await *request;
//     if (request->isNetworkError() || request->isHttpError()) Log::Error(request->error());
//   }
//
// Every request has a total time-out (huge or infinite values mean "about 24 days") and a body
// cap, keeps certificate checks on, speaks only http and https, and never follows a redirect from
// https to http (nor more than five). Under
// SKYLINE_LOOPBACK_ONLY (see WebSettings) a request to any host but loopback fails inside Send(),
// before any lookup or connection, and a redirect to such a host fails the same way.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine.h"
#include "engine/web/web_form.h"

namespace engine {

class WebService;

enum class WebResult : std::int32_t {
  InProgress = 0,           // not sent yet, or running
  Success = 1,              // a reply with a status below 400
  ConnectionError = 2,      // no usable reply: refused, unreachable, timed out, aborted, not allowed
  ProtocolError = 3,        // the server answered with a status of 400 or above
  DataProcessingError = 4,  // the reply could not be taken in (the body outgrew its cap)
};
std::string ToString(WebResult result);

class WebRequest {
 public:
  [[nodiscard]] static std::unique_ptr<WebRequest> Get(std::string url);
  // Posts the form URL-encoded, fields in the order they were added.
  [[nodiscard]] static std::unique_ptr<WebRequest> Post(std::string url, const WebForm& form);

  ~WebRequest();  // cancels a running transfer; nothing is reported
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Options, read when the request is sent.
  double timeoutSeconds = 30.0;         // the whole transfer; zero or less means the default
  double connectTimeoutSeconds = 10.0;  // reaching the server; zero or less means the default
  std::size_t maxBodyBytes;             // starts as WebSettings::maxBodyBytes
  // Adds a request header. Refused (false) for an empty name or a name or value holding CR, LF or,
  // in the name, ':' - those would smuggle extra header lines.
  bool SetRequestHeader(const std::string& name, const std::string& value);

  // Starts the transfer on the current engine. A request is sent once; later calls do nothing.
  // A refused request (bad URL, scheme, loopback switch, no engine) is done when this returns.
  void Send();
  // Stops the transfer: done, ConnectionError, error "Request aborted". Safe at any time.
  void Abort();

  // The awaitable of a routine: sends the request if needed and resumes the routine in the frame the
  // transfer finished, right after the web requests were polled.
  class Awaiter {
   public:
    explicit Awaiter(WebRequest& request) : request_(request) {}
    [[nodiscard]] bool await_ready() const noexcept { return request_.isDone(); }
    void await_suspend(Routine::HandleType routine);
    WebRequest& await_resume() const noexcept { return request_; }

   private:
    WebRequest& request_;
  };
  [[nodiscard]] Awaiter SendAndWait();
  friend Awaiter operator co_await(WebRequest& request) { return request.SendAndWait(); }

  [[nodiscard]] bool isDone() const { return done_; }
  [[nodiscard]] WebResult result() const { return result_; }
  // Any failure that is not an HTTP status: connection, time-out, refusal, abort and the body cap,
  // so that code testing isNetworkError() || isHttpError() never takes a truncated body as a reply.
  [[nodiscard]] bool isNetworkError() const {
    return result_ == WebResult::ConnectionError || result_ == WebResult::DataProcessingError;
  }
  [[nodiscard]] bool isHttpError() const { return result_ == WebResult::ProtocolError; }
  [[nodiscard]] long responseCode() const { return responseCode_; }  // 0 without a reply
  [[nodiscard]] const std::string& error() const { return error_; }  // empty on success
  [[nodiscard]] std::string text() const { return {body_.begin(), body_.end()}; }
  [[nodiscard]] const std::vector<std::uint8_t>& data() const { return body_; }
  [[nodiscard]] const std::string& url() const { return url_; }
  [[nodiscard]] const std::string& method() const { return method_; }

  struct Transfer;  // the libcurl side, private to the web module

 private:
  friend class WebService;
  WebRequest(std::string method, std::string url);
  void Fail(WebResult result, std::string error);
  void Complete(WebResult result, long responseCode, std::string error, std::vector<std::uint8_t> body);

  std::string method_;
  std::string url_;
  std::string postBody_;
  std::vector<std::pair<std::string, std::string>> headers_;
  bool sent_ = false;
  bool done_ = false;
  WebResult result_ = WebResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::vector<std::uint8_t> body_;
  WebService* service_ = nullptr;  // set while the transfer runs; cleared by the service's teardown
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace engine
