/*
 * Turns SDL events into the engine's InputEvent and keeps open the controllers that SDL must have
 * open before it reports their buttons and axes. Translate fills one InputEvent for each SDL
 * event, or returns nothing when input has no use for it. It also opens and closes controllers, so
 * device events must pass through it too: open_ gains a handle on arrival, loses it on removal,
 * and the destructor closes the rest.
 */
#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>

#include "engine/log.h"

namespace engine {

// A handle whose removal event came through is already closed and erased, so none is closed twice
// here.
SdlControllers::~SdlControllers() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
}

std::optional<InputEvent> SdlControllers::Translate(const SDL_Event& e, glm::vec2 windowSize) {
  InputEvent out;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // SDL repeats the key-down while a key is held; passing those on would turn one long press
      // into many.
      if (e.key.repeat != 0) return std::nullopt;
      out.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
      out.name = SDL_GetKeyName(e.key.keysym.sym);
      if (out.name.empty()) return std::nullopt;
      return out;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // the finger events carry it
      out.type = InputEventType::MouseMove;
      out.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      out.delta = {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
      return out;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp;
      const int b = e.button.button;
      // SDL counts left 1, middle 2, right 3, so middle and right trade places here. Extra buttons
      // just shift down by one: SDL's 4 becomes 3.
      out.button = b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : b - 1;
      out.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      return out;
    }
    case SDL_MOUSEWHEEL:
      out.type = InputEventType::MouseWheel;
      out.delta = {0.0f, e.wheel.preciseY};
      return out;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      out.type = e.type == SDL_FINGERDOWN     ? InputEventType::TouchDown
                 : e.type == SDL_FINGERMOTION ? InputEventType::TouchMove
                                              : InputEventType::TouchUp;
      out.device = static_cast<int>(e.tfinger.fingerId);
      // SDL gives touches as fractions of the window: 0.5 across a window 800 wide becomes 400.
      out.position = {e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
      return out;
    case SDL_CONTROLLERDEVICEADDED: {
      // Here `which` is a device index, but in the removal, button and axis events it is the
      // instance id, so the id is taken from the opened pad.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (pad == nullptr) {
        Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
        return std::nullopt;
      }
      const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      // SDL counts opens of the same controller, so the second open needs its own close; the
      // handle in open_ stays valid.
      if (open_.count(id) > 0) {
        SDL_GameControllerClose(pad);  // already open (announced twice at start)
        return std::nullopt;
      }
      open_[id] = pad;
      const char* name = SDL_GameControllerName(pad);
      Log::Info(std::string("Game controller connected: ") + (name != nullptr ? name : "unnamed"));
      out.type = InputEventType::ControllerAdded;
      out.device = id;
      return out;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = open_.find(e.cdevice.which);
      if (it == open_.end()) return std::nullopt;
      SDL_GameControllerClose(it->second);
      open_.erase(it);
      Log::Info("Game controller disconnected");
      out.type = InputEventType::ControllerRemoved;
      out.device = e.cdevice.which;
      return out;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (name == nullptr) return std::nullopt;
      out.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::ControllerButtonDown
                                                    : InputEventType::ControllerButtonUp;
      out.name = name;
      out.device = e.cbutton.which;
      return out;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
      if (name == nullptr) return std::nullopt;
      out.type = InputEventType::ControllerAxis;
      out.name = name;
      out.device = e.caxis.which;
      // Full deflection, 32767, gives 1 and 16384 gives about 0.5. No dead zone is applied at this
      // point.
      out.value = static_cast<float>(e.caxis.value) / 32767.0f;
      return out;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace engine
