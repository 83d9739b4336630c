/*
 * Each frame the control state is turned into calls on the sibling character and shooter, using
 * one heading for movement, facing and shots. That heading is the camera's yaw, or the body's own
 * when no camera is found. The aiming flag toggled by the handler persists between frames and
 * gates both facing and firing.
 */
#include "platform/action_controller/action_input.h"

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "platform/action_controller/action_camera.h"
#include "platform/action_controller/action_character.h"
#include "platform/action_controller/action_combat.h"
#include "platform/controls/character_motor.h"

namespace platform::action_controller {

void ActionInput::AimHandler() {
  aiming_ = !aiming_;
  if (engine::Animator* anim = GetComponent<engine::Animator>()) anim->SetBool("ShootingMode", aiming_);
}

void ActionInput::Update() {
  if (!cameraRig) cameraRig = engine::FindObjectOfType<ActionCamera>();
  const ControlState& input = ControlInput::State();
  float heading = motor::YawOf(transform()->forward());
  if (const ActionCamera* cam = cameraRig.get()) heading = cam->yaw();

  if (ActionCharacter* character = GetComponent<ActionCharacter>(); character && character->isActiveAndEnabled()) {
    character->SetMoveInput(motor::FromHeading(input.move, heading), input.run);
    if (aiming_) character->FaceHeading(heading);
    if (jump_.Pressed(input.jump)) character->Jump();
  }
  if (ShooterManager* shooter = GetComponent<ShooterManager>(); shooter && shooter->isActiveAndEnabled()) {
    // Fire is read as held, not as an edge, so Shoot is called each frame while aiming.
    if (aiming_ && input.fire) shooter->Shoot(motor::FromHeading(glm::vec2(0.0f, 1.0f), heading));
  }
}

void ActionInput::OnDisable() {
  // Update stops with this component, so the last movement input is zeroed here.
  if (ActionCharacter* character = GetComponent<ActionCharacter>()) character->SetMoveInput(glm::vec3(0.0f), false);
}

}  // namespace platform::action_controller
