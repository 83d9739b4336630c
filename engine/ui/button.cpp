/*
 * Lets pointer and direct clicks share one CanRespond() check before onClick.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Click() {
  if (CanRespond()) onClick.Invoke();
}

}  // namespace engine
