/*
 * Loads the saved progress first if none is in memory; with no save at all the button is hidden
 * too.
 */
#include "gameplay/fly_btn_enabler.h"

#include "engine/game_object.h"
#include "framework/save_data.h"
#include "framework/save_system.h"

using LumoraInteractive::Forgeline::FGL_SaveSystem;
using LumoraInteractive::Forgeline::SaveData;

void FlyBtnEnabler::Start() {
  if (!SaveData::Instance) FGL_SaveSystem::LoadProgress();
  const SaveData* save = SaveData::Instance.get();
  if (save == nullptr || !save->CanFly) gameObject()->SetActive(false);
}
