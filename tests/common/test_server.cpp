/*
 * Runs a scripted web server inside the test process, with helpers for form decoding, free ports
 * and certificates. Start routes five HTTP methods to Handle, which records the request, wakes
 * waiting tests, serves the path's delay and then answers from its script, a served folder or a
 * 404. The test thread and the server's threads share the scripts, delays, folders and request
 * list under mutex_, which is held only while that state is read or changed, not while a reply is
 * produced. The destructor raises stopping_ first, so delayed replies do not hold up the shutdown.
 */
#include "tests/common/test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace testing_support {
namespace fs = std::filesystem;
namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char above 127 can be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Returns -1 for a character that is not a hex digit, which lets DecodeComponent check both digits
// before it uses them.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string DecodeComponent(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Returns the port in host byte order, or -1 when the descriptor is not an IPv4 socket or, for the
// peer, is not connected. ShutdownConnection relies on this, since it tries every open descriptor.
int LocalPort(int fd, bool peer) {
  sockaddr_in address{};
  socklen_t length = sizeof(address);
  const int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                      : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  if (rc != 0 || address.sin_family != AF_INET) return -1;
  return ntohs(address.sin_port);
}

// cpp-httplib gives a handler no access to its socket; the server side of the connection is the
// open socket bound to the server's port whose peer is the client's port. Shutting it down (not
// closing: the library still owns the descriptor) ends the connection with nothing sent.
void ShutdownConnection(int serverPort, int clientPort) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (...) {
      continue;
    }
    // Both ports must match. The listening socket has the server's port but no peer, and a client
    // socket in this same process has the two ports the other way round, so neither is shut down
    // by mistake.
    if (LocalPort(fd, false) == serverPort && LocalPort(fd, true) == clientPort) {
      shutdown(fd, SHUT_RDWR);
      return;
    }
  }
}

// The extension is lowered first, so "A.PNG" also gives image/png; an unknown or absent one falls
// back to plain bytes.
std::string MimeTypeOf(const fs::path& path) {
  const std::string ext = Lower(path.extension().string());
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".mp4") return "video/mp4";
  if (ext == ".webm") return "video/webm";
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain";
  return "application/octet-stream";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  if (body.empty()) return fields;
  std::size_t start = 0;
  // The last field has no "&" behind it: end becomes body.size() and start then moves one past it,
  // which ends the loop. Empty pieces are skipped, so "a=1&&b" gives ("a", "1") and ("b", "").
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    if (!pair.empty()) {
      const std::size_t eq = pair.find('=');
      if (eq == std::string::npos) {
        fields.emplace_back(DecodeComponent(pair), "");
      } else {
        // Splitting comes before decoding, so an escaped "&" or "=" stays inside its value. Only
        // the first "=" separates: "x=1=2" gives ("x", "1=2").
        fields.emplace_back(DecodeComponent(pair.substr(0, eq)), DecodeComponent(pair.substr(eq + 1)));
      }
    }
    start = end + 1;
  }
  return fields;
}

// Matches the name exactly, letter case included. An absent field gives nullopt, while a field
// sent without a value gives an empty string.
std::optional<std::string> RecordedRequest::Field(const std::string& name) const {
  for (const auto& [key, value] : fields) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::optional<std::string> RecordedRequest::Header(const std::string& name) const {
  const std::string wanted = Lower(name);
  for (const auto& [key, value] : headers) {
    if (Lower(key) == wanted) return value;
  }
  return std::nullopt;
}

std::vector<std::string> RecordedRequest::FieldNames() const {
  std::vector<std::string> names;
  for (const auto& field : fields) names.push_back(field.first);
  return names;
}

int UnusedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 9;  // the discard port: nothing listens there on a test machine
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system to pick a free port. The socket is bound but never listens, and it is
  // closed before the port is returned, so another process could take that port later.
  address.sin_port = 0;
  int port = 9;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    const int bound = LocalPort(fd, false);
    if (bound > 0) port = bound;
  }
  close(fd);
  return port;
}

bool WriteSelfSignedCertificate(const std::string& certificateFile, const std::string& keyFile) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key != nullptr && cert != nullptr;
  if (ok) {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // The start lies a minute in the past, so a client whose clock runs slightly behind still
    // accepts the certificate; it ends 24 hours from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24L * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, and the certificate is signed below with its own key:
    // that makes it self-signed.
    X509_set_issuer_name(cert, name);
    // Clients match an address against the alternative names, not the common name.
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* names = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    ok = names != nullptr && X509_add_ext(cert, names, -1) == 1;
    // X509_add_ext stores a copy, so this one is still ours to free; freeing null does nothing.
    X509_EXTENSION_free(names);
    // Signing comes last because the signature covers the names, dates, key and extension set
    // above. X509_sign returns the signature's size, or 0 on failure.
    ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
  }
  auto write = [](const std::string& path, auto&& writePem) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = writePem(file) == 1;
    // fclose comes first in the expression so the file is closed even after a failed write. Its
    // result counts too, because buffered data may only reach the disk here.
    return std::fclose(file) == 0 && written;
  };
  ok = ok && write(certificateFile, [cert](FILE* f) { return PEM_write_X509(f, cert); });
  ok = ok &&
       write(keyFile, [key](FILE* f) { return PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr); });
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) { Start(); }

LoopbackServer::LoopbackServer(const std::string& certificateFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str())), scheme_("https") {
  Start();
}

// Called at the end of both constructors, once server_ and scheme_ are set. The port is bound
// before the thread starts, so port_ is already known when the constructor returns.
void LoopbackServer::Start() {
  // A client that hangs up mid-reply must not kill the test process.
  std::signal(SIGPIPE, SIG_IGN);
  // One request per connection: no connection lingers in keep-alive when the server stops.
  server_->set_keep_alive_max_count(1);
  server_->set_read_timeout(2, 0);
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Put(".*", handler);
  server_->Delete(".*", handler);
  server_->Patch(".*", handler);
  if (!server_->is_valid()) return;  // an https server without a usable certificate: port stays 0
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only takes effect on a running server, so the constructor returns once it runs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LoopbackServer::~LoopbackServer() {
  {
    // Set under the mutex so that a handler about to wait in WaitStoppable cannot miss it. This
    // has to come before the join, which would otherwise sit through the rest of a scripted delay.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // No thread was started when Start gave up on an invalid server, so there is nothing to stop or
  // join.
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

std::string LoopbackServer::url(const std::string& path) const {
  std::string p = path;
  if (p.empty() || p.front() != '/') p.insert(p.begin(), '/');
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + p;
}

void LoopbackServer::Reply(const std::string& path, int status, std::string body, std::string contentType) {
  std::lock_guard lock(mutex_);
  Script& s = scripts_[path];
  // Starts from a blank script so that nothing of an earlier one, such as its handler, remains.
  // Delays live in a map of their own and are not touched.
  s = Script{};
  s.status = status;
  s.body = std::move(body);
  s.contentType = std::move(contentType);
}

void LoopbackServer::ReplyBytes(const std::string& path, std::vector<std::uint8_t> bytes, std::string contentType) {
  // Built from the iterator range, so zero bytes are kept and do not end the body early.
  Reply(path, 200, std::string(bytes.begin(), bytes.end()), std::move(contentType));
}

void LoopbackServer::ReplyWith(const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  Script& s = scripts_[path];
  s = Script{};
  s.kind = Script::Kind::Handler;
  s.handler = std::move(handler);
}

void LoopbackServer::Delay(const std::string& path, double seconds) {
  std::lock_guard lock(mutex_);
  delays_[path] = seconds;
}

void LoopbackServer::DropConnection(const std::string& path) {
  std::lock_guard lock(mutex_);
  Script& s = scripts_[path];
  s = Script{};
  s.kind = Script::Kind::Drop;
}

void LoopbackServer::ServeDirectory(const std::string& prefix, const std::string& dir) {
  std::lock_guard lock(mutex_);
  // Folders are added, not replaced, and ServeFile tries them in this order.
  directories_.emplace_back(prefix, dir);
}

// Returns a copy, so the caller can look through it while further requests arrive.
std::vector<RecordedRequest> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t LoopbackServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

std::size_t LoopbackServer::requestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(requests_.begin(), requests_.end(), [&](const RecordedRequest& r) { return r.path == path; }));
}

// Counts the requests recorded since the last ClearRequests. Handle records a request before it
// answers, so a true result does not mean that the reply has been sent.
bool LoopbackServer::WaitForRequests(std::size_t count, double timeoutSeconds) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                           [&] { return requests_.size() >= count; });
}

void LoopbackServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void LoopbackServer::WaitStoppable(double seconds) {
  std::unique_lock lock(mutex_);
  // The wait releases the mutex, so other requests are recorded and answered while this one is
  // held back.
  changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping_; });
}

void LoopbackServer::Handle(const httplib::Request& req, httplib::Response& res) {
  RecordedRequest record;
  record.method = req.method;
  record.path = req.path;
  record.target = req.target;
  for (const auto& [key, value] : req.headers) record.headers.emplace_back(key, value);
  record.body = req.body;
  // Compared as a prefix because the header may go on with a charset, as in
  // "application/x-www-form-urlencoded; charset=utf-8".
  if (Lower(req.get_header_value("Content-Type")).starts_with("application/x-www-form-urlencoded")) {
    record.fields = DecodeForm(req.body);
  }

  // The script is copied under the lock and used after it is released. A handler may therefore
  // call the server's own methods without a deadlock, and a script set during the delay applies
  // only to later requests.
  std::optional<Script> script;
  double delay = 0.0;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(record);
    if (auto it = scripts_.find(record.path); it != scripts_.end()) script = it->second;
    if (auto it = delays_.find(record.path); it != delays_.end()) delay = it->second;
  }
  changed_.notify_all();
  if (delay > 0.0) WaitStoppable(delay);

  if (!script) {
    if (!ServeFile(record, res)) {
      res.status = 404;
      res.set_content("Not Found", "text/plain");
    }
    return;
  }
  switch (script->kind) {
    case Script::Kind::Reply:
      res.status = script->status;
      res.set_content(script->body, script->contentType);
      break;
    case Script::Kind::Handler:
      // Set before the call, so a handler that only fills in the body answers 200 and one that
      // sets a status keeps its own.
      res.status = 200;
      script->handler(record, res);
      break;
    case Script::Kind::Drop:
      ShutdownConnection(req.local_port, req.remote_port);
      break;
  }
}

// Returns false when no file was served, which Handle turns into a 404. Only paths without a
// script get here.
bool LoopbackServer::ServeFile(const RecordedRequest& request, httplib::Response& res) const {
  if (request.method != "GET") return false;
  std::vector<std::pair<std::string, std::string>> directories;
  {
    std::lock_guard lock(mutex_);
    directories = directories_;
  }
  for (const auto& [prefix, dir] : directories) {
    if (!request.path.starts_with(prefix)) continue;
    // The prefix should end in "/": with "/ads/", the path "/ads/a.png" leaves "a.png". With
    // "/ads" it would leave "/a.png", an absolute path, which is refused below.
    const fs::path relative(request.path.substr(prefix.size()));
    // Only plain names below the folder: no "..", no absolute path, no empty segment.
    bool plain = !relative.empty() && relative.is_relative();
    for (const auto& part : relative) {
      if (part == ".." || part == "." || part.empty()) plain = false;
    }
    // A refused path ends the search, whereas a file that is merely absent lets the next folder
    // with a matching prefix try.
    if (!plain) return false;
    const fs::path file = fs::path(dir) / relative;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    res.status = 200;
    res.set_content(content.str(), MimeTypeOf(file));
    return true;
  }
  return false;
}

}  // namespace testing_support
