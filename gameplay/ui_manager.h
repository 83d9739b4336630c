#pragma once
// UiManager: the gameplay HUD controller and the switch between the hero's three ways of moving.
// One per gameplay scene, on the object named "Manager", by which other gameplay code finds it. The
// level controller hands it the hero once the hero is placed (SettingReferences).
//
// The hero carries the components of all three movement packages at once; a mode is one set of them
// switched on and the others off, with its animation controller, camera and control panel:
//   on foot   EnableActionController   the action controller's eight components and its camera
//   driving   DisableActionController  the third-person character, its user control, the drive
//                                      component, the follow camera
//   flying    Fly                      the flight component, the behaviour base, the movement
//                                      behaviour, the orbit camera; mass 80, continuous collisions
// NotFly lands the hero (mass 1, discrete collisions) and goes back on foot. The vehicle kit calls
// DisableActionController when the hero gets into a car and EnableActionController when the hero
// gets out; the fly buttons reach Fly through the flight component's button handler, and the fly
// movement's ground test calls NotFly.
//
// Punch and kick presses share one press counter and one 0.2 s window of game time: two presses in
// the window are a combo, one a plain hit, three or more nothing. Each hit puts the hero in the
// fighting stance ("FightMood") until FightModeOffTimer seconds after the last one, unless the level
// is lost by then.

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "framework/level_controller.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Rigidbody;
class Text;
}  // namespace engine

namespace platform::action_controller {
class ActionCamera;
class ActionCharacter;
class ActionInput;
class CollectControl;
class GenericAction;
class HeadTrack;
class MeleeManager;
class Ragdoll;
class ShooterManager;
}  // namespace platform::action_controller
namespace platform::third_person {
class ThirdPersonCharacter;
class ThirdPersonUserControl;
}  // namespace platform::third_person
namespace platform::vehicle_kit {
class FollowCamera;
class TrafficController;
class VehicleDriver;
}  // namespace platform::vehicle_kit
namespace platform::flight {
class FlightController;
class FlyBehaviourBase;
class FlyMovement;
class OrbitCamera;
}  // namespace platform::flight
namespace platform::minimap {
class MiniMap;
}

class UiManager : public engine::Component, public LumoraInteractive::Forgeline::IPlayerHud {
 public:
  // Shared by the scene's gameplay code.
  static bool GameIsOver;       // the level is lost; cleared when the HUD starts
  static bool playerIsHitting;  // a punch or kick waits for the combat code to land it
  static bool hitIsCombo;       // that hit is a combo

  // --- set in the editor, or looked up on the hero (marked) ---
  engine::Ref<engine::GameObject> RaceFinishedPanel;
  engine::Ref<engine::Text> RacePositionText;
  engine::Ref<engine::Rigidbody> playerRigidbody;  // looked up
  engine::Ref<engine::Animator> Anim;              // looked up
  engine::Ref<engine::GameObject> NotFlyBtns;
  engine::Ref<engine::GameObject> GetVehiclePanel;
  engine::Ref<engine::GameObject> GetSuperHeroPanel;
  engine::Ref<engine::Text> RaceEarnCoins;
  engine::Ref<engine::GameObject> RaceTriggerManager;
  engine::Ref<engine::Button> FlyActiveBtn, FlyDisableBtn;
  engine::Ref<engine::Button> AimBtn;
  float FightModeOffTimer = 7.0f;  // s after the last hit
  engine::Ref<platform::vehicle_kit::TrafficController> aiController;
  engine::Ref<platform::action_controller::ActionCharacter> actionCharacter;    // looked up
  engine::Ref<platform::action_controller::ActionInput> actionInput;            // looked up
  engine::Ref<platform::action_controller::GenericAction> actionGenericAction;  // looked up
  engine::Ref<platform::action_controller::MeleeManager> actionMelee;           // looked up
  engine::Ref<platform::action_controller::ActionCamera> actionCamera;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::GameObject> ActionCameraObject;
  engine::Ref<engine::GameObject> ActionControlsPanel;
  engine::Ref<engine::GameObject> ShootingControls;
  engine::Ref<platform::action_controller::ShooterManager> actionShooter;         // looked up
  engine::Ref<platform::action_controller::HeadTrack> actionHeadTrack;            // looked up
  engine::Ref<platform::action_controller::CollectControl> actionCollectControl;  // looked up
  engine::Ref<platform::action_controller::Ragdoll> actionRagdoll;                // looked up
  engine::Ref<engine::GameObject> DriveCamera;
  engine::Ref<platform::third_person::ThirdPersonCharacter> charScript;        // looked up
  engine::Ref<platform::third_person::ThirdPersonUserControl> charController;  // looked up
  engine::Ref<platform::vehicle_kit::VehicleDriver> vehicleDriver;             // looked up
  engine::Ref<platform::vehicle_kit::FollowCamera> NormalCamera;
  engine::Ref<engine::GameObject> DriverControlsPanel;
  engine::Ref<platform::flight::FlightController> FlyScirpt;   // looked up
  engine::Ref<platform::flight::FlyBehaviourBase> flyBase;     // looked up
  engine::Ref<platform::flight::FlyMovement> flyMove;          // looked up
  engine::Ref<platform::flight::FlightController> flyControl;  // looked up: the fly buttons' handler
  engine::Ref<platform::flight::OrbitCamera> FlyCamera;
  engine::Ref<engine::GameObject> FlyControls;
  engine::Ref<engine::GameObject> FlyAndCarCamera;
  engine::Ref<platform::minimap::MiniMap> map;
  engine::Ref<engine::GameObject> HookUi;
  std::int32_t clickedCounter = 0;  // punch or kick presses in the current window

  void Start() override;

  // Takes over `hero`: looks up its components, wires the buttons and cameras to it.
  void SettingReferences(engine::GameObject* hero) override;

  void EnableActionController();   // on foot
  void DisableActionController();  // driving
  void Fly();
  void NotFly();

  void PunchBtn();
  void KickBtn();
  void Punch();
  void PunchCombo();
  void Kick();
  void KickCombo();
  void turnOffFightMode();

  void RaceFinished(int position, int coins);
  void raceFinishedBtn();
  void TaskComplete();
  void GameLoose(int index);
  void GetCarPanel();
  void GetSuperHero();
  void RaceTriggerOff();
  void SetShootingControls();
  void HookUI();

  // The vehicle kit's report that the hero got into a car: recorded for the races, then driving.
  void OnVehicleEntered(engine::GameObject* vehicle, engine::GameObject* colliderObject);

 private:
  enum class HitKind : int { Punch = 0, Kick = 1 };
  engine::Routine HitWindow(HitKind kind);
  void PressHit(HitKind kind);
  void Hit(const char* trigger, bool combo);
  void SetActionController(bool on);
  void SetDriving(bool on);
  void SetFlight(bool on);
  void SetAnimatorController(const char* path);
  void ReleaseHero();
};
