#pragma once
// The state dump: one JSON object that says where a run stands, printed by the script's `state`
// command as "STATE {json}" and read by `expect-state PATH VALUE`.
//
//   scene          the active scene's name
//   timeScale      the engine's time scale
//   gameManager    every field of the session object (enumerations by member name)
//   save           every field of the save record except its digest; null before the save is loaded
//   panels         names of the active, visible containers (not a control, with children of their own)
//                  directly below every active root canvas, in drawing order;
//                  ads, native dialogues and the fader have fields of their own and are left out
//   alert          the open native dialogue {kind, title, message, buttons} or null
//   fade           "idle" or "pending"
//   mediator       {exists, initialised}
//   adsShown       [{network, format, placement}] in the order the mediator showed them
//   houseAdsShown  [{format}] house ads passed on to the cross-promotion system, in order
//   prefs          every persisted integer setting
//   level          in the gameplay scene: {currentLevel, LevelTime, TotalObjectives,
//                  CompletedObjectives, decided, hero}; null elsewhere
//   device         {platform, orientation, screen [width, height]}: the store and screen the run
//                  plays on (the engine's orientation, which an ad SDK may set to AutoRotation)
//
// Nothing secret goes in: the save digest is left out (it is derived from the other fields and only
// serves the tamper check), and no server signature or key is read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event.h"

namespace game::automation {

// What the mediator has put on screen since this journal was made. It listens to the mediator's
// events, so it sees every show whether or not logging is on.
class ShowJournal {
 public:
  struct Entry {
    std::string network;    // the sequence value, "FACEBOOKINTERSTITIAL"; empty for house ads
    std::string format;     // "INTERSTITIAL", "BANNER", ...
    std::string placement;  // empty for house ads
  };

  ShowJournal();
  ShowJournal(const ShowJournal&) = delete;
  ShowJournal& operator=(const ShowJournal&) = delete;

  [[nodiscard]] const std::vector<Entry>& ads() const { return ads_; }
  [[nodiscard]] const std::vector<Entry>& houseAds() const { return houseAds_; }

 private:
  std::vector<Entry> ads_;
  std::vector<Entry> houseAds_;
  engine::ScopedConnection adShown_;
  engine::ScopedConnection houseAdShown_;
};

[[nodiscard]] nlohmann::ordered_json BuildState(const ShowJournal& journal);

// The value at a dotted path ("save.Coins", "adsShown.0.placement", "panels.2"); null when absent.
[[nodiscard]] const nlohmann::ordered_json* FindPath(const nlohmann::ordered_json& state, std::string_view path);

// Whether `actual` is what the script wrote. The text is read as JSON where it is JSON (150, true,
// null, "a b", [1,2]); numbers compare to float precision (a time scale of 0.01 matches 0.01); a text
// that is not JSON, or a number compared with a string field, compares with the string as written.
[[nodiscard]] bool ValueMatches(const nlohmann::ordered_json& actual, std::string_view expected);

}  // namespace game::automation
