/*
 * Carries HTTP and HTTPS requests from start to result on a libcurl multi handle. Start gives a
 * request its Transfer and calls Launch, which checks the URL and hands curl a configured easy
 * handle. While curl runs inside EarlyFrame, the callbacks fill the Transfer with body bytes and
 * the reason phrase. Finish then completes the request or launches the next redirect hop on the
 * same Transfer. An easy handle has to leave the multi handle before it is freed, and whatever is
 * needed from a Transfer has to be taken out before Cancel destroys it.
 */
#include "engine/web/web_service.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/web/loopback_host.h"
#include "engine/web/web_request.h"
#include "engine/web/web_settings.h"
#include "engine/web/web_transfer.h"

namespace engine {
namespace {

using Transfer = WebRequest::Transfer;

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

// Collects body bytes up to the cap. With a cap of 10 and 8 bytes held, a chunk of 3 makes 11, so
// none of it is stored and bodyTooLarge tells Finish why curl stopped.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->cap) {
    // Returning short makes curl abort the transfer at once.
    transfer->bodyTooLarge = true;
    return 0;
  }
  transfer->body.insert(transfer->body.end(), data, data + bytes);
  return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) {
    // "HTTP/1.1 404 Not Found": the reason follows the second space. An interim 100 Continue comes
    // first, so the last status line wins.
    transfer->reason.clear();
    const auto first = line.find(' ');
    // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the reason starts at 13. A line
    // without a second space leaves the reason empty.
    const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second != std::string_view::npos) {
      std::string_view reason = line.substr(second + 1);
      while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ')) {
        reason.remove_suffix(1);
      }
      transfer->reason = std::string(reason);
    }
  }
  // Any other count would make curl abort the transfer, so lines that are of no interest here are
  // reported as consumed too.
  return bytes;
}

// Copies one part of a parsed URL and frees curl's own string. A part that is absent or can't be
// read comes back empty.
std::string UrlPart(CURLU* url, CURLUPart part, unsigned int flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) return {};
  std::string out(text);
  curl_free(text);
  return out;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// About 24 days: a time-out no transfer reaches, whose milliseconds fit every integer curl keeps them in.
constexpr double kLongestTimeoutSeconds = 2147483.0;

// Zero and negative values take the fallback as well. The result is at least 1, because 0.0004 s
// would truncate to 0, which curl takes as no time-out of ours at all.
long Milliseconds(double seconds, double fallback) {
  // NaN fails the comparison and takes the fallback; infinity and other huge values are clamped
  // before the cast, which would otherwise overflow.
  const double s = seconds > 0.0 ? std::min(seconds, kLongestTimeoutSeconds) : fallback;
  return std::max(1L, static_cast<long>(s * 1000.0));
}

std::string ConnectionErrorText(CURLcode code, const char* detail) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return "Request timed out";
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to destination host";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "Cannot resolve destination host";
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "Unsupported protocol";
    default:
      break;
  }
  std::string text = curl_easy_strerror(code);
  if (detail != nullptr && detail[0] != '\0') {
    text += ": ";
    text += detail;
    while (!text.empty() && text.back() == '\n') text.pop_back();
  }
  return text;
}

// Other 3xx codes, such as 304, are not followed and end as ordinary replies in Finish.
bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

constexpr double kDefaultTimeoutSeconds = 30.0;
constexpr double kDefaultConnectTimeoutSeconds = 10.0;

}  // namespace

WebService::WebService() {
  // curl's global set-up is done once per process, however many services are created after one
  // another.
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  WebSettings::EnsureRegistered();
  multi_ = curl_multi_init();
}

WebService::~WebService() {
  // The list is moved out first, so the loop walks a copy that nothing else changes. Each request
  // loses its transfer and its service pointer before Fail runs, and the multi handle goes last,
  // once no easy handle is left in it.
  const std::vector<WebRequest*> running = std::move(active_);
  active_.clear();
  for (WebRequest* request : running) {
    if (request->transfer_ && request->transfer_->easy != nullptr) {
      curl_multi_remove_handle(Multi(multi_), request->transfer_->easy);
    }
    request->transfer_.reset();
    request->service_ = nullptr;
    request->Fail(WebResult::ConnectionError, "Request aborted");
  }
  if (multi_ != nullptr) curl_multi_cleanup(Multi(multi_));
}

// Method, form and cap are copied because redirects may change the first two. Headers and
// time-outs are read from the request again at each hop. Launch's result can be ignored, since a
// refusal has already been reported through Fail.
void WebService::Start(WebRequest& request) {
  auto transfer = std::make_unique<Transfer>();
  transfer->method = request.method_;
  transfer->postBody = request.postBody_;
  transfer->cap = request.maxBodyBytes;
  request.transfer_ = std::move(transfer);
  Launch(request, request.url_.c_str(), 0);
}

// Sets up one hop: parse, check, configure, then add to the multi handle. Each check comes before
// the easy handle exists, so a refused URL causes no network traffic.
bool WebService::Launch(WebRequest& request, const char* urlText, int hop) {
  Transfer& t = *request.transfer_;
  // Read once per hop, so the host check and the proxy and resolver settings below can't disagree.
  const bool loopbackOnly = WebSettings::LoopbackOnly();
  // The text is taken by value because Cancel frees the Transfer; t must not be touched after this
  // has run.
  auto fail = [&](std::string error) {
    Cancel(request);
    request.Fail(WebResult::ConnectionError, std::move(error));
    return false;
  };

  // The URL is parsed once, here, and the parsed handle is what curl connects to: the host that was
  // checked is the host that is reached.
  t.ResetHop();
  t.url = curl_url();
  // The flag lets URLs with other schemes parse, so that they get the clearer protocol error below
  // instead of "Malformed URL".
  if (t.url == nullptr || curl_url_set(t.url, CURLUPART_URL, urlText, CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return fail("Malformed URL");
  }
  const std::string scheme = Lower(UrlPart(t.url, CURLUPART_SCHEME));
  const std::string host = UrlPart(t.url, CURLUPART_HOST);
  if (scheme != "http" && scheme != "https") {
    return fail("Unsupported protocol \"" + scheme + "\": only http and https are allowed");
  }
  // Until they are overwritten below, t.scheme and t.host still describe the previous hop.
  if (hop > 0 && t.scheme == "https" && scheme != "https") return fail("Redirect from https to http refused");
  // A 307/308 re-sends the form. A form sent to this machine or over https may carry a credential
  // (the project signature), so a redirect must not pass it on in the clear across the network.
  if (hop > 0 && !t.postBody.empty() && scheme == "http" && !IsLoopbackHost(host) && IsLoopbackHost(t.host)) {
    return fail("Redirect of a form to plain http on " + host + " refused");
  }
  if (loopbackOnly && !IsLoopbackHost(host)) {
    return fail("Request to " + host + " refused: only loopback hosts are allowed (SKYLINE_LOOPBACK_ONLY)");
  }
  const bool sameHost = hop == 0 || Lower(host) == Lower(t.host);
  t.scheme = scheme;
  t.host = host;
  t.hop = hop;

  t.easy = curl_easy_init();
  if (t.easy == nullptr) return fail("Could not create the transfer");
  CURL* easy = t.easy;
  curl_easy_setopt(easy, CURLOPT_CURLU, t.url);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // hops are followed by Finish, checked like this one
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!WebSettings::caBundleFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, WebSettings::caBundleFile.c_str());
  if (loopbackOnly) {
    curl_easy_setopt(easy, CURLOPT_PROXY, "");  // no proxy from the environment either
    // A loopback name is answered here; left to curl, "localhost." would go to the system resolver.
    const std::string port = UrlPart(t.url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    // The default-port flag yields 80 or 443 when the URL names no port, so there is a number to
    // pin.
    const std::string pin = LoopbackResolveEntry(host, std::strtol(port.c_str(), nullptr, 10));
    if (!pin.empty()) {
      // curl does not copy this list, so the Transfer keeps it until ResetHop has cleaned up the
      // easy handle.
      t.resolve = curl_slist_append(nullptr, pin.c_str());
      curl_easy_setopt(easy, CURLOPT_RESOLVE, t.resolve);
    }
  }

  // The time-out covers the whole request, redirects included.
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t.started).count();
  const long totalMs = Milliseconds(request.timeoutSeconds, kDefaultTimeoutSeconds);
  // With a 30 s limit and 12 s already spent, this hop gets 18000 ms. Once the time is used up it
  // gets 1 ms, since 0 would switch the limit off.
  const long leftMs = std::max(1L, totalMs - static_cast<long>(elapsed * 1000.0));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, leftMs);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   std::min(leftMs, Milliseconds(request.connectTimeoutSeconds, kDefaultConnectTimeoutSeconds)));

  // Lets curl stop early when the server announces a larger size; OnBody still counts what really
  // arrives.
  if (t.cap > 0) curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  // EarlyFrame gets the request back through this pointer, so the request must stay at the same
  // address while its transfer runs.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &request);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // the cap counts decoded bytes
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "SkylineHeroes");

  const bool post = t.method == "POST";
  for (const auto& [name, value] : request.headers_) {
    if (!sameHost) break;
    // Without a form there is no content to describe, for instance after a 303 has turned a POST
    // into a GET.
    if (!post && Lower(name) == "content-type") continue;
    std::string line = name;
    line += ": ";
    line += value;
    t.headers = curl_slist_append(t.headers, line.c_str());
  }
  t.headers = curl_slist_append(t.headers, "Expect:");  // no one-second wait for a 100 Continue
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
  if (post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The size must be set before COPYPOSTFIELDS, which otherwise measures the form with strlen
    // and would cut it at the first zero byte.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, t.postBody.c_str());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }

  if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) return fail("Could not start the transfer");
  // A redirected request is still listed from its first hop and must not be entered twice.
  if (std::find(active_.begin(), active_.end(), &request) == active_.end()) active_.push_back(&request);
  request.service_ = this;
  return true;
}

// Unhooks the request from curl and from this service but leaves its Transfer alive. It also works
// for a request that was never added, as when Launch refuses the first URL.
void WebService::Detach(WebRequest& request) {
  if (request.transfer_ && request.transfer_->easy != nullptr) {
    curl_multi_remove_handle(Multi(multi_), request.transfer_->easy);
  }
  std::erase(active_, &request);
  request.service_ = nullptr;
}

void WebService::Cancel(WebRequest& request) {
  // Detach has to come first: destroying the Transfer cleans up the easy handle, which must be out
  // of the multi handle by then.
  Detach(request);
  request.transfer_.reset();
}

void WebService::EarlyFrame() {
  if (active_.empty()) return;
  int running = 0;
  curl_multi_perform(Multi(multi_), &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    WebRequest* request = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
    // The code is copied out because the message is no longer valid once Finish removes the
    // handle.
    const CURLcode code = message->data.result;
    if (request != nullptr) Finish(*request, code);
  }
}

// Each ending calls Cancel before Complete, so the request is already free of this service when
// its result is reported.
void WebService::Finish(WebRequest& request, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  Transfer& t = *request.transfer_;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);

  // Comes before the general error check, because an abort by OnBody also arrives as a curl error
  // and would pass for a connection failure.
  if (t.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    const std::string error = "Response body exceeds the limit of " + std::to_string(t.cap) + " bytes";
    Cancel(request);
    request.Complete(WebResult::DataProcessingError, status, error, {});
    return;
  }
  if (code != CURLE_OK) {
    std::string error = ConnectionErrorText(code, t.errorBuffer);
    Cancel(request);
    request.Complete(WebResult::ConnectionError, status, std::move(error), {});
    return;
  }

  char* location = nullptr;
  // With following switched off, curl reports here the absolute URL it would have gone to, with a
  // relative Location already resolved.
  curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
  if (IsRedirect(status) && location != nullptr && location[0] != '\0') {
    // The first request is hop 0, so five redirects are followed and a sixth fails.
    if (t.hop >= kMaxRedirects) {
      Cancel(request);
      request.Complete(WebResult::ConnectionError, status, "Too many redirects", {});
      return;
    }
    // A 303, and a 301/302 answering a POST, continue as GET without the body, as browsers do.
    if (status == 303 || ((status == 301 || status == 302) && t.method == "POST")) {
      // The change stays in the Transfer, so a later 307 continues as GET too.
      t.method = "GET";
      t.postBody.clear();
    }
    // The location string belongs to the easy handle, which Launch frees in ResetHop before it
    // parses the new URL.
    const std::string next = location;
    curl_multi_remove_handle(Multi(multi_), t.easy);
    Launch(request, next.c_str(), t.hop + 1);
    return;
  }

  // Body and reason are taken out here because Cancel destroys the Transfer that holds them.
  std::vector<std::uint8_t> body = std::move(t.body);
  std::string reason = t.reason;
  Cancel(request);
  // An error reply still hands over its body, so the caller can read what the server said.
  if (status >= 400) {
    std::string error = "HTTP error " + std::to_string(status);
    if (!reason.empty()) error += " " + reason;
    request.Complete(WebResult::ProtocolError, status, std::move(error), std::move(body));
  } else {
    request.Complete(WebResult::Success, status, {}, std::move(body));
  }
}

}  // namespace engine
