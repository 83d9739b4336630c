/*
 * Copies the seat's world position to the driver and leaves the rotation alone; without a drive
 * component or a seat nothing moves.
 */
#include "gameplay/car_set_animation_fix.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "platform/vehicle_kit/vehicle_driver.h"

void CarSetAnimationFix::FixSetPos() {
  const auto* driver = GetComponent<platform::vehicle_kit::VehicleDriver>();
  const engine::Transform* seat = driver != nullptr ? driver->seatPoint.get() : nullptr;
  if (seat != nullptr) transform()->SetPosition(seat->position());
}
