#pragma once
// WindowService: the game's window and its OpenGL 3.3 core context (SDL2 + libepoxy), and the
// renderer that draws into it. Headless runs never open one: nothing here is touched, and the rest of
// the engine runs the same.
//
// In the frame: Input's first phase pumps the window's events (close → Application::Quit, resize →
// Screen and the canvases, F11 or Alt+Enter → full screen; the rest goes to Input); Render draws the
// frame and presents it. Game controllers are opened as they are plugged in. Screen::width/height are the drawable's
// pixels and Screen::orientation is Portrait when the window is taller than wide.
//
// With SDL_VIDEODRIVER=offscreen the context comes from EGL with no display server at all, which is
// how tests and CI take pictures.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/engine.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Renderer;
class SdlControllers;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Skyline Heroes";
  bool fullScreen = false;
  bool vsync = true;
  bool hidden = false;  // for tests and benchmarks: a context without a visible window
};

class WindowService : public EngineService {
 public:
  static WindowService& Get();         // the current engine's (created on first use, closed)
  static WindowService* OpenWindow();  // the current engine's when its window is open, else null

  // Opens the window, its context and the renderer. On failure logs one line saying why and
  // returns false, leaving nothing open.
  bool Open(const WindowOptions& options);
  void Close();
  [[nodiscard]] bool isOpen() const { return window_ != nullptr; }
  ~WindowService() override;

  // True when the swap waits for the display; otherwise the game limits its own frame rate.
  [[nodiscard]] bool vsync() const { return vsync_; }
  [[nodiscard]] bool fullScreen() const { return fullScreen_; }
  void SetFullScreen(bool on);
  void SetSize(int width, int height);            // the window's size; Screen follows
  [[nodiscard]] glm::ivec2 windowSize() const;    // in window coordinates (mouse events use these)
  [[nodiscard]] glm::ivec2 drawableSize() const;  // in pixels
  [[nodiscard]] Renderer* renderer() const { return renderer_.get(); }

  // Handles one event as the frame's pump would: the window's own (close, resize, full screen)
  // here, the rest to Input. Tests feed synthetic events through here.
  void HandleEvent(const SDL_Event& event);

  void Render() override;

 private:
  void PumpEvents();  // Input's event source while the window is open
  void SyncScreen();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<SdlControllers> controllers_;
  bool vsync_ = false;
  bool fullScreen_ = false;
  bool videoStarted_ = false;
  bool controllersStarted_ = false;
  // The offscreen driver's surface keeps the size it was made with; other surfaces follow the
  // window, a frame or so after a resize.
  bool fixedSurface_ = false;
  glm::ivec2 surfaceSize_{0};
  glm::ivec2 lastDrawable_{0};
};

}  // namespace engine
