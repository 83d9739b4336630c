#pragma once
// SDL events as input events, and the game controllers SDL has open (opened as they are plugged in,
// closed as they go).

#include <map>
#include <optional>

#include "engine/input/input.h"

union SDL_Event;
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name, declared to keep SDL out

namespace engine {

class SdlControllers {
 public:
  SdlControllers() = default;
  ~SdlControllers();
  SdlControllers(const SdlControllers&) = delete;
  SdlControllers& operator=(const SdlControllers&) = delete;

  // The event as the input service takes it, or nothing for events input does not use. A touch
  // is given in the window's coordinates of `windowSize`.
  std::optional<InputEvent> Translate(const SDL_Event& event, glm::vec2 windowSize);

 private:
  std::map<int, _SDL_GameController*> open_;  // by joystick instance id
};

}  // namespace engine
