/*
 * Builds the settings panel's object tree in code: a backdrop, a panel with captions, two volume
 * sliders and two buttons. BuildPanelTree first adds the FGL_GameSettings component, then creates
 * the controls and connects them to it. The same function serves direct building and the
 * registered prefab, so both give the same tree.
 */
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
#include "menus/theme.h"

namespace LumoraInteractive::Forgeline {
namespace {

using glm::vec2;

// Lower than the fader's 31000 in fade_system.cpp, so a fade also covers this panel when it has
// its own canvas.
constexpr int kSettingsSortingOrder = 29000;

// A horizontal 0–1 slider: the track takes the pointer (and the focus), the fill and knob follow the
// value.
engine::Slider* VolumeSlider(const char* name, engine::Transform* parent, const Theme::Layout& at) {
  engine::Image* track = engine::ui_builder::Box(name, parent, at.landscape.from, at.landscape.to, Theme::kTrack);
  if (at.portrait) Theme::Put(track->gameObject(), at);
  engine::Image* fill = engine::ui_builder::Box("Fill", track->transform(), vec2(0.0f), vec2(1.0f), Theme::kPrimary);
  // Fill and knob ignore the pointer, so that a press on them reaches the track, which carries the
  // slider.
  fill->raycastTarget = false;
  // The knob overhangs the track by 35% of its height above and below: from -0.35 to 1.35 is 1.7
  // times the track's height.
  engine::Image* handle =
      engine::ui_builder::Box("Handle", track->transform(), vec2(0.97f, -0.35f), vec2(1.0f, 1.35f), Theme::kInk);
  handle->raycastTarget = false;
  // The slider moves the knob's anchors to the value; the offsets give it its width.
  static_cast<engine::RectTransform*>(handle->transform())->SetOffsets(vec2(-8.0f, 0.0f), vec2(8.0f, 0.0f));
  auto* slider = track->gameObject()->AddComponent<engine::Slider>();
  slider->fillRect = static_cast<engine::RectTransform*>(fill->transform());
  slider->handleRect = static_cast<engine::RectTransform*>(handle->transform());
  slider->colors.focusOutline = Theme::kInk;
  slider->colors.focusOutlineWidth = 4.0f;
  return slider;
}

engine::GameObject* BuildPanelTree(engine::Transform* parent) {
  engine::GameObject* root = engine::ui_builder::Element("SettingsPanel", parent, vec2(0.0f), vec2(1.0f));
  // Under a parent the panel gets no canvas here and sorts with whatever canvas it sits in; the
  // sorting order counts just for a panel built as a root.
  if (parent == nullptr) root->AddComponent<engine::Canvas>()->sortingOrder = kSettingsSortingOrder;
  auto* settings = root->AddComponent<FGL_GameSettings>();
  engine::Image* backdrop =
      engine::ui_builder::Box("Backdrop", root->transform(), vec2(0.0f), vec2(1.0f), Theme::kScrim);
  // The first area covers half the width and 60% of the height, the second 90% of the width and
  // 40% of the height.
  engine::Transform* panel = Theme::Panel("Panel", backdrop->transform(),
                                          Theme::Layout({{0.25f, 0.2f}, {0.75f, 0.8f}}, {{0.05f, 0.3f}, {0.95f, 0.7f}}))
                                 ->transform();
  Theme::Caption("Title", panel, {vec2(0.05f, 0.8f), vec2(0.95f, 0.96f)}, "Settings", Theme::kHeadingSize,
                 Theme::kAccent);
  Theme::Caption("MusicCaption", panel, {vec2(0.07f, 0.58f), vec2(0.36f, 0.72f)}, "Music", Theme::kBodySize,
                 Theme::kInk, engine::TextAnchor::MiddleLeft);
  Theme::Caption("SFXCaption", panel, {vec2(0.07f, 0.38f), vec2(0.36f, 0.52f)}, "Sound Effects", Theme::kBodySize,
                 Theme::kInk, engine::TextAnchor::MiddleLeft);
  // Each slider is centred on its caption's row: 0.62 to 0.68 and 0.58 to 0.72 both centre on
  // 0.65, and the effects row on 0.45.
  settings->MusicSlider = VolumeSlider("MusicSlider", panel, {vec2(0.4f, 0.62f), vec2(0.92f, 0.68f)});
  settings->SFXSlider = VolumeSlider("SFXSlider", panel, {vec2(0.4f, 0.42f), vec2(0.92f, 0.48f)});
  settings->MusicSlider->defaultFocus = true;
  // The component's handlers read the slider through these references, so the references are set
  // before the listeners are added.
  settings->MusicSlider->onValueChanged.AddListener(settings, &FGL_GameSettings::SetMusicVolume);
  settings->SFXSlider->onValueChanged.AddListener(settings, &FGL_GameSettings::SetSFXVolume);

  engine::Button* save = Theme::Button("SaveSettings", "Save", panel, {vec2(0.53f, 0.08f), vec2(0.92f, 0.25f)}, nullptr,
                                       {}, {Theme::Style::Success});
  save->onClick.AddListener(settings, &FGL_GameSettings::SaveSettings);
  engine::Button* discard = Theme::Button("DiscardSettings", "Discard", panel, {vec2(0.08f, 0.08f), vec2(0.47f, 0.25f)},
                                          nullptr, {}, {Theme::Style::Secondary, Theme::kButtonSize, true});
  discard->onClick.AddListener(settings, &FGL_GameSettings::DiscardSettings);
  return root;
}

}  // namespace

// Built in one go, so the panel loads the saved values once its sliders are wired.
engine::GameObject* BuildSettingsPanel(engine::Transform* parent) {
  return engine::Instantiate(BuildPanelTree, parent);
}

void RegisterSettingsPanelPrefab() {
  // A prefab already registered under this name stays in place, so repeated calls do nothing.
  if (engine::Resources::HasPrefab(kSettingsPanelPrefab)) return;
  engine::Resources::RegisterPrefab(kSettingsPanelPrefab, BuildPanelTree);
}

}  // namespace LumoraInteractive::Forgeline
