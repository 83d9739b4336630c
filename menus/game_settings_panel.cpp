#include "menus/game_settings_panel.h"

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_builder.h"
#include "menus/game_settings.h"

namespace LumoraInteractive::Forgeline {
namespace {

using glm::vec2;
using glm::vec4;

constexpr int kSettingsSortingOrder = 29000;
const vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
const vec4 kPanel{0.10f, 0.13f, 0.22f, 1.0f};
const vec4 kTrack{0.25f, 0.28f, 0.38f, 1.0f};
const vec4 kFill{0.35f, 0.75f, 1.0f, 1.0f};
const vec4 kSave{0.16f, 0.55f, 0.25f, 1.0f};
const vec4 kDiscard{0.45f, 0.45f, 0.5f, 1.0f};

// A horizontal 0–1 slider: the track takes the pointer, the fill and handle follow the value.
engine::Slider* VolumeSlider(const char* name, engine::Transform* parent, vec2 from, vec2 to) {
  engine::Image* track = engine::ui_builder::Box(name, parent, from, to, kTrack);
  engine::Image* fill = engine::ui_builder::Box("Fill", track->transform(), vec2(0.0f), vec2(1.0f), kFill);
  fill->raycastTarget = false;
  engine::Image* handle =
      engine::ui_builder::Box("Handle", track->transform(), vec2(0.97f, -0.2f), vec2(1.0f, 1.2f), vec4(1.0f));
  handle->raycastTarget = false;
  auto* slider = track->gameObject()->AddComponent<engine::Slider>();
  slider->fillRect = static_cast<engine::RectTransform*>(fill->transform());
  slider->handleRect = static_cast<engine::RectTransform*>(handle->transform());
  return slider;
}

engine::GameObject* BuildPanelTree(engine::Transform* parent) {
  engine::GameObject* root = engine::ui_builder::Element("SettingsPanel", parent, vec2(0.0f), vec2(1.0f));
  if (parent == nullptr) root->AddComponent<engine::Canvas>()->sortingOrder = kSettingsSortingOrder;
  auto* settings = root->AddComponent<FGL_GameSettings>();
  engine::Image* backdrop = engine::ui_builder::Box("Backdrop", root->transform(), vec2(0.0f), vec2(1.0f), kBackdrop);
  engine::Transform* panel =
      engine::ui_builder::Box("Panel", backdrop->transform(), vec2(0.25f, 0.2f), vec2(0.75f, 0.8f), kPanel)
          ->transform();
  engine::ui_builder::Label("Title", panel, vec2(0.05f, 0.82f), vec2(0.95f, 0.96f), 30,
                            engine::TextAnchor::MiddleCenter, vec4(1.0f), "Settings");
  engine::ui_builder::Label("MusicCaption", panel, vec2(0.08f, 0.6f), vec2(0.35f, 0.72f), 22,
                            engine::TextAnchor::MiddleLeft, vec4(1.0f), "Music");
  engine::ui_builder::Label("SFXCaption", panel, vec2(0.08f, 0.4f), vec2(0.35f, 0.52f), 22,
                            engine::TextAnchor::MiddleLeft, vec4(1.0f), "Sound Effects");
  settings->MusicSlider = VolumeSlider("MusicSlider", panel, vec2(0.38f, 0.63f), vec2(0.92f, 0.69f));
  settings->SFXSlider = VolumeSlider("SFXSlider", panel, vec2(0.38f, 0.43f), vec2(0.92f, 0.49f));
  settings->MusicSlider->onValueChanged.AddListener(settings, &FGL_GameSettings::SetMusicVolume);
  settings->SFXSlider->onValueChanged.AddListener(settings, &FGL_GameSettings::SetSFXVolume);

  engine::Button* save = engine::ui_builder::TextButton("SaveSettings", panel, vec2(0.55f, 0.08f), vec2(0.9f, 0.22f),
                                                        kSave, "Save", 22, vec4(1.0f));
  save->onClick.AddListener(settings, &FGL_GameSettings::SaveSettings);
  engine::Button* discard = engine::ui_builder::TextButton("DiscardSettings", panel, vec2(0.1f, 0.08f),
                                                           vec2(0.45f, 0.22f), kDiscard, "Discard", 22, vec4(1.0f));
  discard->onClick.AddListener(settings, &FGL_GameSettings::DiscardSettings);
  return root;
}

}  // namespace

// Built in one go, so the panel loads the saved values once its sliders are wired.
engine::GameObject* BuildSettingsPanel(engine::Transform* parent) {
  return engine::Instantiate(BuildPanelTree, parent);
}

void RegisterSettingsPanelPrefab() {
  if (engine::Resources::HasPrefab(kSettingsPanelPrefab)) return;
  engine::Resources::RegisterPrefab(kSettingsPanelPrefab, BuildPanelTree);
}

}  // namespace LumoraInteractive::Forgeline
