#pragma once
// The gameplay HUD built in code, as the gameplay scene holds it: the object "Manager" with the
// UiManager, its control panels and prompts under one canvas, the camera rigs of the three modes
// and the minimap. Every button object carries the name of the operation its click calls
// ("PunchBtn", "KickBtn", "SetShootingControls", "HookUI", "raceFinishedBtn", "Interact") or, for the
// package handlers bound at hand-over, the field it fills ("FlyActiveBtn", "FlyDisableBtn",
// "AimBtn"). The on-screen controls for held inputs (platform/controls/touch_controls.h) are named
// after what they hold: the stick "MoveStick" on the left, "Jump", "Brake", "Climb" and "Descend".
// The mode panels span the canvas and draw nothing; their buttons sit in the right third.
//
//   Manager                        UiManager, HudKeyBindings
//     HUD (canvas)
//       HealthBar                  the hero's bar (a filled image)
//       MoveStick                  VirtualJoystick (Ring, Knob), bottom left
//       ActionControlsPanel        PunchBtn, KickBtn, Jump, AimBtn, SetShootingControls, HookUI
//         ShootingControls         (hidden) its fire hint
//       DriverControlsPanel        (hidden) Interact, Brake
//       NotFlyBtns                 FlyActiveBtn
//       FlyControls                (hidden) FlyDisableBtn, Climb, Descend
//       HookUi                     (hidden)
//       GetVehiclePanel, GetSuperHeroPanel, RaceFinishedPanel   (hidden) prompts and the result
//       MiniMapPanel/Map           MiniMapView of the MiniMap below, top right
//     ActionCameraObject           ActionCamera, Camera
//     FlyAndCarCamera              FollowCamera, OrbitCamera (disabled), Camera; also the DriveCamera rig
//     MiniMap                      MiniMap
//
// A race-trigger root, the traffic controller and the vehicle manager are the scene's and may be
// handed in.

#include <string_view>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "gameplay/ui_manager.h"

namespace gameplay_prefabs {

struct Hud {
  engine::Ref<UiManager> manager;
  engine::Ref<engine::GameObject> root;    // "Manager"
  engine::Ref<engine::GameObject> canvas;  // "HUD"
  engine::Ref<engine::Image> healthBar;

  // An object below the canvas by path ("ActionControlsPanel/PunchBtn"); null when absent.
  [[nodiscard]] engine::GameObject* Object(std::string_view path) const;
  // Clicks the button at `path` as a player would; false when there is no such button.
  bool Press(std::string_view path) const;
};

Hud BuildHud();

}  // namespace gameplay_prefabs
