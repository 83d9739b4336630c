#pragma once
// The enumerations the framework, the mediation library and the cross-promotion library share. Values
// are stored and compared as 32-bit integers; wherever one becomes text (form fields for the project
// server, placement names in messages) it is the member name below, exactly.
//
//   ToString(x)                 the member name ("Emberline"), or the number for an undefined value
//   ParseBrands("Emberline")    exact, case-sensitive; std::nullopt for anything else
//   EnumParse<Brands>(name)     the same through the generic table

#include <cstdint>

#include "project/enum_names.h"

namespace LumoraInteractive::Shared {

enum class Orientation : std::int32_t { Landscape = 0, Portrait = 1 };

// The maker's publishing brands; form field "Brand".
enum class Brands : std::int32_t { Tidewater = 0, Emberline = 1, Quartzel = 2 };

// The store the build is for; form field "Platform".
enum class Platforms : std::int32_t { Google = 0, Apple = 1, Amazon = 2 };

// Store category; form field "Category".
enum class ProjectCategory : std::int32_t {
  Action = 0,
  Adventure = 1,
  Arcade = 2,
  Board = 3,
  Card = 4,
  Casino = 5,
  Casual = 6,
  Education = 7,
  Music = 8,
  Puzzle = 9,
  Racing = 10,
  RolePlaying = 11,
  Simulation = 12,
  Sports = 13,
  Strategy = 14,
  Trivia = 15,
  Word = 16,
};

// What a screen's placement shows: a network interstitial, a house ad, or the conditional house ad.
enum class PlacementTypes : std::int32_t { Network = 0, CrossPromo = 1, Both = 2 };

// The framework screens that carry an ad placement.
enum class PlacementNames : std::int32_t {
  MainMenu = 0,
  LevelSelection = 1,
  PlayerSelection = 2,
  LoadingScreen = 3,
  PauseScreen = 4,
  LevelComplete = 5,
  LevelFailed = 6,
};

// Kinds of ads. There is deliberately no member 0: the cross-promotion records carry the same numbers
// and a zero there means "not set".
enum class AdTypes : std::int32_t {
  ICON = 1,
  INTERSTITIAL = 2,
  NATIVE = 3,
  VIDEO = 4,
  BANNER = 5,
  REWARDED = 6,
};

// Kinds of data the editor-side sync records in the project meta file (SharedUtils::SyncTypes).
enum class SyncTypes : std::int32_t {
  Project = 0,
  Icon = 1,
  Interstitial = 2,
  Placements = 3,
  IdFetch = 4,
  NetworkData = 5,
  Video = 6,
  CPId = 7,
};

template <>
struct EnumNames<Orientation> {
  static constexpr std::array<EnumMember<Orientation>, 2> members{{
      {Orientation::Landscape, "Landscape"},
      {Orientation::Portrait, "Portrait"},
  }};
};

template <>
struct EnumNames<Brands> {
  static constexpr std::array<EnumMember<Brands>, 3> members{{
      {Brands::Tidewater, "Tidewater"},
      {Brands::Emberline, "Emberline"},
      {Brands::Quartzel, "Quartzel"},
  }};
};

template <>
struct EnumNames<Platforms> {
  static constexpr std::array<EnumMember<Platforms>, 3> members{{
      {Platforms::Google, "Google"},
      {Platforms::Apple, "Apple"},
      {Platforms::Amazon, "Amazon"},
  }};
};

template <>
struct EnumNames<ProjectCategory> {
  static constexpr std::array<EnumMember<ProjectCategory>, 17> members{{
      {ProjectCategory::Action, "Action"},
      {ProjectCategory::Adventure, "Adventure"},
      {ProjectCategory::Arcade, "Arcade"},
      {ProjectCategory::Board, "Board"},
      {ProjectCategory::Card, "Card"},
      {ProjectCategory::Casino, "Casino"},
      {ProjectCategory::Casual, "Casual"},
      {ProjectCategory::Education, "Education"},
      {ProjectCategory::Music, "Music"},
      {ProjectCategory::Puzzle, "Puzzle"},
      {ProjectCategory::Racing, "Racing"},
      {ProjectCategory::RolePlaying, "RolePlaying"},
      {ProjectCategory::Simulation, "Simulation"},
      {ProjectCategory::Sports, "Sports"},
      {ProjectCategory::Strategy, "Strategy"},
      {ProjectCategory::Trivia, "Trivia"},
      {ProjectCategory::Word, "Word"},
  }};
};

template <>
struct EnumNames<PlacementTypes> {
  static constexpr std::array<EnumMember<PlacementTypes>, 3> members{{
      {PlacementTypes::Network, "Network"},
      {PlacementTypes::CrossPromo, "CrossPromo"},
      {PlacementTypes::Both, "Both"},
  }};
};

template <>
struct EnumNames<PlacementNames> {
  static constexpr std::array<EnumMember<PlacementNames>, 7> members{{
      {PlacementNames::MainMenu, "MainMenu"},
      {PlacementNames::LevelSelection, "LevelSelection"},
      {PlacementNames::PlayerSelection, "PlayerSelection"},
      {PlacementNames::LoadingScreen, "LoadingScreen"},
      {PlacementNames::PauseScreen, "PauseScreen"},
      {PlacementNames::LevelComplete, "LevelComplete"},
      {PlacementNames::LevelFailed, "LevelFailed"},
  }};
};

template <>
struct EnumNames<AdTypes> {
  static constexpr std::array<EnumMember<AdTypes>, 6> members{{
      {AdTypes::ICON, "ICON"},
      {AdTypes::INTERSTITIAL, "INTERSTITIAL"},
      {AdTypes::NATIVE, "NATIVE"},
      {AdTypes::VIDEO, "VIDEO"},
      {AdTypes::BANNER, "BANNER"},
      {AdTypes::REWARDED, "REWARDED"},
  }};
};

template <>
struct EnumNames<SyncTypes> {
  static constexpr std::array<EnumMember<SyncTypes>, 8> members{{
      {SyncTypes::Project, "Project"},
      {SyncTypes::Icon, "Icon"},
      {SyncTypes::Interstitial, "Interstitial"},
      {SyncTypes::Placements, "Placements"},
      {SyncTypes::IdFetch, "IdFetch"},
      {SyncTypes::NetworkData, "NetworkData"},
      {SyncTypes::Video, "Video"},
      {SyncTypes::CPId, "CPId"},
  }};
};

LUMORA_ENUM_TEXT(Orientation, ParseOrientation)
LUMORA_ENUM_TEXT(Brands, ParseBrands)
LUMORA_ENUM_TEXT(Platforms, ParsePlatforms)
LUMORA_ENUM_TEXT(ProjectCategory, ParseProjectCategory)
LUMORA_ENUM_TEXT(PlacementTypes, ParsePlacementTypes)
LUMORA_ENUM_TEXT(PlacementNames, ParsePlacementNames)
LUMORA_ENUM_TEXT(AdTypes, ParseAdTypes)
LUMORA_ENUM_TEXT(SyncTypes, ParseSyncTypes)

}  // namespace LumoraInteractive::Shared
