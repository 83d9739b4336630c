/*
 * Flies a physics body from the shared control state and lets an orbiting camera set its heading.
 * FlightController decides whether the character is flying, FlyMovement turns input into velocity
 * each fixed step and reports touchdown, and OrbitCamera turns look input into the yaw that
 * Heading hands back to the movement. The button either starts a drop or raises onFly; it enables
 * no component itself.
 */
#include "platform/flight/flight.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/process_wide.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "platform/controls/camera_rig.h"
#include "platform/controls/character_motor.h"
#include "platform/controls/control_input.h"

namespace platform::flight {
namespace {

bool& AllowFlySwitch() {
  static engine::ProcessWide<bool> allow("platform.flight.AllowFly");
  return *allow;
}

}  // namespace

bool FlightController::AllowFly() { return AllowFlySwitch(); }

void FlightController::SetAllowFly(bool allow) { AllowFlySwitch() = allow; }

void FlightController::FlyButtonHandler() {
  if (isFlying()) {
    // Dropping makes isFlying false while the component stays enabled, so FlyMovement's next step
    // restores gravity and goes on watching for the ground.
    dropping_ = true;
    return;
  }
  dropping_ = false;
  onFly.Invoke();
}

bool FlightController::isFlying() const { return isActiveAndEnabled() && AllowFly() && !dropping_; }

void FlightController::OnEnable() { dropping_ = false; }
void FlightController::OnDisable() { dropping_ = false; }

float FlyBehaviourBase::Heading() {
  // The camera found is kept for later calls; with none in the scene, the character's own facing
  // serves as the heading.
  if (!cameraRig) cameraRig = engine::FindObjectOfType<OrbitCamera>();
  if (const OrbitCamera* cam = cameraRig.get()) return cam->yaw();
  return motor::YawOf(transform()->forward());
}

bool FlyBehaviourBase::IsGrounded(float reach) const { return motor::Grounded(*transform(), reach); }

void FlyMovement::OnEnable() {
  // Each enabling arms the lift-off timer and allows one new touchdown event.
  liftOff_ = liftOffTime;
  landed_ = false;
}

void FlyMovement::OnDisable() {
  if (auto* body = GetComponent<engine::Rigidbody>()) body->useGravity = true;
}

void FlyMovement::FixedUpdate() {
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  FlightController* flight = GetComponent<FlightController>();
  FlyBehaviourBase* base = GetComponent<FlyBehaviourBase>();
  if (body == nullptr || body->isKinematic || base == nullptr || !FlightController::AllowFly()) return;
  const float dt = engine::Time::fixedDeltaTime;
  const ControlState& input = ControlInput::State();
  const bool flying = flight != nullptr && flight->isFlying();
  body->useGravity = !flying;

  if (flying) {
    const float heading = base->Heading();
    float climb = input.jump ? climbSpeed : (input.descend ? -climbSpeed : 0.0f);
    // Lift-off climbs at `climbSpeed` or more even while descend is held, and the acceleration
    // limit below is four times higher so the body leaves the ground quickly.
    if (liftOff_ > 0.0f) climb = std::max(climb, climbSpeed);
    const glm::vec3 wanted =
        motor::FromHeading(input.move, heading) * (input.run ? boostSpeed : flySpeed) + glm::vec3(0.0f, climb, 0.0f);
    body->SetVelocity(motor::Approach(body->velocity(), wanted, acceleration * dt * (liftOff_ > 0.0f ? 4.0f : 1.0f)));
    const glm::vec3 flat(wanted.x, 0.0f, wanted.z);
    // Near zero the direction gives no usable heading, so a hovering body keeps its facing.
    if (glm::length(flat) > 0.1f) motor::TurnBody(*body, motor::YawOf(flat), turnSpeed, dt);
    if (engine::Animator* anim = GetComponent<engine::Animator>()) anim->SetFloat("Speed", glm::length(flat));
  }
  liftOff_ = std::max(0.0f, liftOff_ - dt);

  // Touching down: sinking (or dropping) onto the ground once the lift-off is over.
  const bool climbing = flying && input.jump;
  // Waiting out the lift-off keeps the ground just left from counting as a landing. `landed_` is
  // set before the event, so resting on the ground does not raise it again every step.
  if (!landed_ && liftOff_ <= 0.0f && !climbing && body->velocity().y <= 0.1f && base->IsGrounded()) {
    landed_ = true;
    onGrounded.Invoke();
  }
}

void OrbitCamera::LateUpdate() {
  const engine::Transform* p = player.get();
  if (p == nullptr) return;
  const ControlState& input = ControlInput::State();
  yaw_ += input.look.x;
  // Subtracted because a positive pitch raises the camera in Orbit, so looking up has to lower it.
  // The limits keep it away from straight above or below.
  pitch_ = std::clamp(pitch_ - input.look.y, -60.0f, 70.0f);
  if (!std::isfinite(yaw_)) yaw_ = 0.0f;
  // std::clamp lets NaN through, so it has to be caught separately.
  if (!std::isfinite(pitch_)) pitch_ = 10.0f;
  rig::Orbit(*transform(), p->position() + glm::vec3(0.0f, height, 0.0f), yaw_, pitch_, distance,
             placed_ ? followLag : 0.0f, engine::Time::deltaTime);
  // The first placement uses lag 0 and snaps; later frames follow smoothly.
  placed_ = true;
}

}  // namespace platform::flight
