#pragma once
// FadeSystem: the one persistent component through which every change of scene goes. A request fades
// the screen out, loads the scene once the fader reports the screen covered, and fades back in.
//
// Creation rule: the first fade system wins and persists across scene loads; a later one (a scene
// that carries its own) destroys its object at creation and Instance keeps the first.

#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

namespace LumoraInteractive::Forgeline {

class FadeSystem : public engine::Component {
 public:
  using onSceneLoaded = engine::Event<>;

  // The live fade system, or null before the session manager has made one.
  [[nodiscard]] static FadeSystem* Instance();

  std::optional<std::string> SceneName;  // the scene to load when the current fade-out ends
  onSceneLoaded OnSceneLoaded;           // handlers to run when a fade-out ends

  void Awake() override;
  void OnDestroy() override;

  // The fader, its animation and LoadScene come with the scene-transition work; this class is their
  // home and already keeps the one live fade system across scene loads.
};

}  // namespace LumoraInteractive::Forgeline
