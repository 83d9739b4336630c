#pragma once
// FadeSystem: the one persistent component through which every change of scene goes. A request fades
// the screen out, loads the scene once the fader reports the screen covered, and fades back in; a
// request without a scene name only fades out and in (the loading screen uses that while it lets a
// level it loaded in the background appear).
//
// Creation rule: the first fade system wins and persists across scene loads, with its fader as a
// child; a later one (a scene that carries its own) destroys its object at creation and Instance
// keeps the first.
//
// The fader is the resource "LumoraInteractive/FadeSystem/Fader (Landscape)" or "(Portrait)", by the
// game's orientation: a full-screen black image over every screen of the game, whose alpha the
// animation controller "_Animator/Fader" drives with its "FadeOut" and "FadeIn" triggers. That
// animator runs on real time, so a fade asked for while the game runs at the pause time scale takes
// as long as any other. The fade-out ends with the animation event "OnFadeCompleted" (FadeEvents).
//
// States: idle (no handler, SceneName empty) or pending (a fade-out playing, one OnLoadSceneCompleted
// handler per request). Requests made while one is pending join it: the last scene name wins and the
// screen uncovers once.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

namespace LumoraInteractive::Forgeline {

class FadeSystem : public engine::Component {
 public:
  using onSceneLoaded = engine::Event<>;

  static constexpr const char* kFaderLandscape = "LumoraInteractive/FadeSystem/Fader (Landscape)";
  static constexpr const char* kFaderPortrait = "LumoraInteractive/FadeSystem/Fader (Portrait)";

  // The live fade system, or null before the session manager has made one.
  [[nodiscard]] static FadeSystem* Instance();

  engine::Ref<engine::Animator> fadeAnim;  // the fader's animator
  std::optional<std::string> SceneName;    // the scene to load when the current fade-out ends
  onSceneLoaded OnSceneLoaded;             // handlers to run when a fade-out ends

  void Awake() override;
  void OnDestroy() override;

  // Starts a transition and returns at once; the scene changes when the fade-out ends. No name:
  // fade out and back in, keeping the scene.
  void LoadScene(std::optional<std::string> sceneName);
  // The fade-only request spelled with a null name, as callers from other code bases write it.
  void LoadScene(std::nullptr_t) { LoadScene(std::optional<std::string>()); }
  // The handler LoadScene adds: loads the scene (if one is named) and starts the fade-in.
  void OnLoadSceneCompleted();
  // Creates the fader for the game's orientation under this object; once, at creation.
  void InitializeFade();
};

// Makes the two fader resources known to the resource loader (idempotent).
void RegisterFaders();

}  // namespace LumoraInteractive::Forgeline
