#pragma once
// LevelTrigger: an objective point of the city. Reached as its kind asks (on foot or flying by the
// hero, tag "Player"; or in the hero's car, tag "PlayerVehicle"), it takes its marker off the minimap
// and reports to its ObjectiveManager; reached the wrong way it shows the HUD's prompt to get a
// vehicle (vehicle missions) or the superhero (fly missions). It stays active and reports again on
// every further qualifying entry: the level controller hides it when the next objective comes.
//
// Other trigger volumes passing through it (the hero's own reach, a hook) reach nothing: only solid
// colliders count, so the hero walking in is one arrival, not an arrival and a prompt.

#include "engine/component.h"
#include "engine/object.h"

class ObjectiveManager;

class LevelTrigger : public engine::Component {
 public:
  engine::Ref<ObjectiveManager> objManager;
  bool isVechicalMission = false;
  bool isflyMission = false;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Reached();
};
