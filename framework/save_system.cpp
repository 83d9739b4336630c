#include "framework/save_system.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/json/json_record.h"
#include "engine/log.h"
#include "engine/process_wide.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Forgeline {
namespace {

using Shared::SharedUtils;

namespace fs = std::filesystem;

constexpr const char* kTamperedWarning = "Save file modification detected, Resetting your progress !";

void RegisterSlotReset() {
  static const engine::ResetHook reset("framework.SaveData", [] { SaveData::Instance.reset(); });
}

// Set when the load could neither read the file nor keep its bytes aside: the file may hold the
// player's only copy of their progress, so no save of this session writes over it.
bool& KeepFileOnDisk() {
  static engine::ProcessWide<bool> keep("framework.SaveSystem.keepFileOnDisk");
  return *keep;
}

// --- copies of unreadable files: ".corrupt", ".corrupt.1" … ".corrupt.9", the lower the older ---

constexpr int kCorruptCopies = 10;

std::string CopyName(const std::string& path, int slot) {
  std::string name = path + FGL_SaveSystem::CorruptSuffix;
  if (slot > 0) name += "." + std::to_string(slot);
  return name;
}

enum class Slot : std::int32_t { Free = 0, Copy = 1, Other = 2 };

// A folder or anything else that is not a file stands where it stands: it is never moved or removed.
Slot SlotAt(const std::string& name) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(name, ec);
  if (status.type() == fs::file_type::not_found) return Slot::Free;
  if (ec) return Slot::Other;
  return fs::is_regular_file(status) || fs::is_symlink(status) ? Slot::Copy : Slot::Other;
}

// The first free name after the newest copy, so names keep the order in which copies were made.
int NextSlot(const std::array<Slot, kCorruptCopies>& slots) {
  int newest = -1;
  for (int i = 0; i < kCorruptCopies; ++i) {
    if (slots[i] == Slot::Copy) newest = i;
  }
  for (int i = newest + 1; i < kCorruptCopies; ++i) {
    if (slots[i] == Slot::Free) return i;
  }
  return -1;
}

// Past the last name: drops the oldest copy when no name is free, then moves the copies down into
// the free names, oldest first.
void MakeRoom(const std::string& path, std::array<Slot, kCorruptCopies>& slots) {
  if (std::find(slots.begin(), slots.end(), Slot::Free) == slots.end()) {
    const auto oldest = std::find(slots.begin(), slots.end(), Slot::Copy);
    if (oldest == slots.end()) return;
    const std::string name = CopyName(path, static_cast<int>(oldest - slots.begin()));
    if (!engine::Files::Delete(name)) return;
    engine::Log::Warning("Oldest copy of an unreadable save file dropped: " + name);
    *oldest = Slot::Free;
  }
  for (int from = 0; from < kCorruptCopies; ++from) {
    if (slots[from] != Slot::Copy) continue;
    const auto free = std::find(slots.begin(), slots.begin() + from, Slot::Free);
    if (free == slots.begin() + from) continue;
    if (!engine::Files::MoveNoReplace(CopyName(path, from), CopyName(path, static_cast<int>(free - slots.begin())))) {
      return;
    }
    *free = Slot::Copy;
    slots[from] = Slot::Free;
  }
}

// Moves the file to the next copy's name without replacing anything there. False (with `error`)
// when the bytes could not be kept.
bool KeepAside(const std::string& path, std::string& aside, std::string& error) {
  std::array<Slot, kCorruptCopies> slots{};
  for (int i = 0; i < kCorruptCopies; ++i) slots[i] = SlotAt(CopyName(path, i));
  int slot = NextSlot(slots);
  if (slot < 0) {
    MakeRoom(path, slots);
    slot = NextSlot(slots);
  }
  if (slot < 0) {
    error = "no free name for a copy";
    return false;
  }
  aside = CopyName(path, slot);
  return engine::Files::MoveNoReplace(path, aside, &error);
}

// --- reading ---

// The volumes and CanFly are outside the digest, so a value of the wrong type there costs that value
// only: it takes its default with a warning and the rest of the file reads as usual.
template <class Member>
void DefaultIfWronglyTyped(nlohmann::ordered_json& tree, const char* key, Member SaveData::*member, SaveData& record) {
  const auto found = tree.find(key);
  if (found == tree.end() || found->is_null()) return;
  Member value = record.*member;
  const engine::json::ReadResult read = engine::json::FromJsonOverwrite(*found, value);
  if (read.ok()) return;
  record.*member = SaveData().*member;
  tree.erase(found);
  engine::Log::Warning(std::string("Save file field ") + key +
                       " has a value of the wrong type and takes its default: " + read.error);
}

// Reads the text over `record`; false (record unchanged) when it is no save file.
bool ReadSaveText(const std::string& text, SaveData& record) {
  nlohmann::ordered_json tree;
  if (!engine::json::Parse(text, tree).ok()) return false;
  SaveData read = record;
  if (tree.is_object()) {
    DefaultIfWronglyTyped(tree, "MusicVolume", &SaveData::MusicVolume, read);
    DefaultIfWronglyTyped(tree, "SFXVolume", &SaveData::SFXVolume, read);
    DefaultIfWronglyTyped(tree, "CanFly", &SaveData::CanFly, read);
  }
  if (!engine::json::FromJsonOverwrite(tree, read).ok()) return false;
  record = std::move(read);
  return true;
}

// The game goes on from the defaults and the file stays as it is, for good in this session.
void RunOnDefaultsKeepingTheFile(const std::string& message) {
  *SaveData::Instance = SaveData();
  KeepFileOnDisk() = true;
  engine::Log::Error(message);
}

// Resets progress after a failed check: defaults in memory, the old file gone, the defaults written.
// The record is reset in place, so code that holds on to it never sees a freed one.
void ResetProgress() {
  *SaveData::Instance = SaveData();
  FGL_SaveSystem::DeleteProgress();
  FGL_SaveSystem::SaveProgress();
  engine::Log::Warning(kTamperedWarning);
}

}  // namespace

SaveDataSlot& SaveDataSlot::operator=(std::unique_ptr<SaveData> record) {
  RegisterSlotReset();
  record_ = std::move(record);
  return *this;
}

SaveDataSlot& SaveDataSlot::operator=(std::nullptr_t) {
  record_.reset();
  return *this;
}

std::string FGL_SaveSystem::GetSavePath() {
  return engine::Application::persistentDataPath() + std::string(1, std::filesystem::path::preferred_separator) +
         FileName;
}

std::string FGL_SaveSystem::HashGenerator(std::string_view saveContent) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  const bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1 &&
                  EVP_DigestUpdate(ctx.get(), saveContent.data(), saveContent.size()) == 1 &&
                  EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) == 1;
  // An empty digest never equals a stored one, so a broken crypto library reads as "tampered"
  // instead of accepting any file.
  if (!ok) {
    engine::Log::Error("Save file digest could not be computed !");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(std::size_t{length} * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0x0f]);
  }
  return out;
}

std::string FGL_SaveSystem::SaveObjectJSON() {
  if (!SaveData::Instance) return engine::json::ToJson(SaveData().SaveObjectCreator(), true);
  return engine::json::ToJson(SaveData::Instance->SaveObjectCreator(), true);
}

bool FGL_SaveSystem::SaveProgress() {
  if (!SaveData::Instance) {
    engine::Log::Error("Game save file not written: no save record is loaded !");
    return false;
  }
  if (KeepFileOnDisk()) {
    engine::Log::Error("Game save file not written: the file at " + GetSavePath() +
                       " could not be read or kept aside at load and is left as it is !");
    return false;
  }
  SaveData::Instance->hashOfSaveData = HashGenerator(SaveObjectJSON());
  const std::string text = engine::json::ToJson(*SaveData::Instance, true);
  std::string error;
  if (!engine::Files::WriteAllTextAtomic(GetSavePath(), text, &error)) {
    engine::Log::Error("Game save file could not be written: " + error);
    return false;
  }
  return true;
}

void FGL_SaveSystem::LoadProgress() {
  if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
  const std::string path = GetSavePath();
  KeepFileOnDisk() = false;

  std::string why;
  const std::optional<std::string> text = engine::Files::ReadAllText(path, &why);
  if (!text && !engine::Files::Exists(path)) {
    if (SaveProgress()) SharedUtils::ShowMessage_FGL("Game save file successfully created at: " + path);
    return;
  }
  if (!text) {
    // Unreadable is not tampered: the bytes may be fine, the account or the file type is not.
    RunOnDefaultsKeepingTheFile("Game save file could not be read (" + why +
                                "); the game runs on the defaults and the file is left as it is: " + path);
    return;
  }
  if (!ReadSaveText(*text, *SaveData::Instance)) {
    // Keep the unreadable bytes for a look later; the player's game goes on from the defaults.
    std::string aside;
    if (!KeepAside(path, aside, why)) {
      RunOnDefaultsKeepingTheFile("Unreadable save file could not be moved aside (" + why +
                                  "); the game runs on the defaults and the file is left as it is: " + path);
      return;
    }
    engine::Log::Warning("Unreadable save file moved aside to: " + aside);
    ResetProgress();
  } else if (HashGenerator(SaveObjectJSON()) != SaveData::Instance->hashOfSaveData) {
    ResetProgress();
  }
  SharedUtils::ShowMessage_FGL("Game save file successfully loaded from: " + path);
}

void FGL_SaveSystem::DeleteProgress() {
  KeepFileOnDisk() = false;  // the player chose to start over
  const std::string path = GetSavePath();
  if (engine::Files::Exists(path)) engine::Files::Delete(path);
}

}  // namespace LumoraInteractive::Forgeline
