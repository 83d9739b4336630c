#pragma once
// SaveData: the player's progress, one process-wide record persisted as "SavedGame.json". The file's
// keys are the fields below in this order; `hashOfSaveData` is the digest of the progress values
// (see FGL_SaveSystem), which leaves the volumes and CanFly out on purpose: the player may change
// those freely without the file reading as tampered.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/json_record.h"

namespace LumoraInteractive::Forgeline {

struct PlayerData {
  bool isUnlocked = false;

  PlayerData() = default;
  explicit PlayerData(bool isUnlocked) : isUnlocked(isUnlocked) {}
};
ENGINE_JSON_FIELDS(PlayerData, isUnlocked)

struct SaveData;

// The slot behind SaveData::Instance: empty until the session object loads the save. Filling it
// registers the slot with the reset registry, so no test inherits another's progress.
class SaveDataSlot {
 public:
  SaveDataSlot& operator=(std::unique_ptr<SaveData> record);
  SaveDataSlot& operator=(std::nullptr_t);
  [[nodiscard]] SaveData* get() const { return record_.get(); }
  SaveData* operator->() const { return record_.get(); }
  SaveData& operator*() const { return *record_; }
  explicit operator bool() const { return record_ != nullptr; }
  void reset() { record_.reset(); }

 private:
  std::unique_ptr<SaveData> record_;
};

struct SaveData {
  float MusicVolume = 1.0f;
  float SFXVolume = 1.0f;
  std::int32_t Level = 1;  // highest unlocked level, 1-based
  std::int32_t Coins = 0;
  std::int32_t PlayerId = 1;  // 1-based
  bool CanFly = false;
  std::vector<PlayerData> PlayersData;  // one entry per selectable player, in player order
  std::int32_t LumoraAdsCounter = 0;
  std::int32_t LumoraAdsConditionalCounter = 0;
  std::string hashOfSaveData;  // 64 lowercase hex characters

  static inline SaveDataSlot Instance;

  SaveData() = default;
  // The hash copy's constructor: progress values only; volumes, CanFly and the digest keep defaults.
  SaveData(std::int32_t playerId, std::int32_t level, std::int32_t coins, std::vector<PlayerData> playersData,
           std::int32_t lumoraAdsCounter, std::int32_t lumoraAdsConditionalCounter)
      : Level(level),
        Coins(coins),
        PlayerId(playerId),
        PlayersData(std::move(playersData)),
        LumoraAdsCounter(lumoraAdsCounter),
        LumoraAdsConditionalCounter(lumoraAdsConditionalCounter) {}

  // The record the digest covers, made from this one.
  [[nodiscard]] SaveData SaveObjectCreator() const {
    return SaveData(PlayerId, Level, Coins, PlayersData, LumoraAdsCounter, LumoraAdsConditionalCounter);
  }
};
ENGINE_JSON_FIELDS(SaveData, MusicVolume, SFXVolume, Level, Coins, PlayerId, CanFly, PlayersData, LumoraAdsCounter,
                   LumoraAdsConditionalCounter, hashOfSaveData)

}  // namespace LumoraInteractive::Forgeline
