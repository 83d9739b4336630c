#pragma once
// Where the region lookup asks and how long it waits. Both are settings so that a development run
// (the game's --region-url URL) and the tests can point the lookup at a local server; the address
// must keep the path "/getconfig/pubvendors" of the real service. The default is the local project
// server (tools/project-server answers that path), so no run of this build asks a service outside
// the machine; a store build points it at the ad service's own address with --region-url.
//
// The wait is bounded: a lookup that never answers would otherwise keep every ad network from ever
// starting in this run. Running out of time counts as a failed lookup (region Unknown).

#include <string>

namespace LumoraInteractive::Coinwell {

class RegionLookupSettings {
 public:
  static constexpr const char* kDefaultUrl = "http://127.0.0.1:8765/getconfig/pubvendors";
  static constexpr double kDefaultTimeoutSeconds = 15.0;

  [[nodiscard]] static const std::string& Url();
  static void SetUrl(std::string url);  // empty: back to the default
  [[nodiscard]] static double TimeoutSeconds();
  static void SetTimeoutSeconds(double seconds);  // zero or less: back to the default

  // Back to the defaults; registered with the reset registry on first use.
  static void Reset();
};

}  // namespace LumoraInteractive::Coinwell
