/*
 * Holds the common steps behind the menu screens. Sounds go through Audio(), ads through
 * PlacementOrWarn() and scene changes through FadeTo(), so the answer to an absent service is
 * decided once in each of these.
 */
#include "menus/scenes/menu_flow.h"

#include <utility>

#include "engine/scene_manager.h"
#include "framework/game_manager.h"
#include "mediation/ads_manager.h"
#include "menus/fade_system.h"
#include "menus/sfx_controller.h"
#include "project/fgl_settings.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Forgeline::MenuFlow {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->text = std::move(text);
}

// Availability is asked first, so Instance() is not called when there is no controller; callers
// must test the result for null.
FGL_SFXController* Audio() { return GameManager::IsSFXControllerAvailable() ? FGL_SFXController::Instance() : nullptr; }

void PlaySound(SoundType sound) {
  if (FGL_SFXController* sfx = Audio()) sfx->PlaySingleSFX(sound);
}

void ButtonPressed() { PlaySound(SoundType::ButtonPressed); }

void PlayMenusMusic() {
  if (FGL_SFXController* sfx = Audio()) sfx->PlayMusicLoop(SoundType::MenusMusic);
}

std::optional<AdPlacements> PlacementOrWarn(Shared::PlacementNames placement) {
  std::optional<AdPlacements> found = FGLSettings::GetPlacementByName(placement);
  if (!found) {
    Shared::SharedUtils::ShowWarning_FGL("Placement not defined for " + ToString(placement) + " in FGLSettings !");
  }
  return found;
}

void ShowPlacementAd(Shared::PlacementNames placement) {
  if (const std::optional<AdPlacements> found = PlacementOrWarn(placement)) Coinwell::AdsManager::ShowAds(*found);
}

// An empty name is still passed to the fade system; without a fade system it does nothing.
void FadeTo(const std::optional<std::string>& sceneName) {
  if (FadeSystem* fade = FadeSystem::Instance()) {
    fade->LoadScene(sceneName);
  } else if (sceneName) {
    // The player must still get where the button leads.
    engine::SceneManager::LoadScene(*sceneName);
  }
}

void HandOver(Scenes target, bool viaLoadingScreen) {
  if (viaLoadingScreen) {
    // Recorded before the fade starts, because the loading screen reads its destination from here.
    // The direct route leaves the field untouched.
    GameManager::Instance().NextSceneToLoad = target;
    FadeTo(ToString(Scenes::LoadingScreen));
  } else {
    FadeTo(ToString(target));
  }
}

}  // namespace LumoraInteractive::Forgeline::MenuFlow
