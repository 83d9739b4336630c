/*
 * Keeps two fixed placements loaded without the game asking. Initialize creates them and, after a
 * delay, starts a cycle in which each load result sets a timer: to retry after a no-fill, or to
 * replace an ad that expired. Showing takes the ad out of that cycle, and its close or failure
 * starts the cycle again. Timers and callbacks carry the placement id and look it up again, since
 * a reset can destroy the placement they began with.
 */
#include "platform/ads/zentro_ads_sdk.h"

#include <algorithm>
#include <array>

#include "engine/enum_names.h"
#include "platform/ads/ad_display.h"
#include "platform/ads/ad_slot.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads::zentro {
namespace {

constexpr Network kNet = Network::ZentroAds;
// A placement load that found nothing is tried again after this long at the least.
constexpr float kRetryDelay = 1.0f;

struct Placement {
  explicit Placement(AdFormat format) : slot(kNet, format) {}
  AdSlot slot;
  TaskId timer = 0;  // retry after a no-fill, or reload after expiry
};

struct State {
  Probe probe;
  bool initialized = false;
  std::map<std::string, std::unique_ptr<Placement>> placements;
  // Pending timers must not outlive the state, or after a reset an old one would act on the new
  // state's placements.
  ~State() {
    for (auto& [id, p] : placements) Cancel(p->timer);
  }
};

State& S() { return detail::SdkState<State>("platform.ads.ZentroAds"); }

Placement* Find(const std::string& id) {
  auto it = S().placements.find(id);
  return it == S().placements.end() ? nullptr : it->second.get();
}

// Unknown ids are dropped. The load count rises only when the slot accepts the load, so retries
// and expiry reloads count too.
void LoadPlacement(const std::string& id) {
  Placement* p = Find(id);
  if (p == nullptr) return;
  const bool started = p->slot.Load([id](const LoadResult& r) {
    Placement* placement = Find(id);
    if (placement == nullptr) return;
    // With a loadDelay of 0.2 a no-fill waits 1 second, with 3 it waits 3. A filled ad waits out
    // its validFor.
    const float wait =
        r.filled ? r.validFor : std::max(Behaviour(kNet).format(placement->slot.format()).loadDelay, kRetryDelay);
    // A no-fill is tried again; a ready ad that runs out is replaced.
    placement->timer = After(wait, [id] {
      // The timer has fired, so its id is cleared. The slot is emptied before loading because it
      // refuses a load while it holds a ready ad.
      if (Placement* again = Find(id)) {
        again->timer = 0;
        again->slot.Reset();
      }
      LoadPlacement(id);
    });
  });
  if (started) ++S().probe.loads[id];
}

}  // namespace

constexpr std::array<engine::EnumMember<ShowResult>, 3> kShowResultNames{{
    {ShowResult::Failed, "Failed"},
    {ShowResult::Skipped, "Skipped"},
    {ShowResult::Finished, "Finished"},
}};

std::string ToString(ShowResult result) { return engine::NameIn(kShowResultNames, result); }

const Probe& GetProbe() { return S().probe; }

void ZentroAds::SetMetaData(const MetaData& metaData) {
  auto& values = S().probe.metaData[metaData.category()];
  for (const auto& [key, value] : metaData.values()) values[key] = value;
}

// Repeat calls update the recorded id and test mode but leave placements and timers alone.
void ZentroAds::Initialize(const std::string& gameId, bool testMode) {
  State& s = S();
  ++s.probe.initializeCalls;
  s.probe.gameId = gameId;
  s.probe.testMode = testMode;
  if (s.initialized) return;
  s.initialized = true;
  s.placements.emplace(kPlacementVideo, std::make_unique<Placement>(AdFormat::Interstitial));
  s.placements.emplace(kPlacementRewardedVideo, std::make_unique<Placement>(AdFormat::Rewarded));
  After(Behaviour(kNet).initDelay, [] {
    LoadPlacement(kPlacementVideo);
    LoadPlacement(kPlacementRewardedVideo);
  });
}

bool ZentroAds::IsReady(const std::string& placementId) {
  const Placement* p = Find(placementId);
  return p != nullptr && p->slot.ready();
}

// With noContent on, IsReady can be true while this still returns null, so callers must check the
// pointer.
std::shared_ptr<PlacementContent> ZentroAds::GetPlacementContent(const std::string& placementId) {
  if (!IsReady(placementId) || Behaviour(kNet).noContent) return nullptr;
  return std::make_shared<PlacementContent>(placementId);
}

// The content holds only an id, so readiness is checked again here; of two contents for one ad,
// the second to show gets false.
bool PlacementContent::Show(const ShowOptions& options) {
  Placement* p = Find(placementId_);
  if (p == nullptr || !p->slot.Take()) return false;
  // Stops the expiry timer, which would otherwise reset the slot and reload during the show.
  Cancel(p->timer);
  p->timer = 0;
  ++S().probe.shows[placementId_];
  const AdFormat format = p->slot.format();
  const FormatBehaviour b = Behaviour(kNet).format(format);
  // Local copies, because this content and the options may be gone before the ad closes.
  const std::string id = placementId_;
  const auto callback = options.resultCallback;
  if (format == AdFormat::Rewarded && b.outcome == RewardedOutcome::Failed) {
    Notify([callback, id] {
      RaiseCopy(callback, ShowResult::Failed);
      LoadPlacement(id);
    });
    return true;
  }
  ShowFullscreen(
      kNet, format,
      [callback, id, format, b](const CloseInfo&) {
        // Only a rewarded video can report Skipped; an interstitial reports Finished.
        const bool skipped = format == AdFormat::Rewarded && b.outcome == RewardedOutcome::Skipped;
        RaiseCopy(callback, skipped ? ShowResult::Skipped : ShowResult::Finished);
        LoadPlacement(id);
      },
      b.duration);
  return true;
}

}  // namespace platform::ads::zentro
