#pragma once
// FGL_LoadingScreen: the controller of the "LoadingScreen" scene, the stop between a menu (or the
// level controller) and the scene recorded in the session's NextSceneToLoad. It waits DelayTime
// seconds of game time, loads the target in the background with its activation held back, and shows
// the progress as a filling bar or a spinning icon. The bar's fill drives the timing either way (with
// the icon the bar is hidden but still filled): it creeps after the real progress up to 0.8, then runs
// to full on its own; the target appears once the fill is at least 0.98 and the load is ready, after a
// fade-only transition and one more second. Activation begins once, whatever the frame rate.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"
#include "framework/settings_records.h"

namespace LumoraInteractive::Forgeline {

class FGL_LoadingScreen : public engine::Component {
 public:
  enum class LoadingTypes : std::int32_t { Bar = 0, Icon = 1 };

  float DelayTime = 3.0f;  // seconds of game time before the load starts
  LoadingTypes LoadingType = LoadingTypes::Bar;
  engine::Ref<engine::GameObject> LoadingBar;
  engine::Ref<engine::Image> LoadingBarFill;  // 0 to 1
  engine::Ref<engine::GameObject> LoadingIcon;
  std::shared_ptr<engine::AsyncOperation> Async;  // the running load of the target
  bool LevelLoadComplete = false;                 // activation has begun
  std::optional<AdPlacements> NativePlacement;    // set: the screen's native ad is hidden on activation

  void Start() override;
  void Update() override;

  void InitializeController();
  static void InitializeAds();
  engine::Routine StartLevelLoad();
  engine::Routine ActivateLevel();

  // The bar's fill, which drives the timing also while the icon is shown.
  [[nodiscard]] float Fill() const { return fill_; }

 private:
  void SetFill(float fill);
  float fill_ = 0.0f;
};

std::string ToString(FGL_LoadingScreen::LoadingTypes type);

}  // namespace LumoraInteractive::Forgeline
