// Replaces getaddrinfo for the whole engine test program (the executable's definition comes before
// the C library's for every caller, libcurl's resolver thread included).

#include "tests/engine/resolver_guard.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace {

// A static inside a function is built on its first use, safely across threads, so a lookup made
// during static initialization also finds a ready mutex.
std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::string>& Refused() {
  static std::vector<std::string> refused;
  return refused;
}

// Needs a non-null node. A zone suffix such as %eth0 is cut off first, because inet_pton refuses
// it.
bool IsNumericAddress(const char* node) {
  std::string text(node);
  if (const auto scope = text.find('%'); scope != std::string::npos) text.resize(scope);
  in_addr v4{};
  in6_addr v6{};
  return inet_pton(AF_INET, text.c_str(), &v4) == 1 || inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result) {
  using Real = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  // RTLD_NEXT finds the definition after this one. Calling getaddrinfo by name would end up here
  // again.
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
  // A null node, which asks for a local address, goes through like a numeric one.
  if (node != nullptr && !IsNumericAddress(node)) {
    std::fprintf(stderr, "resolver guard: refused a lookup of the name \"%s\"\n", node);
    const std::lock_guard lock(Mutex());
    Refused().emplace_back(node);
    // Leaves *result untouched, so callers must go by the return code.
    return EAI_FAIL;
  }
  return real(node, service, hints, result);
}

namespace testing_support {

std::vector<std::string> RefusedLookups() {
  // The list is copied under the lock, so the caller's copy stays steady while other threads add
  // names.
  const std::lock_guard lock(Mutex());
  return Refused();
}

void ClearRefusedLookups() {
  const std::lock_guard lock(Mutex());
  Refused().clear();
}

}  // namespace testing_support
