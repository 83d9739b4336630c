#pragma once
// The libcurl side of a running request, shared by WebRequest and WebService only.

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/web/web_request.h"

namespace engine {

struct WebRequest::Transfer {
  // What carries over from one redirect hop to the next.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  int hop = 0;
  std::string method;  // of the current hop: a 303 (and a 301/302 after a POST) turns it into GET
  std::string postBody;
  std::string scheme;  // of the current hop, for the https-to-http check of the next
  std::string host;    // custom headers go along only while the host stays the same
  std::size_t cap = 0;

  // One hop.
  CURL* easy = nullptr;
  CURLU* url = nullptr;
  curl_slist* headers = nullptr;
  curl_slist* resolve = nullptr;  // the pinned address of a loopback name
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::vector<std::uint8_t> body;
  bool bodyTooLarge = false;
  std::string reason;  // the reason phrase of the status line, when the server sent one

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() { ResetHop(); }

  // The easy handle must have left the multi handle before this runs.
  void ResetHop() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (url != nullptr) curl_url_cleanup(url);
    if (headers != nullptr) curl_slist_free_all(headers);
    if (resolve != nullptr) curl_slist_free_all(resolve);
    easy = nullptr;
    url = nullptr;
    headers = nullptr;
    resolve = nullptr;
    errorBuffer[0] = '\0';
    body.clear();
    bodyTooLarge = false;
    reason.clear();
  }
};

}  // namespace engine
