#pragma once
// Race: the race start zone. What the vehicle kit records when the hero gets into a car, and what a
// running race shares with its checkpoints, lives in these scene-wide fields; handles read empty once
// the car is gone.
//
// Driving the hero's car into the zone starts one of the prepared races, picked at random: the race
// is shown, the car is put on the grid's last slot with the hand brake on, and the timer counts
// "3", "2", "1", "GO" a second of game time each; then the opponents set off along the race's path
// and the brake comes off. A zone starts its race once per scene load.
//
// Layout of a prepared race: child 0 carries the WaypointPath; child 1 is the grid, whose children
// are the opponent cars (each with a WaypointMover) followed by the hero's start slot.

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Text;
}

class Race : public engine::Component {
 public:
  static inline engine::Ref<engine::GameObject> PlayerVehical;  // the hero's current vehicle (root)
  static inline engine::Ref<engine::GameObject> ColiderObj;     // its collider object
  static inline bool IsInRace = false;
  static inline std::int32_t RacePostion = 0;  // opponents over the finish so far

  engine::Ref<engine::GameObject> timerPanel;
  engine::Ref<engine::Text> timer;
  std::vector<engine::Ref<engine::GameObject>> RaceList;
  bool RaceIsSet = false;

  // The coins a finishing position pays, or `otherwise` beyond the table.
  [[nodiscard]] static std::int32_t Prize(std::int32_t position, std::int32_t otherwise);

  [[nodiscard]] bool isCountingDown() const { return countingDown_; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDisable() override;

 private:
  engine::Routine StartTimer(int seconds, int race);
  void StartRace(int race);

  bool countingDown_ = false;
  int shownRace_ = -1;
};
