#pragma once
// The mediation library's own small enumerations. Values are stored as 32-bit integers; the project
// server names IterationTypes by member name, so ToString/Parse use the exact names below.

#include <cstdint>

#include "project/enum_names.h"

namespace LumoraInteractive::Coinwell {

// How a placement's network list is walked: always from the head, or one position further per call.
enum class IterationTypes : std::int32_t { Sequential = 0, RoundRobin = 1 };

// Banner size and position asked of every banner network.
enum class BannerSizes : std::int32_t { SMART = 0, STANDARD = 1 };
enum class BannerPositions : std::int32_t { TOP = 0, BOTTOM = 1 };

// Kept for the authoring tool's records; nothing at run time switches on it.
enum class NetworkAdType : std::int32_t { Banner = 0, Interstitial = 1, RewardedVideo = 2, NativeAd = 3 };

}  // namespace LumoraInteractive::Coinwell

namespace LumoraInteractive::Shared {

template <>
struct EnumNames<Coinwell::IterationTypes> {
  static constexpr std::array<EnumMember<Coinwell::IterationTypes>, 2> members{{
      {Coinwell::IterationTypes::Sequential, "Sequential"},
      {Coinwell::IterationTypes::RoundRobin, "RoundRobin"},
  }};
};

template <>
struct EnumNames<Coinwell::BannerSizes> {
  static constexpr std::array<EnumMember<Coinwell::BannerSizes>, 2> members{{
      {Coinwell::BannerSizes::SMART, "SMART"},
      {Coinwell::BannerSizes::STANDARD, "STANDARD"},
  }};
};

template <>
struct EnumNames<Coinwell::BannerPositions> {
  static constexpr std::array<EnumMember<Coinwell::BannerPositions>, 2> members{{
      {Coinwell::BannerPositions::TOP, "TOP"},
      {Coinwell::BannerPositions::BOTTOM, "BOTTOM"},
  }};
};

template <>
struct EnumNames<Coinwell::NetworkAdType> {
  static constexpr std::array<EnumMember<Coinwell::NetworkAdType>, 4> members{{
      {Coinwell::NetworkAdType::Banner, "Banner"},
      {Coinwell::NetworkAdType::Interstitial, "Interstitial"},
      {Coinwell::NetworkAdType::RewardedVideo, "RewardedVideo"},
      {Coinwell::NetworkAdType::NativeAd, "NativeAd"},
  }};
};

}  // namespace LumoraInteractive::Shared

namespace LumoraInteractive::Coinwell {

LUMORA_ENUM_TEXT(IterationTypes, ParseIterationTypes)
LUMORA_ENUM_TEXT(BannerSizes, ParseBannerSizes)
LUMORA_ENUM_TEXT(BannerPositions, ParseBannerPositions)
LUMORA_ENUM_TEXT(NetworkAdType, ParseNetworkAdType)

}  // namespace LumoraInteractive::Coinwell
