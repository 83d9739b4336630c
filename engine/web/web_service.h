#pragma once
// Runs the engine's web requests on one libcurl multi handle. Created on first use by
// WebRequest::Send (Engine::Current().Service<WebService>()); EarlyFrame drives every transfer a
// little without blocking and finishes those that completed, so routines waiting on them resume in
// the same frame. Redirects are followed here, one hop at a time, so that every hop passes the same
// checks as the first URL (scheme, https never to http, the loopback switch, at most five hops).
// Destroying the service aborts whatever still runs.

#include <cstddef>
#include <vector>

#include "engine/engine.h"

namespace engine {

class WebRequest;

class WebService : public EngineService {
 public:
  WebService();
  ~WebService() override;
  WebService(const WebService&) = delete;
  WebService& operator=(const WebService&) = delete;

  void EarlyFrame() override;
  [[nodiscard]] std::size_t activeCount() const { return active_.size(); }

  static constexpr int kMaxRedirects = 5;

 private:
  friend class WebRequest;
  void Start(WebRequest& request);   // the request is done on return when it was refused
  void Cancel(WebRequest& request);  // drops a running transfer without reporting anything
  void Finish(WebRequest& request, int curlCode);
  bool Launch(WebRequest& request, const char* url, int hop);  // false: the request has failed
  void Detach(WebRequest& request);

  void* multi_ = nullptr;  // CURLM*
  std::vector<WebRequest*> active_;
};

}  // namespace engine
