/*
 * Passes calls from a scene on to the session object, except the store call, which goes straight
 * to the store menu and only logs a warning when there is none.
 */
#include "framework/fgl_demo.h"

#include "engine/log.h"
#include "framework/game_manager.h"
#include "menus/store_manager.h"

namespace LumoraInteractive::Forgeline {

void FGL_Demo::TaskComplete() { GameManager::Instance().ObjectiveComplete(); }
void FGL_Demo::GameLoose(int index) { GameManager::Instance().GameLoose(index); }
void FGL_Demo::PauseTimer() { GameManager::Instance().PauseTimer(); }
void FGL_Demo::ResumeTimer() { GameManager::Instance().ResumeTimer(); }
// The fixed true hides the character that was active until now.
void FGL_Demo::SwitchPlayer(int index) { GameManager::Instance().SwitchPlayer(index, true); }

void FGL_Demo::OpenStore() {
  if (FGL_StoreManager* store = FGL_StoreManager::Instance()) {
    store->OpenStore(false);
  } else {
    engine::Log::Warning("StoreManager Instace not found !");
  }
}

}  // namespace LumoraInteractive::Forgeline
