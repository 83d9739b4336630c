#pragma once
// The game's settings panel (prefab "LumoraInteractive/Forgeline/SettingsPanel"): "MusicSlider" and
// "SFXSlider" (0–1) with their captions, and the buttons "SaveSettings" and "DiscardSettings", all
// wired to FGL_GameSettings. It draws above the menu that shows it.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace LumoraInteractive::Forgeline {

inline constexpr const char* kSettingsPanelPrefab = "LumoraInteractive/Forgeline/SettingsPanel";

// Builds the panel under `parent` (a root canvas of its own when null) and returns its object.
engine::GameObject* BuildSettingsPanel(engine::Transform* parent);
void RegisterSettingsPanelPrefab();

}  // namespace LumoraInteractive::Forgeline
