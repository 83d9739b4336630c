/*
 * Builds the state that menu tests start from and reads back what the menus did. LoadSave runs the
 * game's own initialisation and hands out the live save, while SaveFile reads the text on disk, so
 * a test can compare memory with file. MakeController wires a sound controller to its sources,
 * clips and mixer, and the small readers then report mixer volumes, the current one-shot sound and
 * the open native dialogue. The helpers are static and keep no state of their own beyond an empty
 * dialogue record.
 */
#pragma once
// Shared set-up of the menu tests: a loaded save, an audio controller made of generated clips and a
// mixer with the two exposed volumes, and the native dialogues read through automation.

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/save_system.h"
#include "menus/sfx_controller.h"
#include "platform/native/native_dialogs.h"
#include "tests/common/engine_test.h"

namespace menus_testing {

class MenusTest : public testing_support::EngineTest {
 protected:
  using FGL_SFXController = LumoraInteractive::Forgeline::FGL_SFXController;
  using SaveData = LumoraInteractive::Forgeline::SaveData;
  using SoundType = LumoraInteractive::Forgeline::SoundType;

  // Loads (creates) the save file, as the first scene controller would.
  static SaveData& LoadSave() {
    // Must run before Instance is dereferenced, as this is the step that loads the save.
    LumoraInteractive::Forgeline::GameManager::Instance().InitializeGame();
    return *SaveData::Instance;
  }
  static std::string SaveFile() {
    // A file that cannot be read comes back as empty text, so a search in it fails its check
    // instead of stopping the test.
    return engine::Files::ReadAllText(LumoraInteractive::Forgeline::FGL_SaveSystem::GetSavePath()).value_or("");
  }

  // A controller with one generated clip per sound, named after its field.
  static FGL_SFXController* MakeController(const std::string& objectName = "FGL_SFXController") {
    engine::GameObject* go = engine::GameObject::Create(objectName);
    engine::AudioMixerPtr mixer = engine::AudioMixer::Create("SoundMixer");
    // The groups are added first because the exposed parameters and both sources refer to them by
    // name.
    mixer->AddGroup("Music");
    mixer->AddGroup("SFX");
    mixer->ExposeParameter("MusicVolume", "Music");
    mixer->ExposeParameter("SFXVolume", "SFX");
    auto* bg = engine::GameObject::Create("BGAudioSource", go->transform())->AddComponent<engine::AudioSource>();
    bg->loop = true;
    bg->playOnAwake = false;
    bg->outputAudioMixerGroup = mixer->FindGroup("Music");
    auto* sfx = engine::GameObject::Create("SFXAudioSource", go->transform())->AddComponent<engine::AudioSource>();
    sfx->playOnAwake = false;
    sfx->outputAudioMixerGroup = mixer->FindGroup("SFX");
    auto* c = go->AddComponent<FGL_SFXController>();
    // Clip names match the field names, which is what lets OneShot identify a sound by its text.
    c->SplashScreen = engine::AudioClip::Create("SplashScreen", 2.0f);
    c->MenusMusic = engine::AudioClip::Create("MenusMusic", 16.0f);
    c->GamePlayMusic = engine::AudioClip::Create("GamePlayMusic", 16.0f);
    c->LevelComplete = engine::AudioClip::Create("LevelComplete", 2.0f);
    c->LevelFailed = engine::AudioClip::Create("LevelFailed", 2.0f);
    c->CountDown = engine::AudioClip::Create("CountDown", 0.2f);
    c->ButtonPress = engine::AudioClip::Create("ButtonPress", 0.1f);
    c->VirtualItemPurchase = engine::AudioClip::Create("VirtualItemPurchase", 1.0f);
    // The two volumes differ so that menu and gameplay levels can be told apart.
    c->MenusMusicVolume = 0.8f;
    c->GamePlayVolume = 0.6f;
    c->BGAudioSource = bg;
    c->SFXAudioSource = sfx;
    c->SoundMixer = mixer;
    return c;
  }

  static float Mixer(const FGL_SFXController* c, const std::string& parameter) {
    // Stays at -1 if the mixer does not fill it in, which no ordinary volume from 0 to 1 could be
    // mistaken for.
    float value = -1.0f;
    c->SoundMixer->GetFloat(parameter, value);
    return value;
  }

  // What the one-shot source plays now, or "".
  static std::string OneShot(const FGL_SFXController* c) {
    // Needs a source, a clip and active playback; a finished sound gives an empty name even if its
    // clip is still set.
    const engine::AudioSource* sfx = c->SFXAudioSource.get();
    return sfx != nullptr && sfx->clip && sfx->isPlaying() ? sfx->clip->name() : "";
  }

  static const platform::native::DialogRecord& OpenDialog() {
    // A static record keeps the returned reference valid when nothing is open; its empty fields
    // then fail a comparison instead of crashing the test.
    static const platform::native::DialogRecord none{};
    const platform::native::DialogRecord* open = platform::native::OpenDialog();
    return open != nullptr ? *open : none;
  }
};

}  // namespace menus_testing
