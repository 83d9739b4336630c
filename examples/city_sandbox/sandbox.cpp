/*
 * Puts the playable sandbox together and, if asked, logs how moving through it feels. Build makes
 * the parts in the order they depend on each other and returns handles to them. FeelLog then runs
 * after the frame's updates, finds out what the player is moving as and writes one line per
 * interval.
 */
#include "examples/city_sandbox/sandbox.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/scenes/city_layout.h"
#include "gameplay/prefabs/character_prefabs.h"
#include "platform/vehicle_kit/car.h"
#include "platform/vehicle_kit/vehicle_manager.h"

namespace city_sandbox {

// The order matters: the HUD manager needs the city's traffic, the hero needs the HUD's health
// bar, and only then can the manager be given the hero.
Sandbox Build(const SandboxOptions& options) {
  Sandbox s;
  game::CityWorldOptions city;
  city.trafficCars = options.trafficCars;
  city.parkedCars = options.parkedCars;
  s.world = game::BuildCityWorld(city);
  s.hud = gameplay_prefabs::BuildHud();
  s.hud.manager->aiController = s.world.traffic;
  gameplay_prefabs::HeroOptions hero;
  hero.position = game::city::StartPoint();
  hero.healthBar = s.hud.healthBar;
  s.hero = gameplay_prefabs::BuildHero(hero);
  s.hud.manager->SettingReferences(s.hero.get());
  if (options.feelLog) s.hud.root->AddComponent<FeelLog>()->hero = s.hero;
  return s;
}

void FeelLog::LateUpdate() {
  // next_ starts at zero, so the first frame logs. The next time counts from now, so a slow frame
  // causes no burst of lines: after one at 1.02 s the next comes at 1.52 s or later.
  if (engine::Time::time < next_) return;
  next_ = engine::Time::time + interval;
  engine::GameObject* h = hero.get();
  if (h == nullptr) return;
  const auto* vehicles = platform::vehicle_kit::VehicleManager::Instance();
  const platform::vehicle_kit::Car* car = vehicles != nullptr ? vehicles->CurrentVehicle() : nullptr;
  // While a car is being driven, its transform and body are measured in place of the hero's.
  const engine::Transform* moving = car != nullptr ? car->transform() : h->transform();
  const auto* body = moving->gameObject()->GetComponent<engine::Rigidbody>();
  const glm::vec3 v = body != nullptr ? body->velocity() : glm::vec3(0.0f);
  const float flat = glm::length(glm::vec2(v.x, v.z));
  const engine::Camera* cam = engine::Camera::main();
  const float camDistance =
      cam != nullptr ? glm::length(cam->transform()->position() - (moving->position() + glm::vec3(0, 1.5f, 0))) : 0.0f;
  const glm::vec3 p = moving->position();
  // No flight state is asked for: outside a car, a body with gravity off is logged as flying, and
  // anything else, a missing body included, as on foot.
  engine::Log::Info(
      fmt::format("feel t={:.1f} mode={} pos=({:.1f},{:.2f},{:.1f}) speed={:.2f} m/s ({:.0f} km/h) "
                  "vy={:.2f} cam={:.2f} m",
                  engine::Time::time, car != nullptr ? "car" : (body && !body->useGravity ? "fly" : "foot"), p.x, p.y,
                  p.z, flat, flat * 3.6f, v.y, camDistance));
}

}  // namespace city_sandbox
