#pragma once
// Process-wide limits and switches every web request follows.

#include <cstddef>
#include <string>

namespace engine {

struct WebSettings {
  // The body cap a request starts with; a reply that grows past it fails the request.
  static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{50} * 1024 * 1024;
  static inline std::size_t maxBodyBytes = kDefaultMaxBodyBytes;

  // A PEM file of the certificate authorities https servers are checked against, in place of the
  // system's; empty for the system's. Checks stay on either way.
  static inline std::string caBundleFile;

  // True when SKYLINE_LOOPBACK_ONLY is set to anything but "0" (the test runner and CI set it to 1):
  // every request to a host other than 127.0.0.0/8, localhost or ::1 is then refused before any
  // lookup or connection, and localhost (with or without a trailing dot) is answered with the
  // loopback addresses without asking the system resolver.
  [[nodiscard]] static bool LoopbackOnly();

  // Registers the reset with the ResetRegistry; called by everything that reads these settings.
  static void EnsureRegistered();
  static void Reset();
};

}  // namespace engine
