/*
 * Turns game events into JSON lines and appends them to a local file. Initialize must come first;
 * each event is then checked, wrapped in a common envelope and written at once, and the bool
 * result tells whether it reached the file. Settings, sequence number, file cap and the warning
 * flag share one static state, so numbering runs across progression and design events alike.
 */
#include "platform/analytics/analytics_sdk.h"

#include <array>
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/enum_names.h"
#include "engine/log.h"
#include "engine/process_wide.h"
#include "engine/time.h"
#include "platform/analytics/json_lines_file.h"

namespace platform::analytics {
namespace {

struct SdkState {
  bool initialized = false;
  AnalyticsSettings settings;
  std::uint64_t sequence = 0;
  std::uintmax_t maxFileBytes = AnalyticsSdk::kDefaultMaxFileBytes;
  bool writeFailureLogged = false;
};

// The reset hook is registered with the first use of the state, whichever method that comes from.
SdkState& State() {
  static SdkState state;
  static const engine::ResetHook reset("platform.AnalyticsSdk", &AnalyticsSdk::Reset);
  return state;
}

// Takes the next sequence number, so callers check their input first: a refused event uses none,
// but a failed write leaves a gap. ordered_json keeps keys in insertion order, which fixes the
// layout of the line.
nlohmann::ordered_json Envelope(const char* category, std::string eventId) {
  SdkState& state = State();
  const auto now = engine::Clock::Now().time_since_epoch();
  nlohmann::ordered_json line;
  line["seq"] = ++state.sequence;
  line["ts"] = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  // An empty Build falls back to the application's version.
  line["build"] = state.settings.Build.empty() ? engine::Application::version : state.settings.Build;
  line["category"] = category;
  line["event_id"] = std::move(eventId);
  return line;
}

// The indent of -1 keeps the event on one line, and line breaks inside texts are escaped, so one
// event stays one line.
bool Write(const nlohmann::ordered_json& event) {
  SdkState& state = State();
  // Replace, not throw, on invalid UTF-8: names come from the project server.
  const std::string text = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // Built anew for each event, so a changed data path or size cap applies from the next write.
  JsonLinesFile file(AnalyticsSdk::FilePath(), state.maxFileBytes);
  if (file.Append(text)) return true;
  if (!state.writeFailureLogged) {
    state.writeFailureLogged = true;
    engine::Log::Warning("Analytics: could not write " + file.path());
  }
  return false;
}

// part2 is a pointer so that an absent part differs from an empty one. Start with "GamePlay" and
// "3" gives "Start:GamePlay:3"; an empty second part gives "Start:GamePlay:" and is still written
// as progression02.
bool Progression(ProgressionStatus status, std::string_view part1, const std::string_view* part2) {
  if (!State().initialized || part1.empty()) return false;
  // Refuses Undefined and also numbers cast to the enum that match no status.
  if (status != ProgressionStatus::Start && status != ProgressionStatus::Complete &&
      status != ProgressionStatus::Fail) {
    return false;
  }
  std::string eventId = std::string(ToString(status)) + ":" + std::string(part1);
  if (part2 != nullptr) eventId += ":" + std::string(*part2);
  nlohmann::ordered_json event = Envelope("progression", std::move(eventId));
  event["status"] = ToString(status);
  event["progression01"] = std::string(part1);
  if (part2 != nullptr) event["progression02"] = std::string(*part2);
  return Write(event);
}

}  // namespace

constexpr std::array<engine::EnumMember<ProgressionStatus>, 4> kProgressionStatusNames{{
    {ProgressionStatus::Undefined, "Undefined"},
    {ProgressionStatus::Start, "Start"},
    {ProgressionStatus::Complete, "Complete"},
    {ProgressionStatus::Fail, "Fail"},
}};

std::string ToString(ProgressionStatus status) { return engine::NameIn(kProgressionStatusNames, status); }

void AnalyticsSdk::Initialize(const AnalyticsObject& instance) {
  SdkState& state = State();
  // Events read the copied settings, so later changes to the scene object have no effect.
  if (state.initialized) return;
  state.settings = instance.settings;
  state.initialized = true;
}

bool AnalyticsSdk::IsInitialized() { return State().initialized; }

bool AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, std::string_view progression01) {
  return Progression(status, progression01, nullptr);
}

bool AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                       std::string_view progression02) {
  return Progression(status, progression01, &progression02);
}

bool AnalyticsSdk::AddDesignEvent(std::string_view eventId) {
  // The id is checked only for being empty; its ":" parts are not examined.
  if (!State().initialized || eventId.empty()) return false;
  return Write(Envelope("design", std::string(eventId)));
}

std::string AnalyticsSdk::FilePath() { return engine::Application::persistentDataPath() + "/" + kFileName; }

std::string AnalyticsSdk::RotatedFilePath() { return FilePath() + ".1"; }

void AnalyticsSdk::SetMaxFileBytes(std::uintmax_t maxBytes) { State().maxFileBytes = maxBytes; }

// Also clears the warning flag, so the next failed write logs again.
void AnalyticsSdk::Reset() { State() = SdkState{}; }

}  // namespace platform::analytics
