/*
 * Keeps the lookup's address and time-out in one process-wide state that the accessors reach
 * through State().
 */
#include "mediation/privacy/region_lookup_settings.h"

#include <utility>

#include "engine/process_wide.h"

namespace LumoraInteractive::Coinwell {
namespace {

struct LookupState {
  std::string url = RegionLookupSettings::kDefaultUrl;
  double timeoutSeconds = RegionLookupSettings::kDefaultTimeoutSeconds;
};

LookupState& State() {
  static LookupState state;
  // Registered along with the state, on the first call of any accessor.
  static const engine::ResetHook reset("mediation.RegionLookupSettings", &RegionLookupSettings::Reset);
  return state;
}

}  // namespace

// The reference points into the shared state, so a later SetUrl or Reset changes what its holder
// reads.
const std::string& RegionLookupSettings::Url() { return State().url; }

void RegionLookupSettings::SetUrl(std::string url) { State().url = url.empty() ? kDefaultUrl : std::move(url); }

double RegionLookupSettings::TimeoutSeconds() { return State().timeoutSeconds; }

void RegionLookupSettings::SetTimeoutSeconds(double seconds) {
  // NaN fails this comparison too and gives the default.
  State().timeoutSeconds = seconds > 0.0 ? seconds : kDefaultTimeoutSeconds;
}

void RegionLookupSettings::Reset() { State() = LookupState{}; }

}  // namespace LumoraInteractive::Coinwell
