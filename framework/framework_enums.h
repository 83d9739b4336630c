#pragma once
// The framework's vocabulary: scenes, session modes and states, sounds, unlock kinds, currencies,
// campaign scopes and sync kinds. A member's name is also its text wherever it is shown or loaded
// (a `Scenes` name is the scene's name in the build).

#include <cstdint>

#include "project/enum_names.h"
#include "project/shared_enums.h"

namespace LumoraInteractive::Forgeline {

using ::LumoraInteractive::Shared::EnumMember;

enum class Scenes : std::int32_t {
  SplashScreen = 0,
  LoadingScreen = 1,
  MainMenu = 2,
  LevelSelection = 3,
  PlayerSelection = 4,
  GamePlay = 5,
};

enum class GameMode : std::int32_t { LevelMode = 0, SurvivalMode = 1 };

// "GameLoose" keeps the framework's own spelling; every caller uses it.
enum class GameState : std::int32_t { None = 0, GamePaused = 1, GameResumed = 2, GameWin = 3, GameLoose = 4 };

enum class SoundType : std::int32_t {
  GameSplash = 0,
  MenusMusic = 1,
  GamePlayMusic = 2,
  LevelComplete = 3,
  LevelFailed = 4,
  ButtonPressed = 5,
  CountDown = 6,
  VirtualItemPurchased = 7,
};

// How a selectable player is unlocked: free, by reaching a level, or with coins.
enum class ItemPurchaseTypes : std::int32_t { None = 0, LevelBased = 1, VirtualItem = 2 };

// Only Coins changes the saved balance.
enum class CurrencyTypes : std::int32_t { Coins = 0, Other = 1 };

enum class CampaignType : std::int32_t {
  LocalCampaign = 0,
  BrandCampaign = 1,
  CategoryCampaign = 2,
  UniversalCampaign = 3,
};

// Same members and values as the shared one, so the two convert by value.
using SyncTypes = ::LumoraInteractive::Shared::SyncTypes;

}  // namespace LumoraInteractive::Forgeline

namespace LumoraInteractive::Shared {

template <>
struct EnumNames<Forgeline::Scenes> {
  using E = Forgeline::Scenes;
  static constexpr std::array<EnumMember<E>, 6> members{{
      {E::SplashScreen, "SplashScreen"},
      {E::LoadingScreen, "LoadingScreen"},
      {E::MainMenu, "MainMenu"},
      {E::LevelSelection, "LevelSelection"},
      {E::PlayerSelection, "PlayerSelection"},
      {E::GamePlay, "GamePlay"},
  }};
};

template <>
struct EnumNames<Forgeline::GameMode> {
  using E = Forgeline::GameMode;
  static constexpr std::array<EnumMember<E>, 2> members{{
      {E::LevelMode, "LevelMode"},
      {E::SurvivalMode, "SurvivalMode"},
  }};
};

template <>
struct EnumNames<Forgeline::GameState> {
  using E = Forgeline::GameState;
  static constexpr std::array<EnumMember<E>, 5> members{{
      {E::None, "None"},
      {E::GamePaused, "GamePaused"},
      {E::GameResumed, "GameResumed"},
      {E::GameWin, "GameWin"},
      {E::GameLoose, "GameLoose"},
  }};
};

template <>
struct EnumNames<Forgeline::SoundType> {
  using E = Forgeline::SoundType;
  static constexpr std::array<EnumMember<E>, 8> members{{
      {E::GameSplash, "GameSplash"},
      {E::MenusMusic, "MenusMusic"},
      {E::GamePlayMusic, "GamePlayMusic"},
      {E::LevelComplete, "LevelComplete"},
      {E::LevelFailed, "LevelFailed"},
      {E::ButtonPressed, "ButtonPressed"},
      {E::CountDown, "CountDown"},
      {E::VirtualItemPurchased, "VirtualItemPurchased"},
  }};
};

template <>
struct EnumNames<Forgeline::ItemPurchaseTypes> {
  using E = Forgeline::ItemPurchaseTypes;
  static constexpr std::array<EnumMember<E>, 3> members{{
      {E::None, "None"},
      {E::LevelBased, "LevelBased"},
      {E::VirtualItem, "VirtualItem"},
  }};
};

template <>
struct EnumNames<Forgeline::CurrencyTypes> {
  using E = Forgeline::CurrencyTypes;
  static constexpr std::array<EnumMember<E>, 2> members{{
      {E::Coins, "Coins"},
      {E::Other, "Other"},
  }};
};

template <>
struct EnumNames<Forgeline::CampaignType> {
  using E = Forgeline::CampaignType;
  static constexpr std::array<EnumMember<E>, 4> members{{
      {E::LocalCampaign, "LocalCampaign"},
      {E::BrandCampaign, "BrandCampaign"},
      {E::CategoryCampaign, "CategoryCampaign"},
      {E::UniversalCampaign, "UniversalCampaign"},
  }};
};

}  // namespace LumoraInteractive::Shared

namespace LumoraInteractive::Forgeline {

LUMORA_ENUM_TEXT(Scenes, ParseScenes)
LUMORA_ENUM_TEXT(GameMode, ParseGameMode)
LUMORA_ENUM_TEXT(GameState, ParseGameState)
LUMORA_ENUM_TEXT(SoundType, ParseSoundType)
LUMORA_ENUM_TEXT(ItemPurchaseTypes, ParseItemPurchaseTypes)
LUMORA_ENUM_TEXT(CurrencyTypes, ParseCurrencyTypes)
LUMORA_ENUM_TEXT(CampaignType, ParseCampaignType)

// The shared ones are used here as often as the framework's own.
using ::LumoraInteractive::Shared::ParseSyncTypes;
using ::LumoraInteractive::Shared::ToString;

}  // namespace LumoraInteractive::Forgeline
