// The settings panel: sliders preview the volumes, Discard puts sliders and mixer back, Save writes
// both volumes and closes the panel — with and without an audio controller.

#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "menus/game_settings.h"
#include "menus/game_settings_panel.h"
#include "tests/menus/menus_fixture.h"

namespace {

using LumoraInteractive::Forgeline::FGL_GameSettings;

// Runs the real panel against known saved volumes, 0.7 for music and 0.4 for effects, and compares
// three places: the sliders, the save data and, where a controller exists, the mixer. SetUp stores
// the volumes before it builds the panel, because the sliders take their values when the panel is
// shown. Buttons are found by object name and clicked directly.
class SettingsTest : public menus_testing::MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    LoadSave().MusicVolume = 0.7f;
    SaveData::Instance->SFXVolume = 0.4f;
    LumoraInteractive::Forgeline::FGL_SaveSystem::SaveProgress();
    panel = LumoraInteractive::Forgeline::BuildSettingsPanel(nullptr);
    settings = panel->GetComponent<FGL_GameSettings>();
  }
  static void Press(const char* button) { engine::GameObject::Find(button)->GetComponent<engine::Button>()->Click(); }
  engine::GameObject* panel = nullptr;
  FGL_GameSettings* settings = nullptr;
};

TEST_F(SettingsTest, ShowingThePanelLoadsTheSavedValues) {
  EXPECT_FLOAT_EQ(settings->MusicSlider->value(), 0.7f);
  EXPECT_FLOAT_EQ(settings->SFXSlider->value(), 0.4f);
  // Hiding and showing again must reread the save data; sliders filled only once, at creation,
  // would still show 0.7.
  panel->SetActive(false);
  SaveData::Instance->MusicVolume = 0.1f;
  panel->SetActive(true);
  EXPECT_FLOAT_EQ(settings->MusicSlider->value(), 0.1f);
}

TEST_F(SettingsTest, DiscardRestoresSlidersAndMixerAndClosesThePanel) {
  FGL_SFXController* audio = MakeController();
  Step();
  settings->MusicSlider->SetValue(0.2f);
  settings->SFXSlider->SetValue(0.9f);
  EXPECT_FLOAT_EQ(Mixer(audio, "MusicVolume"), 0.2f);  // the live preview
  EXPECT_FLOAT_EQ(Mixer(audio, "SFXVolume"), 0.9f);

  Press("DiscardSettings");
  EXPECT_FLOAT_EQ(settings->MusicSlider->value(), 0.7f);
  EXPECT_FLOAT_EQ(settings->SFXSlider->value(), 0.4f);
  EXPECT_FLOAT_EQ(Mixer(audio, "MusicVolume"), 0.7f);
  EXPECT_FLOAT_EQ(Mixer(audio, "SFXVolume"), 0.4f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(SaveData::Instance->MusicVolume, 0.7f);
}

TEST_F(SettingsTest, SaveWritesBothVolumesAndClosesThePanel) {
  FGL_SFXController* audio = MakeController();
  Step();
  settings->MusicSlider->SetValue(0.3f);
  // Zero is a valid volume and must be stored as such, not taken for a missing value.
  settings->SFXSlider->SetValue(0.0f);
  Press("SaveSettings");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(SaveData::Instance->MusicVolume, 0.3f);
  EXPECT_FLOAT_EQ(SaveData::Instance->SFXVolume, 0.0f);
  const std::string file = SaveFile();
  // The comma closes the match, so a float written out as 0.30000001 would fail.
  EXPECT_NE(file.find("\"MusicVolume\": 0.3,"), std::string::npos) << file;
  EXPECT_NE(file.find("\"SFXVolume\": 0.0,"), std::string::npos) << file;
  EXPECT_FLOAT_EQ(Mixer(audio, "SFXVolume"), 0.0f);
}

TEST_F(SettingsTest, WithoutAnAudioControllerTheSlidersMoveAndSavingStillStores) {
  // Guards the premise: with a controller present, the rest would pass without testing the case.
  ASSERT_FALSE(LumoraInteractive::Forgeline::GameManager::IsSFXControllerAvailable());
  settings->MusicSlider->SetValue(0.55f);
  EXPECT_FLOAT_EQ(settings->MusicSlider->value(), 0.55f);
  Press("SaveSettings");
  EXPECT_NE(SaveFile().find("\"MusicVolume\": 0.55,"), std::string::npos);
  // Saving closed the panel, so it is shown again. The earlier save changed only the music volume,
  // so Discard has to bring the effects slider back from 1.0 to 0.4.
  panel->SetActive(true);
  settings->SFXSlider->SetValue(1.0f);
  Press("DiscardSettings");
  EXPECT_FLOAT_EQ(settings->SFXSlider->value(), 0.4f);
}

}  // namespace
