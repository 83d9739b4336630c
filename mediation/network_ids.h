/*
 * Defines plain string records that reach the settings by two routes. The field lists after each
 * struct serve the JSON reader, which can fill a record directly, and the constructors serve the
 * authoring code, which copies strings out of one AdIds into ten per-network records for a store.
 * Nothing here checks a value, so an empty string simply means that no id was given. A new id
 * therefore has to be added to the struct, its field list, its constructor and the authoring code
 * that fills it.
 */
#pragma once
// The networks' identifiers as the mediation settings keep them: one small record per network and
// store, built from the raw per-store record `AdIds` the authoring tool receives. All values are the
// networks' own application, zone, unit and placement ids and keys; they are configuration, never code.

#include <string>
#include <utility>

#include "engine/json/json_record.h"

namespace LumoraInteractive::Coinwell {

struct AdMobIDs {
  std::string AppID, BannerAdUnit, InterstitalAdUnit, RewardedVideoAdUnit, NativeAdvancedAdUnit;
  // Declaring the constructor below suppresses the implicit default one, so it is asked for
  // explicitly; the same holds for the other per-network records.
  AdMobIDs() = default;
  // The strings are taken by value and moved into place, so a caller that passes a temporary pays
  // for no extra copy. All five have one type, so only their order tells them apart.
  AdMobIDs(std::string appID, std::string bannerAdUnit, std::string interstitalAdUnit, std::string rewardedVideoAdUnit,
           std::string nativeAdvancedAdUnit)
      : AppID(std::move(appID)),
        BannerAdUnit(std::move(bannerAdUnit)),
        InterstitalAdUnit(std::move(interstitalAdUnit)),
        RewardedVideoAdUnit(std::move(rewardedVideoAdUnit)),
        NativeAdvancedAdUnit(std::move(nativeAdvancedAdUnit)) {}
};
// The macro takes the member names themselves, so a renamed member must be renamed here too.
ENGINE_JSON_FIELDS(AdMobIDs, AppID, BannerAdUnit, InterstitalAdUnit, RewardedVideoAdUnit, NativeAdvancedAdUnit)

struct AdColonyIDs {
  std::string AppID, InterstitalZoneID, RewardedZoneID;
  AdColonyIDs() = default;
  AdColonyIDs(std::string appID, std::string interstitalZoneID, std::string rewardedZoneID)
      : AppID(std::move(appID)),
        InterstitalZoneID(std::move(interstitalZoneID)),
        RewardedZoneID(std::move(rewardedZoneID)) {}
};
ENGINE_JSON_FIELDS(AdColonyIDs, AppID, InterstitalZoneID, RewardedZoneID)

struct AppLovinIDs {
  std::string SDKKey;
  AppLovinIDs() = default;
  // With a single string parameter, explicit keeps a bare string from silently turning into an id
  // record; the other one-key records do the same.
  explicit AppLovinIDs(std::string sdkKey) : SDKKey(std::move(sdkKey)) {}
};
ENGINE_JSON_FIELDS(AppLovinIDs, SDKKey)

struct FacebookIDs {
  std::string BannerID, InterstitalID, RewardedVideoID, NativeAdID;
  FacebookIDs() = default;
  // Unlike most of its neighbours this record has no application id or key, only one id per ad
  // format.
  FacebookIDs(std::string bannerID, std::string interstitalID, std::string rewardedVideoID, std::string nativeAdID)
      : BannerID(std::move(bannerID)),
        InterstitalID(std::move(interstitalID)),
        RewardedVideoID(std::move(rewardedVideoID)),
        NativeAdID(std::move(nativeAdID)) {}
};
ENGINE_JSON_FIELDS(FacebookIDs, BannerID, InterstitalID, RewardedVideoID, NativeAdID)

struct InMobiIDs {
  std::string AccountID, BannerID, InterstitalID, RewardedVideoID;
  InMobiIDs() = default;
  // The account id comes first, followed by the three ad formats; there is no native id.
  InMobiIDs(std::string accountID, std::string bannerID, std::string interstitalID, std::string rewardedVideoID)
      : AccountID(std::move(accountID)),
        BannerID(std::move(bannerID)),
        InterstitalID(std::move(interstitalID)),
        RewardedVideoID(std::move(rewardedVideoID)) {}
};
ENGINE_JSON_FIELDS(InMobiIDs, AccountID, BannerID, InterstitalID, RewardedVideoID)

struct IronSourceIDs {
  std::string AppKey;
  IronSourceIDs() = default;
  explicit IronSourceIDs(std::string appKey) : AppKey(std::move(appKey)) {}
};
ENGINE_JSON_FIELDS(IronSourceIDs, AppKey)

struct LeadboltIDs {
  std::string APIKey;
  LeadboltIDs() = default;
  explicit LeadboltIDs(std::string apiKey) : APIKey(std::move(apiKey)) {}
};
ENGINE_JSON_FIELDS(LeadboltIDs, APIKey)

struct ZentroAdsIDs {
  std::string AppID;
  ZentroAdsIDs() = default;
  explicit ZentroAdsIDs(std::string appID) : AppID(std::move(appID)) {}
};
ENGINE_JSON_FIELDS(ZentroAdsIDs, AppID)

struct VungleIDs {
  std::string AppID, InterstitialPlacementID, RewardedVideoPlacementID;
  VungleIDs() = default;
  // There is no banner id: the raw record supplies only interstitial and rewarded placements for
  // this network.
  VungleIDs(std::string appID, std::string interstitialPlacementID, std::string rewardedVideoPlacementID)
      : AppID(std::move(appID)),
        InterstitialPlacementID(std::move(interstitialPlacementID)),
        RewardedVideoPlacementID(std::move(rewardedVideoPlacementID)) {}
};
ENGINE_JSON_FIELDS(VungleIDs, AppID, InterstitialPlacementID, RewardedVideoPlacementID)

struct GameAnalyticsIDs {
  // Built and cleared together with the ad networks' records, though CWSettings has no Fetch
  // function for this pair.
  std::string GameKey, SecretKey;
  GameAnalyticsIDs() = default;
  GameAnalyticsIDs(std::string gameKey, std::string secretKey)
      : GameKey(std::move(gameKey)), SecretKey(std::move(secretKey)) {}
};
ENGINE_JSON_FIELDS(GameAnalyticsIDs, GameKey, SecretKey)

// The raw per-store record, keyed as the store delivers it.
struct AdIds {
  // These two describe the record itself and are not copied into any per-network record. The
  // struct has no constructors, so AdIds{} is a record of empty strings, which is what CWSettings
  // starts with for each store.
  std::string identifier, platform;
  // The last of these, admobNativeExpress, ends up in AdMobIDs::NativeAdvancedAdUnit; the two
  // names differ but carry the same value.
  std::string admobAppId, admobBanner, admobInterstitial, admobRewardedVideo, admobNativeExpress;
  std::string adColonyAppId, adColonyInterstitalZoneIDZoneId, adColonyRewardedZoneIDZoneId;
  std::string applovinSDKKey;
  std::string facebookBanner, facebookInterstitial, facebookRewardedVideo, facebookNativeAd;
  std::string gaGameKey, gaSecretKey;
  std::string inMobiAccId, inMobiBannerId, inMobiInterstitialId, inMobiRewardedVideoId;
  std::string ironSourceAppKey;
  std::string leadboltAPIKey;
  std::string zentroAdsAppId;
  std::string vungleAppId, vungleInterstitialPlacementID, vungleRewardedVideoPlacementID;
};
// The list covers every member, including identifier and platform.
ENGINE_JSON_FIELDS(AdIds, identifier, platform, admobAppId, admobBanner, admobInterstitial, admobRewardedVideo,
                   admobNativeExpress, adColonyAppId, adColonyInterstitalZoneIDZoneId, adColonyRewardedZoneIDZoneId,
                   applovinSDKKey, facebookBanner, facebookInterstitial, facebookRewardedVideo, facebookNativeAd,
                   gaGameKey, gaSecretKey, inMobiAccId, inMobiBannerId, inMobiInterstitialId, inMobiRewardedVideoId,
                   ironSourceAppKey, leadboltAPIKey, zentroAdsAppId, vungleAppId, vungleInterstitialPlacementID,
                   vungleRewardedVideoPlacementID)

}  // namespace LumoraInteractive::Coinwell
