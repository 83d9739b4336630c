#pragma once
// FGL_SplashScreen: the controller of the "SplashScreen" scene, the first scene the game opens. Its
// use of the session manager starts the framework (the session object with the fade system and the
// mediator, then the save file); it plays the splash sound and, after WaitTime seconds of real time,
// hands over to NextScene through the fade system, recording SplashScreen as the session's start
// scene. The wait is real time so that a time scale of 0 left over from anywhere cannot hold the
// game on its splash. One transition request per scene load.

#include "engine/component.h"
#include "engine/routine.h"
#include "framework/framework_enums.h"

namespace LumoraInteractive::Forgeline {

class FGL_SplashScreen : public engine::Component {
 public:
  Scenes NextScene = Scenes::SplashScreen;  // the scene's data names the real one
  float WaitTime = 3.0f;                    // seconds of real time on screen

  void Start() override;

  // Game-initialised handler: starts the wait, once per scene.
  void InitializeController();
  // Waits WaitTime seconds of real time, then LoadNextScene.
  engine::Routine StartGame();
  void LoadNextScene();
};

}  // namespace LumoraInteractive::Forgeline
