#pragma once
// Where the project server lives: ProjectServerBaseURL, the scheme and host of the maker's project
// server with a trailing "/". The server sync and the cross-promotion downloads append their paths to
// it unchanged.
//
// The value comes, first match wins, from:
//   1. --offline (SetOffline): no server at all; every request fails at once as a network failure
//   2. --server URL (SetBaseURL)
//   3. the environment variable SKYLINE_SERVER_URL
//   4. the resource "LumoraInteractive/Forgeline/ServerSettings" (key "ProjectServerBaseURL")
//   5. the local project server, "http://127.0.0.1:8765/"
// A value without its trailing "/" gets one, so "http://host:1" and "http://host:1/" are the same.
//
// Every request carries the developer's signature, so it may only travel where nobody on the way can
// read it: over https, or over plain http to this machine's loopback interface (the local project
// server). CredentialRefusal() says why any other address is refused; callers then send nothing.

#include <optional>
#include <string>

namespace LumoraInteractive::Shared {

class ServerSettings {
 public:
  static constexpr const char* ResourcePath = "LumoraInteractive/Forgeline/ServerSettings";
  static constexpr const char* EnvironmentVariable = "SKYLINE_SERVER_URL";
  static constexpr const char* DefaultBaseURL = "http://127.0.0.1:8765/";

  // The base address, or empty when the game runs offline.
  [[nodiscard]] static std::optional<std::string> ProjectServerBaseURL();
  // ProjectServerBaseURL() followed by `path`; empty when offline.
  [[nodiscard]] static std::optional<std::string> Endpoint(const std::string& path);

  static void SetBaseURL(std::string url);  // empty: no override
  static void SetOffline(bool offline);
  [[nodiscard]] static bool IsOffline();

  // Why a request with the signature must not go to `url`, or empty when it may: https, or http to a
  // loopback host. The text names the scheme and host only (never a user name or password the URL
  // may carry).
  [[nodiscard]] static std::optional<std::string> CredentialRefusal(const std::string& url);

  // Back to no override and online; registered with the reset registry on first use.
  static void Reset();
};

}  // namespace LumoraInteractive::Shared
