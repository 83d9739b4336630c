/*
 * Backs the adapters' shared helpers with the project-wide message channel and test-ads switch of
 * SharedUtils.
 */
#include "mediation/adapters/adapter_support.h"

#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {

using ::LumoraInteractive::Shared::SharedUtils;

void AdapterLog(std::string_view line) { SharedUtils::ShowMessage_CW(line); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

bool TestAdsEnabled() { return SharedUtils::TestAds; }

// Only emptiness is tested, so a malformed id passes; the names serve the log line alone.
bool HasId(const std::string& id, std::string_view network, std::string_view format) {
  if (!id.empty()) return true;
  AdapterLog(std::string(network) + " " + std::string(format) + " Id is NULL");
  return false;
}

}  // namespace LumoraInteractive::Coinwell
