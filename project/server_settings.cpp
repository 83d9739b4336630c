/*
 * Picks the project server's base address from an ordered list of sources and decides whether a
 * given URL may carry the signature. The override and the offline flag live in one process-wide
 * state, while the environment variable and the resource are read again on each lookup that gets
 * as far as them. Endpoint() builds on ProjectServerBaseURL(), and callers pass its result to
 * CredentialRefusal() before sending.
 */
#include "project/server_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/log.h"
#include "engine/process_wide.h"
#include "engine/resources.h"
#include "engine/web/loopback_host.h"

namespace LumoraInteractive::Shared {
namespace {

struct State {
  std::string overrideURL;
  bool offline = false;
};

State& Current() {
  static State state;
  // Declared after `state`, so at exit the hook is destroyed before the state it resets.
  static const engine::ResetHook reset("project.ServerSettings", &ServerSettings::Reset);
  return state;
}

std::string WithTrailingSlash(std::string url) {
  if (!url.empty() && url.back() != '/') url.push_back('/');
  return url;
}

// An empty result makes the caller fall back to DefaultBaseURL. A missing resource, a missing key
// or an empty text does so quietly; malformed content also logs a warning.
std::optional<std::string> FromResource() {
  const engine::JsonResource resource = engine::Resources::LoadJson(ServerSettings::ResourcePath);
  if (resource.status == engine::JsonResource::Status::Missing) return std::nullopt;
  if (resource.status != engine::JsonResource::Status::Ok || !resource.json.is_object()) {
    engine::Log::Warning("ServerSettings asset is unreadable, using the local project server !");
    return std::nullopt;
  }
  const auto found = resource.json.find("ProjectServerBaseURL");
  if (found == resource.json.end()) return std::nullopt;
  if (!found->is_string()) {
    engine::Log::Warning("ServerSettings: ProjectServerBaseURL is not a text, using the local project server !");
    return std::nullopt;
  }
  std::string url = found->get<std::string>();
  if (url.empty()) return std::nullopt;
  return url;
}

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // without brackets' contents changed, user info and port
};

std::optional<UrlParts> Split(std::string_view url) {
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
  UrlParts parts;
  parts.scheme = std::string(url.substr(0, schemeEnd));
  std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string_view authority = url.substr(schemeEnd + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // User info may contain a colon, so it must go before the port is cut at the first ':'.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // An IPv6 literal has colons of its own, so its end is found by the bracket: "[::1]:8765" gives
  // "[::1]", brackets included.
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    parts.host = std::string(authority.substr(0, close + 1));
  } else {
    parts.host = std::string(authority.substr(0, authority.find(':')));
  }
  if (parts.host.empty()) return std::nullopt;
  return parts;
}

}  // namespace

std::optional<std::string> ServerSettings::ProjectServerBaseURL() {
  const State& state = Current();
  if (state.offline) return std::nullopt;
  if (!state.overrideURL.empty()) return WithTrailingSlash(state.overrideURL);
  // A variable that is set but empty counts as not set, and the search moves on to the resource.
  if (const char* env = std::getenv(EnvironmentVariable); env != nullptr && env[0] != '\0') {
    return WithTrailingSlash(env);
  }
  if (auto shipped = FromResource()) return WithTrailingSlash(std::move(*shipped));
  return std::string(DefaultBaseURL);
}

std::optional<std::string> ServerSettings::Endpoint(const std::string& path) {
  auto base = ProjectServerBaseURL();
  if (!base) return std::nullopt;
  return *base + path;
}

void ServerSettings::SetBaseURL(std::string url) { Current().overrideURL = std::move(url); }
void ServerSettings::SetOffline(bool offline) { Current().offline = offline; }
bool ServerSettings::IsOffline() { return Current().offline; }

std::optional<std::string> ServerSettings::CredentialRefusal(const std::string& url) {
  const std::optional<UrlParts> parts = Split(url);
  if (!parts) return std::string("the project server address is not a valid http or https address");
  if (parts->scheme == "https") return std::nullopt;
  if (parts->scheme == "http") {
    // The host arrives here without user info or port, so neither can affect the loopback test.
    if (engine::IsLoopbackHost(parts->host)) return std::nullopt;
    return "the signature is not sent over plain http to " + parts->host + "; use https or a loopback address";
  }
  return "the project server address must use https (or plain http to a loopback address), not " + parts->scheme;
}

void ServerSettings::Reset() { Current() = State{}; }

}  // namespace LumoraInteractive::Shared
