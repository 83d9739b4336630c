/*
 * Turns a trigger entry into a running race in three stages: OnTriggerEnter checks and sets up,
 * the StartTimer coroutine counts, and StartRace lets the cars go. The hand brake set in the first
 * stage comes off in StartRace or, if the zone is disabled before that, in OnDisable;
 * countingDown_ tells whether that release is still due. IsInRace and RacePostion are statics that
 * this code resets and RaceCheckpoint then reads and changes. Path and grid are found by child
 * index, not by name.
 */
#include "gameplay/race.h"

#include <array>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/process_wide.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "platform/vehicle_kit/vehicle_manager.h"
#include "platform/waypoints/waypoints.h"

namespace {

// Index 0 is first place, and the table's length is also the last position Prize pays from it.
constexpr std::array<std::int32_t, 5> kPrizes = {150, 100, 50, 20, 20};

void RegisterStaticsReset() {
  // The static local registers the hook once, however many zones start.
  static const engine::ResetHook hook("gameplay.Race", [] {
    Race::PlayerVehical.reset();
    Race::ColiderObj.reset();
    Race::IsInRace = false;
    Race::RacePostion = 0;
  });
}

void SetHandBrake(bool on) {
  if (platform::vehicle_kit::VehicleManager* manager = platform::vehicle_kit::VehicleManager::Instance())
    manager->SetHandBrake(on);
}

engine::Transform* Grid(engine::GameObject* race) {
  // Null for an empty handle or a race with fewer than two children, so callers test the result.
  return race != nullptr && race->transform()->childCount() > 1 ? race->transform()->GetChild(1) : nullptr;
}

}  // namespace

std::int32_t Race::Prize(std::int32_t position, std::int32_t otherwise) {
  // Positions count from 1: position 1 reads index 0 and pays 150, 5 pays 20, while 0 or 6 gives
  // `otherwise`.
  if (position >= 1 && position <= static_cast<std::int32_t>(kPrizes.size()))
    return kPrizes[static_cast<std::size_t>(position - 1)];
  return otherwise;
}

void Race::Start() {
  RegisterStaticsReset();
  RaceIsSet = false;
  IsInRace = false;
  PlayerVehical.reset();
  ColiderObj.reset();
  RacePostion = 0;
}

void Race::OnTriggerEnter(engine::Collider& other) {
  const platform::vehicle_kit::VehicleManager* manager = platform::vehicle_kit::VehicleManager::Instance();
  // RaceIsSet is raised only at the end of a full start, so the two warning exits below leave the
  // zone able to try again.
  if (manager == nullptr || !manager->IsDriving() || !other.CompareTag("PlayerVehicle") || RaceIsSet) return;
  if (RaceList.empty()) {
    engine::Log::Warning("Race: no races to start");
    return;
  }
  // r is used as an index without a check, so Range has to exclude its upper bound.
  const int r = engine::Random::Range(0, static_cast<int>(RaceList.size()));
  engine::GameObject* race = RaceList[static_cast<std::size_t>(r)].get();
  engine::Transform* grid = Grid(race);
  // One child is enough: it is then the hero's slot, and the race has no opponents.
  if (grid == nullptr || grid->childCount() == 0) {
    engine::Log::Warning("Race: race " + std::to_string(r) + " has no grid");
    return;
  }
  IsInRace = true;
  RacePostion = 0;  // a second race of the scene counts its own finishers
  race->SetActive(true);
  shownRace_ = r;
  SetHandBrake(true);

  // The car the kit recorded, else the one that drove in.
  engine::GameObject* car = PlayerVehical.get();
  if (car == nullptr) {
    // The collider may sit on a child; moving the body's object takes the whole car along.
    engine::Rigidbody* body = other.attachedRigidbody();
    car = body != nullptr ? body->gameObject() : other.gameObject();
  }
  const engine::Transform* slot = grid->GetChild(grid->childCount() - 1);
  car->transform()->SetPosition(slot->position());
  car->transform()->SetRotation(slot->rotation());
  // Put on the grid at rest: speed carried in would slide it off the slot against the brake.
  if (auto* body = car->GetComponent<engine::Rigidbody>(); body != nullptr && !body->isKinematic) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }

  if (engine::GameObject* panel = timerPanel.get()) panel->SetActive(true);
  countingDown_ = true;
  StartCoroutine(StartTimer(3, r));
  RaceIsSet = true;
}

engine::Routine Race::StartTimer(int seconds, int race) {
  // From 3 the loop shows "3", "2", "1", "GO" with a wait after each, so StartRace runs at count
  // -1, four seconds after the start.
  for (int count = seconds;; --count) {
    if (count < 0) {
      StartRace(race);
      co_return;
    }
    if (engine::Text* text = timer.get()) text->text = count == 0 ? "GO" : std::to_string(count);
    co_await engine::WaitForSeconds(1.0f);
  }
}

void Race::StartRace(int race) {
  countingDown_ = false;
  if (engine::GameObject* panel = timerPanel.get()) panel->SetActive(false);
  // The list is public and may have changed during the countdown, so the index is checked again;
  // without a race the brake below is still released.
  engine::GameObject* root =
      race >= 0 && race < static_cast<int>(RaceList.size()) ? RaceList[static_cast<std::size_t>(race)].get() : nullptr;
  engine::Transform* grid = Grid(root);
  auto* path = root != nullptr && root->transform()->childCount() > 0
                   ? root->transform()->GetChild(0)->gameObject()->GetComponent<platform::waypoints::WaypointPath>()
                   : nullptr;
  if (grid != nullptr) {
    // The bound leaves out the last child, the hero's slot: with four children only 0 to 2 are
    // opponents.
    for (int i = 0; i + 1 < grid->childCount(); ++i) {
      auto* mover = grid->GetChild(i)->gameObject()->GetComponent<platform::waypoints::WaypointMover>();
      if (mover == nullptr) continue;
      // The path goes in before the mover is enabled, so it never runs without its route.
      mover->SetPath(path);
      mover->SetEnabled(true);
    }
  }
  SetHandBrake(false);
}

void Race::OnDisable() {
  // The zone switched off mid-countdown (its objective's triggers hidden, the scene ending) would
  // leave the car held on the grid for good: call the race off and give the car back.
  if (!countingDown_) return;
  countingDown_ = false;
  // Without this a pending StartTimer could still reach StartRace after the race was called off.
  StopAllCoroutines();
  IsInRace = false;
  if (engine::GameObject* panel = timerPanel.get()) panel->SetActive(false);
  if (shownRace_ >= 0 && shownRace_ < static_cast<int>(RaceList.size())) {
    if (engine::GameObject* race = RaceList[static_cast<std::size_t>(shownRace_)].get()) race->SetActive(false);
  }
  SetHandBrake(false);
}
