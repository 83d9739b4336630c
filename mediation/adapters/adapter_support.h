#pragma once
// What every adapter does the same way: its log lines, the opening of InitializeNetwork and the guard
// in front of each request. The texts are fixed; only the network and format names vary.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace LumoraInteractive::Coinwell {

// One line of the adapter's log (the mediator's message channel).
void AdapterLog(std::string_view line);

// "True" or "False", as the SDKs that take text flags want them.
[[nodiscard]] const char* TrueFalse(bool value);

// Whether the project runs with test ads (SharedUtils::TestAds).
[[nodiscard]] bool TestAdsEnabled();

// The start of every InitializeNetwork: logs "Setting up <network> !" and stores the ids, or, in
// test-ads mode, the network's built-in test ids when it has some. A store without an id record logs
// "No ids for <network> on this store !", stores empty ids and answers false: the adapter then starts
// nothing, and each later request finds empty ids.
template <class Ids>
[[nodiscard]] bool AdoptIds(std::string_view network, std::optional<Ids> given, Ids& stored,
                            std::optional<Ids> testIds = std::nullopt) {
  AdapterLog("Setting up " + std::string(network) + " !");
  if (testIds && TestAdsEnabled()) {
    stored = std::move(*testIds);
  } else if (given) {
    stored = std::move(*given);
  } else {
    stored = Ids{};
    AdapterLog("No ids for " + std::string(network) + " on this store !");
    return false;
  }
  return true;
}

// The guard in front of a request: an empty id logs "<network> <format> Id is NULL" ("InMobi Rewarded
// Video Id is NULL") and answers false, and the caller requests nothing.
[[nodiscard]] bool HasId(const std::string& id, std::string_view network, std::string_view format);

}  // namespace LumoraInteractive::Coinwell
