#pragma once
// The web hosts of the brands' privacy pages, kept in a resource of their own
// ("LumoraInteractive/Coinwell/PrivacyHosts") so the brands can move their sites without a change to
// the mediation settings. The resource maps each Brands member name to a host origin:
//
//   { "Tidewater": "https://tidewater.example", "Emberline": "https://emberline.example", ... }
//
// The page is always "/privacy.html" on that host. The shipped hosts sit under the reserved .example
// domain until the maker fills in its own.

#include <optional>
#include <string>

#include "project/shared_enums.h"

namespace LumoraInteractive::Coinwell {

inline constexpr const char* kPrivacyHostsResource = "LumoraInteractive/Coinwell/PrivacyHosts";
inline constexpr const char* kPrivacyPagePath = "/privacy.html";

// "<host>/privacy.html" for the brand, or empty when the resource is missing or unreadable, has no
// http(s) host for the brand, or the value is not one of the brands.
[[nodiscard]] std::optional<std::string> PrivacyPageURL(::LumoraInteractive::Shared::Brands brand);

}  // namespace LumoraInteractive::Coinwell
