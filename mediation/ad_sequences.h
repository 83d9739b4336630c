#pragma once
// Ad sequences: per placement and ad format, the ordered list of networks the mediator tries.
//
// The four sequence records (BannerAdSequence, InterstitialAdSequence, RewardedAdSequence,
// NativeAdSequence) share one shape and differ only in their network enumeration, reached as
// `BannerAdSequence::AdvertType` and so on. The enumerators' numbers are fixed (the first three leave
// 1 unused) and their names are also the text in which the project server names a network, so they are
// spelled exactly as the server sends them - "LEADBOLTSTATICNTERSTITIAL" included.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/json/json_record.h"
#include "mediation/cw_enums.h"
#include "project/shared_enums.h"

namespace LumoraInteractive::Coinwell {

using ::LumoraInteractive::Shared::PlacementNames;

enum class BannerAdvertType : std::int32_t {
  NONE = 0,
  APPLOVINBANNER = 2,
  FACEBOOKBANNER = 3,
  INMOBIBANNER = 4,
  IRONSOURCEBANNER = 5,
  ZENTROADSBANNER = 6,  // named by the server, but no adapter serves it: always a failed attempt
};

enum class InterstitialAdvertType : std::int32_t {
  NONE = 0,
  ADCOLONYVIDEOINTERSTITIAL = 2,
  APPLOVINVIDEOINTERSTITIAL = 3,
  FACEBOOKINTERSTITIAL = 4,
  INMOBIINTERSTITIAL = 5,
  IRONSOURCEINTERSTITIAL = 6,
  LEADBOLTSTATICNTERSTITIAL = 7,
  ZENTROADSVIDEOINTERSTITIAL = 8,
  VUNGLEVIDEOINTERSTITIAL = 9,
};

enum class RewardedAdvertType : std::int32_t {
  NONE = 0,
  ADCOLONYREWARDEDVIDEO = 2,
  APPLOVINREWARDEDVIDEO = 3,
  FACEBOOKREWARDEDVIDEO = 4,
  INMOBIREWARDEDVIDEO = 5,
  IRONSOURCEREWARDEDVIDEO = 6,
  LEADBOLTREWARDEDVIDEO = 7,
  ZENTROADSREWARDEDVIDEO = 8,
  VUNGLEREWARDEDVIDEO = 9,
};

enum class NativeAdvertType : std::int32_t { NONE = 0, FACEBOOKNATIVEAD = 1 };

// One placement's sequence. `NetworkList` may be absent (the authoring validation lets an absent list
// pass but rejects a present, empty one); the walks treat absent as empty.
template <class Advert>
struct AdSequence {
  using AdvertType = Advert;

  IterationTypes IterationType = IterationTypes::Sequential;
  PlacementNames PlacementName = PlacementNames::MainMenu;
  std::optional<std::vector<Advert>> NetworkList = std::vector<Advert>{};

  AdSequence() = default;
  AdSequence(IterationTypes iterationType, PlacementNames placementName)
      : IterationType(iterationType), PlacementName(placementName) {}
  AdSequence(IterationTypes iterationType, PlacementNames placementName, std::optional<std::vector<Advert>> networkList)
      : IterationType(iterationType), PlacementName(placementName), NetworkList(std::move(networkList)) {}

  // The list as the walks see it: an absent list reads as empty.
  [[nodiscard]] const std::vector<Advert>& Networks() const {
    static const std::vector<Advert> kEmpty;
    return NetworkList ? *NetworkList : kEmpty;
  }
};

using BannerAdSequence = AdSequence<BannerAdvertType>;
using InterstitialAdSequence = AdSequence<InterstitialAdvertType>;
using RewardedAdSequence = AdSequence<RewardedAdvertType>;
using NativeAdSequence = AdSequence<NativeAdvertType>;

template <class Advert>
constexpr auto EngineJsonFields(::engine::json::Tag<AdSequence<Advert>>) {
  using S = AdSequence<Advert>;
  using ::engine::json::Field;
  return std::make_tuple(Field{"IterationType", &S::IterationType}, Field{"PlacementName", &S::PlacementName},
                         Field{"NetworkList", &S::NetworkList});
}

}  // namespace LumoraInteractive::Coinwell

namespace LumoraInteractive::Shared {

template <>
struct EnumNames<Coinwell::BannerAdvertType> {
  using E = Coinwell::BannerAdvertType;
  static constexpr std::array<EnumMember<E>, 6> members{{
      {E::NONE, "NONE"},
      {E::APPLOVINBANNER, "APPLOVINBANNER"},
      {E::FACEBOOKBANNER, "FACEBOOKBANNER"},
      {E::INMOBIBANNER, "INMOBIBANNER"},
      {E::IRONSOURCEBANNER, "IRONSOURCEBANNER"},
      {E::ZENTROADSBANNER, "ZENTROADSBANNER"},
  }};
};

template <>
struct EnumNames<Coinwell::InterstitialAdvertType> {
  using E = Coinwell::InterstitialAdvertType;
  static constexpr std::array<EnumMember<E>, 9> members{{
      {E::NONE, "NONE"},
      {E::ADCOLONYVIDEOINTERSTITIAL, "ADCOLONYVIDEOINTERSTITIAL"},
      {E::APPLOVINVIDEOINTERSTITIAL, "APPLOVINVIDEOINTERSTITIAL"},
      {E::FACEBOOKINTERSTITIAL, "FACEBOOKINTERSTITIAL"},
      {E::INMOBIINTERSTITIAL, "INMOBIINTERSTITIAL"},
      {E::IRONSOURCEINTERSTITIAL, "IRONSOURCEINTERSTITIAL"},
      {E::LEADBOLTSTATICNTERSTITIAL, "LEADBOLTSTATICNTERSTITIAL"},
      {E::ZENTROADSVIDEOINTERSTITIAL, "ZENTROADSVIDEOINTERSTITIAL"},
      {E::VUNGLEVIDEOINTERSTITIAL, "VUNGLEVIDEOINTERSTITIAL"},
  }};
};

template <>
struct EnumNames<Coinwell::RewardedAdvertType> {
  using E = Coinwell::RewardedAdvertType;
  static constexpr std::array<EnumMember<E>, 9> members{{
      {E::NONE, "NONE"},
      {E::ADCOLONYREWARDEDVIDEO, "ADCOLONYREWARDEDVIDEO"},
      {E::APPLOVINREWARDEDVIDEO, "APPLOVINREWARDEDVIDEO"},
      {E::FACEBOOKREWARDEDVIDEO, "FACEBOOKREWARDEDVIDEO"},
      {E::INMOBIREWARDEDVIDEO, "INMOBIREWARDEDVIDEO"},
      {E::IRONSOURCEREWARDEDVIDEO, "IRONSOURCEREWARDEDVIDEO"},
      {E::LEADBOLTREWARDEDVIDEO, "LEADBOLTREWARDEDVIDEO"},
      {E::ZENTROADSREWARDEDVIDEO, "ZENTROADSREWARDEDVIDEO"},
      {E::VUNGLEREWARDEDVIDEO, "VUNGLEREWARDEDVIDEO"},
  }};
};

template <>
struct EnumNames<Coinwell::NativeAdvertType> {
  using E = Coinwell::NativeAdvertType;
  static constexpr std::array<EnumMember<E>, 2> members{{
      {E::NONE, "NONE"},
      {E::FACEBOOKNATIVEAD, "FACEBOOKNATIVEAD"},
  }};
};

}  // namespace LumoraInteractive::Shared

namespace LumoraInteractive::Coinwell {

LUMORA_ENUM_TEXT(BannerAdvertType, ParseBannerAdvertType)
LUMORA_ENUM_TEXT(InterstitialAdvertType, ParseInterstitialAdvertType)
LUMORA_ENUM_TEXT(RewardedAdvertType, ParseRewardedAdvertType)
LUMORA_ENUM_TEXT(NativeAdvertType, ParseNativeAdvertType)

}  // namespace LumoraInteractive::Coinwell
