/*
 * Builds a brand's privacy page address from a JSON resource that is loaded again on each call.
 * Any failed step returns nullopt, which OpenPrivacyURL turns into a warning.
 */
#include "mediation/privacy/privacy_hosts.h"

#include <string_view>

#include "engine/resources.h"

namespace LumoraInteractive::Coinwell {
namespace {

using ::LumoraInteractive::Shared::Brands;

bool IsWebOrigin(std::string_view host) { return host.starts_with("https://") || host.starts_with("http://"); }

}  // namespace

std::optional<std::string> PrivacyPageURL(Brands brand) {
  if (!::LumoraInteractive::Shared::EnumIsDefined(brand)) return std::nullopt;
  const engine::JsonResource hosts = engine::Resources::LoadJson(kPrivacyHostsResource);
  if (hosts.status != engine::JsonResource::Status::Ok || !hosts.json.is_object()) return std::nullopt;
  const auto it = hosts.json.find(::LumoraInteractive::Shared::EnumToString(brand));
  if (it == hosts.json.end() || !it->is_string()) return std::nullopt;
  std::string host = it->get<std::string>();
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (!IsWebOrigin(host)) return std::nullopt;
  return host + kPrivacyPagePath;
}

}  // namespace LumoraInteractive::Coinwell
