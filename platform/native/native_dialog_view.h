#pragma once
// The modal dialogue the native-services stand-in shows (prefab "Platform/Native/Dialogue"): a dimmed
// backdrop over the whole screen that takes every pointer, a panel with "Title" and "Message", and
// one button per label under "Buttons", each named after its label. Two buttons sit side by side,
// three or more are stacked, as phone alerts do. A share sheet's panel sits by its anchor point.

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "platform/native/native_dialogs.h"

namespace platform::native {

class NativeDialogView : public engine::Component {
 public:
  engine::Ref<engine::Text> Title;
  engine::Ref<engine::Text> Message;
  engine::Ref<engine::GameObject> Panel;

  // Fills the panel for the request and adds its buttons.
  void Show(const DialogRecord& record);
  [[nodiscard]] int requestId() const { return requestId_; }

 private:
  int requestId_ = 0;
};

// Registers the dialogue prefab (once per process).
void RegisterDialoguePrefab();

namespace detail {
bool PressDialogButton(int id, const std::string& label);
}

}  // namespace platform::native
