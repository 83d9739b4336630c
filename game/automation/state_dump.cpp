/*
 * Takes a snapshot of a run as one JSON object, then finds and compares single values in it.
 * BuildState reads engine, session, save, dialogue and level state at the moment of the call
 * through small helpers, while the ad lists come from a ShowJournal, which has to exist before the
 * shows it is to record. FindPath walks a finished snapshot and hands back a pointer into it, and
 * ValueMatches compares such a value with text from a script. Helpers whose source is absent give
 * null, an empty object or a default word instead of failing.
 */
#include "game/automation/state_dump.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/json/json_record.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"
#include "framework/framework_enums.h"
#include "framework/game_manager.h"
#include "framework/level_controller.h"
#include "framework/save_data.h"
#include "mediation/coinwell.h"
#include "menus/fade_system.h"
#include "platform/ads/ad_display.h"
#include "platform/native/native_dialogs.h"
#include "project/shared_enums.h"
#include "project/shared_utils.h"

namespace game::automation {
namespace {

using nlohmann::ordered_json;
namespace FG = LumoraInteractive::Forgeline;
namespace CW = LumoraInteractive::Coinwell;
using LumoraInteractive::Shared::ToString;

// A float as the shortest text that reads back to it, so 0.01f is 0.01 and not its widened double.
double Shortest(float value) {
  // JSON has no form for infinity or NaN, so both become 0.
  if (!std::isfinite(value)) return 0.0;
  char buffer[32];
  // For 0.01f the buffer holds "0.01", which reads back as the double 0.01; a plain cast would
  // give 0.0099999998 instead. The shortest form of a float fits well within 32 characters, so the
  // error code is not looked at.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  double widened = 0.0;
  std::from_chars(buffer, end, widened);
  return widened;
}

ordered_json GameManagerState() {
  const FG::GameManager& gm = FG::GameManager::Instance();
  return {{"CurrentLevel", gm.CurrentLevel},
          {"CurrentPlayer", gm.CurrentPlayer},
          {"Objectives", gm.Objectives},
          {"FirstLaunch", gm.FirstLaunch},
          {"SessionStartScene", ToString(gm.SessionStartScene)},
          {"NextSceneToLoad", ToString(gm.NextSceneToLoad)},
          {"CurrentGameMode", ToString(gm.CurrentGameMode)},
          {"CurrentGameState", ToString(gm.CurrentGameState)}};
}

ordered_json SaveState() {
  const FG::SaveData* save = FG::SaveData::Instance.get();
  // A null here makes a path such as save.Coins resolve to nothing in FindPath, since null has no
  // fields to search.
  if (save == nullptr) return nullptr;
  // The last argument turns parse exceptions off: bad text comes back as a discarded value, which
  // the next line turns into null.
  ordered_json record = ordered_json::parse(engine::json::ToJson(*save, false), nullptr, false);
  if (record.is_discarded() || !record.is_object()) return nullptr;
  record.erase("hashOfSaveData");
  return record;
}

// The canvases the dump reports under fields of their own: ads (adsShown), native dialogues (alert)
// and the fader (fade).
bool HasOwnField(const engine::Canvas& canvas) {
  const engine::GameObject* root = canvas.gameObject();
  // Dialogue canvases are told apart by sorting order alone, so any other canvas given this order
  // would also drop out of the panels.
  if (canvas.sortingOrder == platform::native::kDialogueSortingOrder) return true;
  if (const FG::FadeSystem* fade = FG::FadeSystem::Instance()) {
    // The climb starts at the canvas itself, so it counts as the fader's whether it sits on the
    // fader's object or at any depth below it.
    for (const engine::Transform* t = root->transform(); t != nullptr; t = t->parent()) {
      if (t->gameObject() == fade->gameObject()) return true;
    }
  }
  for (const platform::ads::ShownAd& ad : platform::ads::ShownAds()) {
    if (ad.overlay == root) return true;
  }
  for (const platform::ads::ShownBanner& banner : platform::ads::ShownBanners()) {
    if (banner.strip == root) return true;
  }
  return false;
}

ordered_json Panels() {
  ordered_json panels = ordered_json::array();
  for (engine::Canvas* canvas : engine::UiService::Get().RootCanvases()) {
    if (HasOwnField(*canvas)) continue;
    const engine::Transform* root = canvas->transform();
    for (int i = 0; i < root->childCount(); ++i) {
      const engine::GameObject* child = root->GetChild(i)->gameObject();
      if (!child->IsAlive() || !child->activeInHierarchy()) continue;
      // A control group faded out to nothing (the heroes' controls not in use) is not on screen.
      if (engine::EffectiveGroupState(*child).alpha <= 0.0f) continue;
      // A panel holds things: a lone button, label or backdrop on the canvas is not one.
      if (child->transform()->childCount() == 0 || child->GetComponent<engine::Selectable>() != nullptr) continue;
      panels.push_back(child->name);
    }
  }
  return panels;
}

ordered_json Alert() {
  const platform::native::DialogRecord* open = platform::native::OpenDialog();
  if (open == nullptr) return nullptr;
  return {{"kind", platform::native::ToString(open->kind)},
          {"title", open->title},
          {"message", open->message},
          {"buttons", open->buttons}};
}

std::string Fade() {
  const FG::FadeSystem* fade = FG::FadeSystem::Instance();
  if (fade == nullptr) return "idle";
  // The || binds tighter than the ?:, so a waiting OnSceneLoaded handler or a set SceneName is
  // each enough for "pending".
  return fade->OnSceneLoaded.Count() > 0 || fade->SceneName.has_value() ? "pending" : "idle";
}

ordered_json Mediator() {
  const CW::Coinwell* mediator = CW::Coinwell::Instance();
  return {{"exists", mediator != nullptr}, {"initialised", mediator != nullptr && mediator->IsInitialized}};
}

ordered_json Prefs() {
  ordered_json prefs = ordered_json::object();
  const auto text = engine::Files::ReadAllText(engine::PlayerPrefs::FilePath());
  // A file that cannot be read and one that does not hold a JSON object both give {}, so a setting
  // never stored is absent rather than 0.
  if (!text) return prefs;
  const ordered_json stored = ordered_json::parse(*text, nullptr, false);
  if (!stored.is_object()) return prefs;
  for (const auto& [key, value] : stored.items()) {
    if (value.is_number_integer()) prefs[key] = value;
  }
  return prefs;
}

ordered_json Level() {
  engine::GameObject* object = engine::GameObject::FindWithTag("GameController");
  FG::FGL_GameController* gc = object != nullptr ? object->GetComponent<FG::FGL_GameController>() : nullptr;
  // Null covers both a scene without the tagged object and a tagged object that lacks the
  // controller.
  if (gc == nullptr) return nullptr;
  const engine::GameObject* hero = gc->MainPlayer.get();
  return {{"currentLevel", gc->currentLevel},
          {"mode", ToString(FG::GameManager::Instance().CurrentGameMode)},
          {"LevelTime", gc->LevelTime},
          {"TotalObjectives", gc->TotalObjectives},
          {"CompletedObjectives", gc->CompletedObjectives},
          {"decided", gc->IsLevelDecided()},
          {"hero", hero != nullptr ? ordered_json(hero->name) : ordered_json(nullptr)}};
}

ordered_json Entries(const std::vector<ShowJournal::Entry>& entries, bool house) {
  ordered_json list = ordered_json::array();
  for (const ShowJournal::Entry& e : entries) {
    if (house) {
      list.push_back({{"format", e.format}});
    } else {
      list.push_back({{"network", e.network}, {"format", e.format}, {"placement", e.placement}});
    }
  }
  return list;
}

}  // namespace

ShowJournal::ShowJournal() {
  // Both handlers capture this, so the journal must stay at one address, which the deleted copy
  // operations ensure. The connections are declared after the vectors and are therefore destroyed
  // before them.
  adShown_ =
      CW::Coinwell::OnAdShown.Subscribe([this](CW::AdTypes format, std::string network, CW::PlacementNames placement) {
        ads_.push_back({std::move(network), ToString(format), ToString(placement)});
      });
  houseAdShown_ = CW::Coinwell::OnHouseAdShown.Subscribe([this](CW::AdTypes format) {
    houseAds_.push_back({"", ToString(format), ""});
  });
}

ordered_json BuildState(const ShowJournal& journal) {
  // ordered_json keeps insertion order, so the order of these assignments is the order of the
  // printed fields.
  ordered_json state;
  state["scene"] = engine::SceneManager::GetActiveScene().name;
  state["timeScale"] = Shortest(engine::Time::timeScale);
  state["gameManager"] = GameManagerState();
  state["save"] = SaveState();
  state["panels"] = Panels();
  state["alert"] = Alert();
  state["fade"] = Fade();
  state["mediator"] = Mediator();
  state["adsShown"] = Entries(journal.ads(), false);
  state["houseAdsShown"] = Entries(journal.houseAds(), true);
  state["prefs"] = Prefs();
  state["level"] = Level();
  // A braced list becomes an object only when every element is a pair starting with a string. The
  // two numbers of "screen" therefore stay an array, [720,1280] for example.
  state["device"] = {{"platform", ToString(LumoraInteractive::Shared::SharedUtils::GetCurrentPlatform())},
                     {"orientation", engine::ToString(engine::Screen::orientation)},
                     {"screen", {engine::Screen::width, engine::Screen::height}}};
  return state;
}

// The result points into the given state, so it is valid only while that state lives unchanged.
// "adsShown.0.placement" goes through an object key, an array index and another key. An empty path
// gives the whole state, and a key that itself contains a dot cannot be reached.
const ordered_json* FindPath(const ordered_json& state, std::string_view path) {
  const ordered_json* at = &state;
  if (path.empty()) return at;
  for (bool more = true; more;) {
    const std::size_t dot = path.find('.');
    const std::string_view part = path.substr(0, dot);
    // Kept apart from the emptiness of the rest so that a trailing dot is noticed: "save." leaves
    // an empty last part, which is rejected below.
    more = dot != std::string_view::npos;
    path = more ? path.substr(dot + 1) : std::string_view();
    if (part.empty()) return nullptr;
    if (at->is_object()) {
      const auto found = at->find(std::string(part));
      if (found == at->end()) return nullptr;
      at = &*found;
    } else if (at->is_array()) {
      std::size_t index = 0;
      const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
      // The whole part has to be digits and below the size: "2x", "-1" and, in a list of two, "2"
      // all find nothing.
      if (ec != std::errc() || end != part.data() + part.size() || index >= at->size()) return nullptr;
      at = &(*at)[index];
    } else {
      return nullptr;
    }
  }
  return at;
}

namespace {

bool SameJson(const ordered_json& a, const ordered_json& b) {
  if (a.is_number() && b.is_number()) {
    // Integers and floats meet as doubles, so 150 equals 150.0. The tolerance is relative: near
    // 1000 it is about 0.0001, while 0 matches only 0.
    const double x = a.get<double>(), y = b.get<double>();
    // The dump writes floats as their shortest text, so a float's own precision is the yardstick.
    return x == y || std::fabs(x - y) <= 1e-7 * std::max(std::fabs(x), std::fabs(y));
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!SameJson(a[i], b[i])) return false;
    }
    return true;
  }
  // Equal sizes plus every key of one found in the other means the same set of keys. Their order
  // does not matter here, whereas ordered_json's own == would compare it.
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a.items()) {
      const auto other = b.find(key);
      if (other == b.end() || !SameJson(value, *other)) return false;
    }
    return true;
  }
  // Strings, booleans, null and mixed types end here, so the number 150 and the string "150"
  // differ.
  return a == b;
}

}  // namespace

bool ValueMatches(const ordered_json& actual, std::string_view expected) {
  const ordered_json wanted = ordered_json::parse(expected, nullptr, false);
  if (!wanted.is_discarded() && SameJson(actual, wanted)) return true;
  // Second reading, as plain text: idle is not JSON and matches the string "idle", and 150 matches
  // a string field holding "150" after the numeric comparison has failed.
  return actual.is_string() && actual.get<std::string>() == expected;
}

}  // namespace game::automation
