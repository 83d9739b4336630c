#include "mediation/adapters/cw_zentro_ads.h"

#include <memory>
#include <string_view>
#include <utility>

#include "engine/object.h"
#include "mediation/adapters/adapter_support.h"
#include "mediation/rewarded_completion.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

namespace za = platform::ads::zentro;
using ::LumoraInteractive::Shared::SharedUtils;

static_assert(std::string_view(CW_ZentroAds::kInterstitialPlacement) == za::kPlacementVideo);
static_assert(std::string_view(CW_ZentroAds::kRewardedPlacement) == za::kPlacementRewardedVideo);

}  // namespace

void CW_ZentroAds::InitializeNetwork(std::optional<ZentroAdsIDs> IDs) {
  if (!AdoptIds("ZentroAds", std::move(IDs), AdIDs)) return;
  started_ = true;
  za::MetaData gdpr("gdpr");
  gdpr.Set("consent", TrueFalse(SharedUtils::GDPRConsent()));
  za::ZentroAds::SetMetaData(gdpr);
  za::ZentroAds::Initialize(AdIDs.AppID, SharedUtils::TestAds);
  RequestInterstitial();
  RequestRewardedVideo();
}

// ---- interstitial ---------------------------------------------------------------------------------

void CW_ZentroAds::RequestInterstitial() {
  if (!started_) return;
  AdapterLog("Requesting ZentroAds Interstitial.");
}

bool CW_ZentroAds::IsInterstitialAvailable() { return HasContent(kInterstitialPlacement); }

// A ready placement can still give no content; only one with a showable ad is worth a walk's stop.
bool CW_ZentroAds::HasContent(const char* placement) {
  if (!za::ZentroAds::IsReady(placement)) return false;
  const std::shared_ptr<za::PlacementContent> content = za::ZentroAds::GetPlacementContent(placement);
  return content && content->IsShowAd();
}

bool CW_ZentroAds::ShowInterstitial() {
  if (!IsInterstitialAvailable()) return false;
  // A ready placement can still give no content; then nothing was shown and the answer says so.
  const std::shared_ptr<za::PlacementContent> content = za::ZentroAds::GetPlacementContent(kInterstitialPlacement);
  if (!content || !content->IsShowAd() || !content->Show()) return false;
  AdapterLog("Displaying ZentroAds Interstitial.");
  return true;
}

// ---- rewarded video -------------------------------------------------------------------------------

void CW_ZentroAds::RequestRewardedVideo() {
  if (!started_) return;
  AdapterLog("Requesting ZentroAds Rewarded Video.");
}

bool CW_ZentroAds::IsRewardedVideoAvailable() { return HasContent(kRewardedPlacement); }

bool CW_ZentroAds::ShowRewardedVideo(PlacementNames Placement) {
  if (!IsRewardedVideoAvailable()) return false;
  const std::shared_ptr<za::PlacementContent> content = za::ZentroAds::GetPlacementContent(kRewardedPlacement);
  if (!content || !content->IsShowAd()) return false;
  // The result comes in a later frame; the adapter may be gone by then.
  za::ShowOptions options;
  options.resultCallback = [self = engine::Ref<CW_ZentroAds>(this)](za::ShowResult result) {
    if (CW_ZentroAds* adapter = self.get()) adapter->OnRewardedResult(result);
  };
  if (!content->Show(options)) return false;
  rewardPlacement = Placement;  // only a video that plays may claim the reward's placement
  AdapterLog("Displaying ZentroAds Rewarded Video.");
  return true;
}

void CW_ZentroAds::OnRewardedResult(za::ShowResult result) {
  switch (result) {
    case za::ShowResult::Failed:
      AdapterLog("Zentro Ads: Rewarded Video failed to show.");
      break;
    case za::ShowResult::Skipped:
      AdapterLog("Zentro Ads: Rewarded Video was skipped.");
      break;
    case za::ShowResult::Finished:
      AdapterLog("Zentro Ads: Rewarded Video was completed.");
      ReportRewardedVideoCompleted(*this, rewardPlacement);
      break;
  }
}

}  // namespace LumoraInteractive::Coinwell
