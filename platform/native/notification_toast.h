#pragma once
// The small in-game toast a due notification becomes when the desktop has no notification service
// (prefab "Platform/Native/NotificationToast"): a box at the top right with "Title" and "Body" that
// never takes pointer input and goes away after `Seconds` of real time (it also runs while the game
// is paused). A newer toast replaces an older one.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/text.h"

namespace platform::native {

class NotificationToast : public engine::Component {
 public:
  engine::Ref<engine::Text> Title;
  engine::Ref<engine::Text> Body;
  float Seconds = 4.0f;

  void Update() override;

 private:
  float shownFor_ = 0.0f;
};

// Builds a toast for the notification's texts and returns it.
NotificationToast* ShowNotificationToast(const std::string& title, const std::string& body);
// Removes every toast on screen.
void ClearNotificationToasts();

}  // namespace platform::native
