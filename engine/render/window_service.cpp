/*
 * Manages the SDL window and its OpenGL context and ties them to the engine. Open starts each part
 * after the ones it depends on, and Close takes them down again, serving also as the clean-up when
 * Open fails halfway. While the window is open, Input pulls events through PumpEvents into
 * HandleEvent, and size changes end in SyncScreen, which passes the new size to Screen, Input and
 * the UI. Render draws and swaps one frame, and Renderer::Screenshot draws an extra one and saves
 * it.
 */
#include "engine/render/window_service.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <epoxy/gl.h>
#include <string_view>

#include "engine/application.h"
#include "engine/image/image.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_service.h"

namespace engine {

WindowService& WindowService::Get() { return Engine::Current().Service<WindowService>(); }

// Unlike Get, this does not create the service, so it can be asked in a headless run.
WindowService* WindowService::OpenWindow() {
  if (!Engine::Exists()) return nullptr;
  WindowService* w = Engine::Current().FindService<WindowService>();
  return w != nullptr && w->isOpen() ? w : nullptr;
}

WindowService::~WindowService() { Close(); }

bool WindowService::Open(const WindowOptions& options) {
  // A second call succeeds without applying its options.
  if (isOpen()) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("The window could not be opened: no video driver (") + SDL_GetError() + ")");
    return false;
  }
  // Records what was started, so that Close quits only that, even after a failure further down.
  videoStarted_ = true;
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const int w = options.width > 0 ? options.width : 1280;
  const int h = options.height > 0 ? options.height : 720;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (window_ == nullptr) {
    Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    Log::Error(std::string("The window could not be opened: no OpenGL 3.3 core context (") + SDL_GetError() + ")");
    Close();
    return false;
  }
  // epoxy reports major times ten plus minor, so 3.3 is 33 and 4.6 is 46. The call needs a current
  // context, which SDL_GL_CreateContext has just provided.
  if (epoxy_gl_version() < 33) {
    Log::Error("The window could not be opened: OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
               std::to_string(epoxy_gl_version() % 10) + " is older than 3.3");
    Close();
    return false;
  }
  // The offscreen driver accepts a swap interval but has no display to wait for.
  const bool offscreen = std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen";
  // True only if the driver accepted the interval, because RunWindowed stops pacing itself when
  // this is set.
  vsync_ = options.vsync && !offscreen && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  fullScreen_ = options.fullScreen;
  fixedSurface_ = offscreen;
  surfaceSize_ = drawableSize();
  renderer_ = Renderer::Create();
  if (!renderer_) {  // it said why
    Close();
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
  } else {
    controllersStarted_ = true;
  }
  controllers_ = std::make_unique<SdlControllers>();
  // The callback captures this, so Close has to detach it before the service goes away.
  Input::Get().SetEventSource([this] { PumpEvents(); });
  SyncScreen();
  Log::Info(std::string("Window open: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " + std::to_string(Screen::width) + "x" +
            std::to_string(Screen::height) + (vsync_ ? ", v-sync" : ""));
  return true;
}

// Every step checks or resets its own state, so this can run twice or on a half-opened window. The
// order matters: the renderer goes while its context still exists, then the context, the window
// and the video subsystem. Input is looked up only while an engine exists, since the destructor
// also comes through here.
void WindowService::Close() {
  if (window_ != nullptr && Engine::Exists()) {
    if (Input* input = Engine::Current().FindService<Input>()) input->SetEventSource(nullptr);
  }
  controllers_.reset();
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  controllersStarted_ = false;
  renderer_.reset();
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

void WindowService::SetFullScreen(bool on) {
  if (window_ == nullptr || on == fullScreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Full screen could not be changed: ") + SDL_GetError());
    return;
  }
  // Updated only after SDL agreed, so a refused switch leaves the flag true to the window and the
  // next toggle tries again.
  fullScreen_ = on;
  SyncScreen();
}

void WindowService::SetSize(int width, int height) {
  if (window_ == nullptr || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(window_, width, height);
  SDL_PumpEvents();  // some drivers (offscreen EGL) resize the surface only once the events are pumped
  SyncScreen();
}

glm::ivec2 WindowService::windowSize() const {
  glm::ivec2 s(0);
  if (window_ != nullptr) SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

glm::ivec2 WindowService::drawableSize() const {
  glm::ivec2 s(0);
  // Can exceed the window size on a high-DPI display: at a scale of 2, a 1280x720 window has
  // 2560x1440 pixels.
  if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

void WindowService::SyncScreen() {
  const glm::ivec2 s = drawableSize();
  // The last good size is kept, so nothing sees a zero width or height.
  if (s.x <= 0 || s.y <= 0) return;  // minimised
  Screen::width = s.x;
  Screen::height = s.y;
  Screen::orientation = s.y > s.x ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
  // Input gets window coordinates, the units of mouse events, while Screen holds pixels.
  if (Input* input = Engine::Current().FindService<Input>()) input->SetWindowSize(glm::vec2(windowSize()));
  if (UiService* ui = Engine::Current().FindService<UiService>()) ui->FollowScreen();
}

void WindowService::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Application::Quit();
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) SyncScreen();
      return;
    case SDL_KEYDOWN:
      // Key repeats are ignored here; otherwise holding F11 would keep flipping the mode. A key
      // press that toggles the mode returns at once and does not reach Input.
      if (e.key.repeat == 0 &&
          (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0))) {
        SetFullScreen(!fullScreen_);
        return;
      }
      break;
    default:
      break;
  }
  if (controllers_) {
    if (auto translated = controllers_->Translate(e, glm::vec2(windowSize())))
      Input::Get().Inject(std::move(*translated));
  }
}

void WindowService::PumpEvents() {
  if (window_ == nullptr) return;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) HandleEvent(e);
}

void WindowService::Render() {
  if (window_ == nullptr || !renderer_) return;
  const glm::ivec2 size = drawableSize();
  // Straight onto the back buffer while it surely has the drawable's size; through the renderer's
  // own target (and a copy) while a resize settles or on a surface that never follows one.
  const bool direct = size == lastDrawable_ && (!fixedSurface_ || size == surfaceSize_);
  // Stored after the comparison, so the first frame at a new size goes through the renderer's own
  // target. After a change from 1280x720 to 1600x900, one frame is indirect and the next is direct
  // again, unless the surface is fixed at another size.
  lastDrawable_ = size;
  renderer_->RenderFrame(size.x, size.y, direct);
  renderer_->Present(size.x, size.y);
  SDL_GL_SwapWindow(window_);
}

bool Renderer::Screenshot(const std::string& path) {
  WindowService* window = WindowService::OpenWindow();
  if (window == nullptr || window->renderer() == nullptr) {
    Log::Error("Screenshot needs an open window: " + path);
    return false;
  }
  const glm::ivec2 size = window->drawableSize();
  // Draws the frame anew, because the back buffer's content is undefined after a swap. Nothing is
  // presented here.
  window->renderer()->RenderFrame(size.x, size.y);
  const std::shared_ptr<Texture> frame = window->renderer()->ReadPixels();
  if (!SavePng(path, *frame)) {
    Log::Error("Screenshot could not be written: " + path);
    return false;
  }
  Log::Info("Screenshot written: " + path);
  return true;
}

}  // namespace engine
