#pragma once
// What every menu screen does the same way: the button click, the menus music, the placement ad of
// the screen, and the hand-over to the next scene through the fade system (by way of the loading
// screen when the screen asks for it). The splash, the three menus and the loading screen share these
// so that a rule (the audio controller is optional; a missing placement is a warning, not an error)
// lives in one place.

#include <optional>
#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "framework/framework_enums.h"
#include "framework/settings_records.h"
#include "project/shared_enums.h"

namespace LumoraInteractive::Forgeline {

class FGL_SFXController;

namespace MenuFlow {

// Scene references may be left empty by a screen's layout; these skip an empty one.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
void SetText(const engine::Ref<engine::Text>& label, std::string text);

// The audio controller when there is one; the menus play the same without it, only silent.
[[nodiscard]] FGL_SFXController* Audio();
// The button sound, when there is an audio controller.
void ButtonPressed();
void PlaySound(SoundType sound);
// The menus loop; one that already plays goes on without a restart.
void PlayMenusMusic();

// The screen's placement from the project settings, or empty after the warning
// "Placement not defined for <name> in FGLSettings !".
[[nodiscard]] std::optional<AdPlacements> PlacementOrWarn(Shared::PlacementNames placement);
// The screen's placement ad through the ad facade, or the warning when the screen has none.
void ShowPlacementAd(Shared::PlacementNames placement);

// A change of scene through the fade system; without one the scene still changes, at once.
void FadeTo(const std::optional<std::string>& sceneName);
// Forward to `target`: by way of "LoadingScreen" (which then loads the target recorded in the
// session) when `viaLoadingScreen`, else straight to it.
void HandOver(Scenes target, bool viaLoadingScreen);

}  // namespace MenuFlow
}  // namespace LumoraInteractive::Forgeline
