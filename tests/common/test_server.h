#pragma once
// An HTTP server on 127.0.0.1 for tests: started on a free port in the constructor, stopped in the
// destructor, answering from a background thread pool. It records every request it receives and
// answers each path from a script set by the test; paths without a script get 404.
//
//   LoopbackServer server;
//   server.Reply("/fgl/fetchproject.php", 200, R"({"ShowAds":false})");
//   auto request = engine::WebRequest::Post(server.url("/fgl/fetchproject.php"), form);
//   request->Send();
//   PumpUntil([&] { return request->isDone(); });
//   EXPECT_EQ(server.requests()[0].fields[0].first, "ProjectId");

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

struct RecordedRequest {
  std::string method;
  std::string path;    // without the query, percent-decoded
  std::string target;  // as sent: path and query
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Form fields decoded from the raw body in the order they were sent (empty unless the body is
  // application/x-www-form-urlencoded).
  std::vector<std::pair<std::string, std::string>> fields;

  [[nodiscard]] std::optional<std::string> Field(const std::string& name) const;   // the first of that name
  [[nodiscard]] std::optional<std::string> Header(const std::string& name) const;  // any letter case
  [[nodiscard]] std::vector<std::string> FieldNames() const;
};

// Decodes an application/x-www-form-urlencoded body ('+' and %20 both read as a space).
std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body);

// A loopback port on which nothing listens (for "connection refused").
int UnusedLoopbackPort();

// Writes a fresh self-signed certificate for 127.0.0.1 and its private key as PEM files, for an
// https server that no client trusts unless told to. False when they cannot be made.
bool WriteSelfSignedCertificate(const std::string& certificateFile, const std::string& keyFile);

class LoopbackServer {
 public:
  using Handler = std::function<void(const RecordedRequest&, httplib::Response&)>;

  LoopbackServer();
  // Serves https with this certificate and key (PEM files) instead of plain http.
  LoopbackServer(const std::string& certificateFile, const std::string& keyFile);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string url(const std::string& path) const;   // "http://127.0.0.1:<port>" + path (or https)
  [[nodiscard]] std::string baseUrl() const { return url("/"); }  // with the trailing slash

  // Scripts, per exact path (without the query). A later script for a path replaces the earlier one,
  // except Delay, which stays and is served before whatever the path answers.
  void Reply(const std::string& path, int status, std::string body, std::string contentType = "text/plain");
  void ReplyBytes(const std::string& path, std::vector<std::uint8_t> bytes,
                  std::string contentType = "application/octet-stream");
  void ReplyWith(const std::string& path, Handler handler);
  void Delay(const std::string& path, double seconds);  // cut short when the server stops
  void DropConnection(const std::string& path);         // close the connection without any reply
  // Serves the files below `dir` for GET paths starting with `prefix` ("/lumoraads/ads/").
  void ServeDirectory(const std::string& prefix, const std::string& dir);

  [[nodiscard]] std::vector<RecordedRequest> requests() const;
  [[nodiscard]] std::size_t requestCount() const;
  [[nodiscard]] std::size_t requestCount(const std::string& path) const;
  // Waits until at least `count` requests arrived; false when `timeoutSeconds` pass first.
  bool WaitForRequests(std::size_t count, double timeoutSeconds = 5.0) const;
  void ClearRequests();

 private:
  struct Script {
    enum class Kind { Reply, Handler, Drop } kind = Kind::Reply;
    int status = 200;
    std::string body;
    std::string contentType;
    Handler handler;
  };
  void Start();
  void Handle(const httplib::Request& req, httplib::Response& res);
  bool ServeFile(const RecordedRequest& request, httplib::Response& res) const;
  void WaitStoppable(double seconds);

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_ = "http";
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::string, Script> scripts_;
  std::map<std::string, double> delays_;
  std::vector<std::pair<std::string, std::string>> directories_;
  std::vector<RecordedRequest> requests_;
  bool stopping_ = false;
};

}  // namespace testing_support
