/*
 * Moves hero and HUD between three modes (on foot, driving, flying), turns punch and kick presses
 * into animator triggers, and books race results. SettingReferences comes first: it collects
 * handles to the hero's components and connects buttons and events, which then call the mode
 * methods. A mode method is a run of group switches (SetActionController, SetDriving, SetFlight)
 * plus panels, cameras and an animator controller; some build on another mode, so a later call
 * overrides an earlier one and the order matters. Handles are tested before use, so a missing
 * component or panel just skips its step.
 */
#include "gameplay/ui_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/process_wide.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/save_system.h"
#include "gameplay/race.h"
#include "platform/action_controller/action_camera.h"
#include "platform/action_controller/action_character.h"
#include "platform/action_controller/action_combat.h"
#include "platform/action_controller/action_extras.h"
#include "platform/action_controller/action_input.h"
#include "platform/flight/flight.h"
#include "platform/minimap/minimap.h"
#include "platform/third_person/third_person_character.h"
#include "platform/vehicle_kit/follow_camera.h"
#include "platform/vehicle_kit/traffic.h"
#include "platform/vehicle_kit/vehicle_driver.h"

using LumoraInteractive::Forgeline::FGL_SaveSystem;
using LumoraInteractive::Forgeline::GameManager;
using LumoraInteractive::Forgeline::SaveData;

// Static, so these flags are shared by every UiManager and outlive any one of them; the hook below
// clears all three.
bool UiManager::GameIsOver = false;
bool UiManager::playerIsHitting = false;
bool UiManager::hitIsCombo = false;

namespace {

constexpr float kDoublePressWindow = 0.2f;  // s of game time

void RegisterStaticsReset() {
  static const engine::ResetHook hook("gameplay.UiManager", [] {
    UiManager::GameIsOver = false;
    UiManager::playerIsHitting = false;
    UiManager::hitIsCombo = false;
  });
}

template <class T>
void Switch(const engine::Ref<T>& component, bool on) {
  // An empty handle is skipped, which lets the mode methods list components a given hero may lack.
  if (T* c = component.get()) c->SetEnabled(on);
}

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* go = object.get()) go->SetActive(on);
}

template <class T>
engine::Ref<T> Take(engine::GameObject* hero) {
  // The hero must not be null here; SettingReferences checks that first. A missing component
  // leaves the handle empty.
  return engine::Ref<T>(hero->GetComponent<T>());
}

}  // namespace

void UiManager::Start() {
  RegisterStaticsReset();
  GameIsOver = false;
}

// ---------------------------------------------------------------------------------------------------
// Taking over the hero

void UiManager::ReleaseHero() {
  // A hero handed over before this one keeps no button or report wired to this HUD.
  if (platform::flight::FlightController* old = flyControl.get()) {
    // Removal names the same object and method that SettingReferences added; the two have to be
    // changed together.
    if (engine::Button* b = FlyDisableBtn.get())
      b->onClick.RemoveListener(old, &platform::flight::FlightController::FlyButtonHandler);
    if (engine::Button* b = FlyActiveBtn.get())
      b->onClick.RemoveListener(old, &platform::flight::FlightController::FlyButtonHandler);
    old->onFly.Unsubscribe(this, &UiManager::Fly);
  }
  if (platform::action_controller::ActionInput* old = actionInput.get()) {
    if (engine::Button* b = AimBtn.get())
      b->onClick.RemoveListener(old, &platform::action_controller::ActionInput::AimHandler);
  }
  // Without this a former hero touching down would still call NotFly and switch the mode of the
  // present one.
  if (platform::flight::FlyMovement* old = flyMove.get()) old->onGrounded.Unsubscribe(this, &UiManager::NotFly);
  if (platform::vehicle_kit::VehicleDriver* old = vehicleDriver.get()) {
    old->onEnteredVehicle.Unsubscribe(this, &UiManager::OnVehicleEntered);
    old->onExitedVehicle.Unsubscribe(this, &UiManager::EnableActionController);
  }
}

void UiManager::SettingReferences(engine::GameObject* hero) {
  // Start calls this as well; whichever runs first registers the hook, and the other call does
  // nothing.
  RegisterStaticsReset();
  // Returns before ReleaseHero, so a rejected hand-over leaves the present hero connected.
  if (hero == nullptr || !hero->IsAlive()) {
    engine::Log::Warning("UiManager: no hero to take over");
    return;
  }
  // Has to run before the handles are overwritten, as it finds the old hero through them. It also
  // keeps a second hand-over of the same hero from connecting everything twice.
  ReleaseHero();
  using namespace platform;

  // 1. The hero's components.
  playerRigidbody = Take<engine::Rigidbody>(hero);
  Anim = Take<engine::Animator>(hero);
  actionCharacter = Take<action_controller::ActionCharacter>(hero);
  actionInput = Take<action_controller::ActionInput>(hero);
  actionGenericAction = Take<action_controller::GenericAction>(hero);
  actionMelee = Take<action_controller::MeleeManager>(hero);
  actionShooter = Take<action_controller::ShooterManager>(hero);
  actionHeadTrack = Take<action_controller::HeadTrack>(hero);
  actionCollectControl = Take<action_controller::CollectControl>(hero);
  actionRagdoll = Take<action_controller::Ragdoll>(hero);
  charScript = Take<third_person::ThirdPersonCharacter>(hero);
  charController = Take<third_person::ThirdPersonUserControl>(hero);
  vehicleDriver = Take<vehicle_kit::VehicleDriver>(hero);
  // FlyScirpt and flyControl refer to the same FlightController: SetFlight and NotFly switch it
  // through the first, the button and event wiring uses the second.
  FlyScirpt = Take<flight::FlightController>(hero);
  flyBase = Take<flight::FlyBehaviourBase>(hero);
  flyControl = Take<flight::FlightController>(hero);

  // 2. Both fly buttons go to the flight component's handler, which asks for Fly.
  if (flight::FlightController* fly = flyControl.get()) {
    if (engine::Button* b = FlyDisableBtn.get())
      b->onClick.AddListener(fly, &flight::FlightController::FlyButtonHandler);
    if (engine::Button* b = FlyActiveBtn.get())
      b->onClick.AddListener(fly, &flight::FlightController::FlyButtonHandler);
    fly->onFly.Subscribe(this, &UiManager::Fly);
  }

  // 3. The movement behaviour lands the hero; the aim button goes to the action input.
  flyMove = Take<flight::FlyMovement>(hero);
  // Touching down is what ends flight: the event calls NotFly, which finishes in on-foot mode.
  if (flight::FlyMovement* move = flyMove.get()) move->onGrounded.Subscribe(this, &UiManager::NotFly);
  if (action_controller::ActionInput* input = actionInput.get()) {
    if (engine::Button* b = AimBtn.get()) b->onClick.AddListener(input, &action_controller::ActionInput::AimHandler);
    input->cameraRig = actionCamera;
  }

  // 4. Cameras, map and traffic follow this hero.
  if (engine::GameObject* rig = FlyAndCarCamera.get()) {
    // Both cameras sit on one rig and get the hero now, whichever of them is enabled, so a later
    // mode switch needs no new target.
    if (auto* follow = rig->GetComponent<vehicle_kit::FollowCamera>()) follow->target = hero->transform();
    if (auto* orbit = rig->GetComponent<flight::OrbitCamera>()) orbit->player = hero->transform();
  }
  if (action_controller::ActionCamera* cam = actionCamera.get()) cam->target = hero->transform();
  if (minimap::MiniMap* m = map.get()) m->SetTarget(hero);
  if (vehicle_kit::TrafficController* ai = aiController.get()) ai->player = hero->transform();

  // The vehicle kit's reports of getting in and out.
  if (vehicle_kit::VehicleDriver* driver = vehicleDriver.get()) {
    driver->onEnteredVehicle.Subscribe(this, &UiManager::OnVehicleEntered);
    driver->onExitedVehicle.Subscribe(this, &UiManager::EnableActionController);
  }
}

void UiManager::OnVehicleEntered(engine::GameObject* vehicle, engine::GameObject* colliderObject) {
  // Recorded on entering so that Race can put this very car on the grid, not just the object that
  // touched the zone.
  Race::PlayerVehical = vehicle;
  Race::ColiderObj = colliderObject;
  DisableActionController();
}

// ---------------------------------------------------------------------------------------------------
// Modes

void UiManager::SetActionController(bool on) {
  Switch(actionCharacter, on);
  Switch(actionInput, on);
  Switch(actionGenericAction, on);
  Switch(actionMelee, on);
  Switch(actionShooter, on);
  Switch(actionHeadTrack, on);
  Switch(actionCollectControl, on);
  Switch(actionRagdoll, on);
  // The camera belongs to the HUD, not the hero, but goes on and off with the on-foot controls.
  Switch(actionCamera, on);
}

void UiManager::SetDriving(bool on) {
  Switch(charScript, on);
  Switch(charController, on);
  // The driver component is switched with the third-person pair, so it is enabled while driving
  // and disabled on foot and in flight.
  Switch(vehicleDriver, on);
}

void UiManager::SetFlight(bool on) {
  Switch(FlyScirpt, on);
  Switch(flyBase, on);
  Switch(flyMove, on);
  Switch(FlyCamera, on);
}

void UiManager::SetAnimatorController(const char* path) {
  if (engine::Animator* anim = Anim.get()) anim->SetController(path);
}

// On-foot mode. Runs when the vehicle kit reports an exit and as the last step of NotFly; it
// leaves the fly buttons alone, which NotFly has already set back by then.
void UiManager::EnableActionController() {
  Show(DriverControlsPanel, false);
  Show(ActionControlsPanel, true);
  SetActionController(true);
  SetDriving(false);
  SetFlight(false);
  SetAnimatorController("_Animator/ActionShooterMeleev2");
  Show(ActionCameraObject, true);
  Show(DriveCamera, false);
}

// Driving mode, and also the base from which Fly starts.
void UiManager::DisableActionController() {
  Show(DriverControlsPanel, true);
  Show(ActionControlsPanel, false);
  SetActionController(false);
  SetDriving(true);
  SetFlight(false);
  SetAnimatorController("_Animator/ThirdPersonAnimatorController");
  Show(ActionCameraObject, false);
  Show(DriveCamera, true);
}

void UiManager::Fly() {
  // Used for what flight shares with driving: action controls and their camera off, DriveCamera
  // on. The lines below then replace the driving parts, so this call has to stay first.
  DisableActionController();
  // Flight is allowed before the flight components are enabled, so they do not start up while it
  // is still forbidden.
  platform::flight::FlightController::SetAllowFly(true);
  SetFlight(true);
  SetDriving(false);
  SetAnimatorController("_Animator/CharacterController");
  // NormalCamera gives way to FlyCamera, which SetFlight(true) has just enabled; NotFly swaps them
  // back.
  Switch(NormalCamera, false);
  if (engine::Rigidbody* body = playerRigidbody.get()) {
    body->mass = 80.0f;
    // Continuous detection keeps a fast flying body from passing through thin colliders between
    // two physics steps.
    body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
  }
  // Driving controls make no sense in the air; the set-up above showed them.
  Show(DriverControlsPanel, false);
  Show(NotFlyBtns, false);
  Show(FlyControls, true);
}

void UiManager::NotFly() {
  Show(FlyControls, false);
  Switch(flyMove, false);
  Switch(FlyScirpt, false);
  platform::flight::FlightController::SetAllowFly(false);
  Switch(flyBase, false);
  // Only a step on the way: EnableActionController at the end turns driving off again and sets the
  // on-foot animator.
  SetDriving(true);
  SetAnimatorController("_Animator/ThirdPersonAnimatorController");
  Switch(NormalCamera, true);
  Switch(FlyCamera, false);
  Switch(flyMove, false);
  Show(NotFlyBtns, true);
  if (engine::Rigidbody* body = playerRigidbody.get()) {
    // Fixed values for the ground, not the ones the body had before Fly; a hero with another mass
    // has to be set here.
    body->mass = 1.0f;
    body->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
  }
  // Last, so that on-foot mode has the final say over the components, panels and cameras touched
  // above.
  EnableActionController();
}

// ---------------------------------------------------------------------------------------------------
// Hits

void UiManager::PunchBtn() { PressHit(HitKind::Punch); }
void UiManager::KickBtn() { PressHit(HitKind::Kick); }

// Only the press that finds the counter at 0 opens a window; later ones just raise the count. The
// first press therefore decides the kind: a punch followed by a kick within 0.2 s becomes
// PunchCombo.
void UiManager::PressHit(HitKind kind) {
  const std::int32_t before = clickedCounter;
  // Stops at the maximum, because overflowing a signed integer is undefined.
  if (clickedCounter < std::numeric_limits<std::int32_t>::max()) ++clickedCounter;
  if (before == 0) StartCoroutine(HitWindow(kind));
}

engine::Routine UiManager::HitWindow(HitKind kind) {
  // The choice has to wait for a possible second press, so even a single punch starts 0.2 s after
  // its click.
  co_await engine::WaitForSeconds(kDoublePressWindow);
  if (clickedCounter == 2) {
    if (kind == HitKind::Punch) {
      PunchCombo();
    } else {
      KickCombo();
    }
  } else if (clickedCounter == 1) {
    if (kind == HitKind::Punch) {
      Punch();
    } else {
      Kick();
    }
  }
  // Back to 0 only after the hit is chosen, which lets the next press open a new window. Counts
  // other than 1 and 2 trigger nothing.
  clickedCounter = 0;
}

void UiManager::Hit(const char* trigger, bool combo) {
  playerIsHitting = true;
  if (combo) hitIsCombo = true;
  if (engine::Animator* anim = Anim.get()) {
    anim->SetBool("FightMood", true);
    anim->SetTrigger(trigger);
  }
  // Drops the switch-off still pending from an earlier hit, so fight mood lasts until
  // FightModeOffTimer has passed since the latest one.
  CancelInvoke();
  Invoke(&UiManager::turnOffFightMode, FightModeOffTimer);
}

void UiManager::Punch() { Hit("Punch", false); }
void UiManager::PunchCombo() { Hit("PunchCombo", true); }
void UiManager::Kick() { Hit("Kick", false); }
void UiManager::KickCombo() { Hit("KickCombo", true); }

void UiManager::turnOffFightMode() {
  // Once the game is over the animator keeps the mood it has.
  if (GameIsOver) return;
  if (engine::Animator* anim = Anim.get()) anim->SetBool("FightMood", false);
}

// ---------------------------------------------------------------------------------------------------
// HUD actions

void UiManager::RaceFinished(int position, int coins) {
  if (engine::Text* t = RacePositionText.get()) t->text = std::to_string(position);
  if (engine::Text* t = RaceEarnCoins.get()) t->text = std::to_string(coins);
  // Loads only when no progress is held yet; an instance already in memory is used as it stands.
  if (!SaveData::Instance) FGL_SaveSystem::LoadProgress();
  // If loading yields nothing, no coins are booked, but the result panel still appears.
  if (SaveData* save = SaveData::Instance.get()) {
    // A balance at the edge of the type stays there instead of wrapping round to a debt.
    const std::int64_t sum = static_cast<std::int64_t>(save->Coins) + coins;
    // The sum is made in 64 bits and then clamped: 2147483600 coins plus 150 would be 2147483750
    // and is stored as 2147483647.
    save->Coins = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                     std::numeric_limits<std::int32_t>::max()));
    // Saved before the panel appears, so the prize is already stored when its button leaves the
    // scene.
    FGL_SaveSystem::SaveProgress();
  }
  Show(RaceFinishedPanel, true);
}

void UiManager::raceFinishedBtn() { engine::SceneManager::LoadScene("LoadingScreen"); }

void UiManager::TaskComplete() { GameManager::Instance().ObjectiveComplete(); }

void UiManager::GameLoose(int index) {
  // The first loss counts and later calls are dropped until Start clears the flag. It is raised
  // before the call to GameManager, so a loss reported from within that call is dropped too.
  if (GameIsOver) return;
  GameIsOver = true;
  GameManager::Instance().GameLoose(index);
}

void UiManager::GetCarPanel() { Show(GetVehiclePanel, true); }
void UiManager::GetSuperHero() { Show(GetSuperHeroPanel, true); }
// A Race below this root that is still counting down is called off by its own OnDisable, which
// also frees the car.
void UiManager::RaceTriggerOff() { Show(RaceTriggerManager, false); }

void UiManager::SetShootingControls() {
  // Toggles by what is in effect, not by the object's own flag: under a hidden parent it reads as
  // off, so the call sets it active.
  if (engine::GameObject* go = ShootingControls.get()) go->SetActive(!go->activeInHierarchy());
}

void UiManager::HookUI() {
  if (engine::GameObject* go = HookUi.get()) go->SetActive(!go->activeInHierarchy());
}
