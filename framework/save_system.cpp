#include "framework/save_system.h"

#include <openssl/evp.h>

#include <array>
#include <filesystem>
#include <memory>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/json/json_record.h"
#include "engine/log.h"
#include "engine/reset_registry.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Forgeline {
namespace {

using Shared::SharedUtils;

constexpr const char* kTamperedWarning = "Save file modification detected, Resetting your progress !";

void RegisterSlotReset() {
  engine::ResetRegistry::Add("SaveData.Instance", [] { SaveData::Instance.reset(); });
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
  out.reserve(length * 2);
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

  if (!engine::Files::Exists(path)) {
    if (SaveProgress()) SharedUtils::ShowMessage_FGL("Game save file successfully created at: " + path);
    return;
  }

  const std::optional<std::string> text = engine::Files::ReadAllText(path);
  const bool readable = text.has_value() && engine::json::FromJsonOverwrite(*text, *SaveData::Instance).ok();
  if (!readable) {
    // Keep the unreadable bytes for a look later; the player's game goes on from the defaults.
    const std::string aside = path + CorruptSuffix;
    if (engine::Files::Move(path, aside)) {
      engine::Log::Warning("Unreadable save file moved aside to: " + aside);
    } else {
      engine::Log::Error("Unreadable save file could not be moved aside to: " + aside);
    }
    ResetProgress();
  } else if (HashGenerator(SaveObjectJSON()) != SaveData::Instance->hashOfSaveData) {
    ResetProgress();
  }
  SharedUtils::ShowMessage_FGL("Game save file successfully loaded from: " + path);
}

void FGL_SaveSystem::DeleteProgress() {
  const std::string path = GetSavePath();
  if (engine::Files::Exists(path)) engine::Files::Delete(path);
}

}  // namespace LumoraInteractive::Forgeline
