#pragma once
// The components that sit on the fader (see fade_system.h).
//
// FadeEvents receives the fader's animation event at the end of the fade-out and passes it to the fade
// system. FaderScreen shows what the fade clips animate: their "alpha" becomes the fader's group
// alpha after the animator has advanced each frame, and the fader catches touches exactly while it
// covers any part of the screen, so no button of a scene that is being left can be pressed.

#include "engine/component.h"

namespace LumoraInteractive::Forgeline {

class FadeEvents : public engine::Component {
 public:
  void Awake() override;
  // Raises the fade system's OnSceneLoaded when a request is pending; otherwise nothing.
  void OnFadeCompleted();
};

class FaderScreen : public engine::Component {
 public:
  void Awake() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
};

}  // namespace LumoraInteractive::Forgeline
