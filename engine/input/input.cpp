/*
 * Turns queued input events into the state that game code polls through static getters. The Inject
 * methods append to a queue, and EarlyFrame clears the per-frame state and then applies the queue
 * in order. Apply updates keys, mouse, touch and controllers, and forwards pointer events to the
 * UiService when there is one. EarlyFrame therefore has to run once a frame, ahead of the code
 * that polls.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/application.h"
#include "engine/enum_names.h"
#include "engine/log.h"
#include "engine/ui/ui_service.h"

namespace engine {
namespace {

constexpr float kDeadZone = 0.19f;
constexpr float kMouseSensitivity = 0.1f;  // axis units per window pixel

// Names are lowered both when stored and when asked for, so "Space" and "space" match. The lambda
// takes unsigned char because std::tolower is undefined for negative values.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

InputEvent MakeEvent(InputEventType type, std::string_view name = {}) {
  InputEvent e;
  e.type = type;
  e.name = std::string(name);
  return e;
}

// Null without an engine or without an Input service; the getters then answer false or zero.
Input* Current() { return Engine::Exists() ? Engine::Current().FindService<Input>() : nullptr; }

}  // namespace

// The count is written out, so a new event type needs both a row here and a larger number.
constexpr std::array<EnumMember<InputEventType>, 14> kInputEventTypeNames{{
    {InputEventType::KeyDown, "KeyDown"},
    {InputEventType::KeyUp, "KeyUp"},
    {InputEventType::MouseMove, "MouseMove"},
    {InputEventType::MouseButtonDown, "MouseButtonDown"},
    {InputEventType::MouseButtonUp, "MouseButtonUp"},
    {InputEventType::MouseWheel, "MouseWheel"},
    {InputEventType::TouchDown, "TouchDown"},
    {InputEventType::TouchMove, "TouchMove"},
    {InputEventType::TouchUp, "TouchUp"},
    {InputEventType::ControllerAdded, "ControllerAdded"},
    {InputEventType::ControllerRemoved, "ControllerRemoved"},
    {InputEventType::ControllerButtonDown, "ControllerButtonDown"},
    {InputEventType::ControllerButtonUp, "ControllerButtonUp"},
    {InputEventType::ControllerAxis, "ControllerAxis"},
}};

std::string ToString(InputEventType type) { return NameIn(kInputEventTypeNames, type); }

Input& Input::Get() { return Engine::Current().Service<Input>(); }

// State stays as it is until EarlyFrame drains the queue.
void Input::Inject(InputEvent event) { queue_.push_back(std::move(event)); }

void Input::InjectKeyDown(std::string_view name) { Inject(MakeEvent(InputEventType::KeyDown, name)); }
void Input::InjectKeyUp(std::string_view name) { Inject(MakeEvent(InputEventType::KeyUp, name)); }

void Input::InjectMouseMove(glm::vec2 windowPixel) {
  InputEvent e = MakeEvent(InputEventType::MouseMove);
  e.position = windowPixel;
  // Movement from wherever the pointer will be by then.
  glm::vec2 from = mouse_;
  // The newest queued event with a mouse position is the starting point. With the mouse at x 10
  // and a move to 30 queued, a move to 35 gets delta 5, so the deltas add up to 25.
  for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
    if (it->type == InputEventType::MouseMove || it->type == InputEventType::MouseButtonDown ||
        it->type == InputEventType::MouseButtonUp) {
      from = it->position;
      break;
    }
  }
  e.delta = windowPixel - from;
  Inject(e);
}

void Input::InjectMouseButton(int button, bool down, glm::vec2 windowPixel) {
  InputEvent e = MakeEvent(down ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp);
  e.button = button;
  e.position = windowPixel;
  Inject(e);
}

void Input::InjectWheel(float steps) {
  InputEvent e = MakeEvent(InputEventType::MouseWheel);
  e.delta = {0.0f, steps};
  Inject(e);
}

glm::vec2 Input::windowSize() const {
  // Without a usable window size, window pixels are taken to be screen pixels.
  if (windowSize_.x > 0.0f && windowSize_.y > 0.0f) return windowSize_;
  return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

void Input::EarlyFrame() {
  // Runs before the queue is taken, so anything the pump injects is applied in this frame.
  if (pump_) pump_();
  // Just the edges and per-frame sums are reset. held_, mouseHeld_ and activeFinger_ carry over
  // until a matching up event.
  pressed_.clear();
  released_.clear();
  mouseDown_.clear();
  mouseUp_.clear();
  mouseDelta_ = glm::vec2(0.0f);
  wheel_ = 0.0f;
  for (auto& [id, c] : controllers_) {
    c.pressed.clear();
    c.released.clear();
  }
  // Handlers (a button's onClick) may inject more: those wait for the next frame.
  std::vector<InputEvent> events;
  // Swapping also keeps the loop valid: a push_back into the vector being walked could reallocate
  // it.
  events.swap(queue_);
  for (const InputEvent& e : events) Apply(e);
}

void Input::Apply(const InputEvent& e) {
  UiService* ui = Engine::Current().FindService<UiService>();
  const auto pointer = [&](PointerPhase phase, glm::vec2 at) {
    if (ui != nullptr) ui->WindowPointer(phase, at, windowSize());
  };
  switch (e.type) {
    case InputEventType::KeyDown: {
      const std::string key = Lower(e.name);
      // A repeated down event for a held key is not a new press. Down and up within one frame
      // leave the key in both pressed_ and released_ but not in held_, so GetKeyDown sees the tap
      // while GetKey does not.
      if (held_.insert(key).second) pressed_.insert(key);
      break;
    }
    case InputEventType::KeyUp: {
      const std::string key = Lower(e.name);
      // An up event without an earlier down is not reported as a release.
      if (held_.erase(key) > 0) released_.insert(key);
      break;
    }
    case InputEventType::MouseMove:
      if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) break;
      mouseDelta_ += e.delta;
      mouse_ = e.position;
      // The UI hears of mouse moves while button 0 is held, so it gets drags but no hovering.
      if (mouseHeld_.count(0) > 0) pointer(PointerPhase::Move, mouse_);
      break;
    case InputEventType::MouseButtonDown:
      // A button event with a non-finite position still counts, at the last known position.
      if (std::isfinite(e.position.x) && std::isfinite(e.position.y)) mouse_ = e.position;
      if (mouseHeld_.insert(e.button).second) mouseDown_.insert(e.button);
      if (e.button == 0) pointer(PointerPhase::Down, mouse_);
      break;
    case InputEventType::MouseButtonUp:
      if (std::isfinite(e.position.x) && std::isfinite(e.position.y)) mouse_ = e.position;
      if (mouseHeld_.erase(e.button) > 0) {
        mouseUp_.insert(e.button);
        if (e.button == 0) pointer(PointerPhase::Up, mouse_);
      }
      break;
    case InputEventType::MouseWheel:
      if (std::isfinite(e.delta.y)) wheel_ += e.delta.y;
      break;
    // One finger drives the UI pointer at a time, as a mouse would.
    case InputEventType::TouchDown:
      touchSeen_ = true;
      // -1 means no finger is active, so ids must not be negative. A second finger is ignored even
      // after the first lifts, until it touches down again.
      if (activeFinger_ >= 0) break;
      activeFinger_ = e.device;
      pointer(PointerPhase::Down, e.position);
      break;
    case InputEventType::TouchMove:
      if (e.device == activeFinger_) pointer(PointerPhase::Move, e.position);
      break;
    case InputEventType::TouchUp:
      if (e.device != activeFinger_) break;
      activeFinger_ = -1;
      pointer(PointerPhase::Up, e.position);
      break;
    case InputEventType::ControllerAdded:
      // operator[] adds an empty entry for a new id and keeps the state of a known one. Button and
      // axis events use it too, so they also register a controller that was not announced.
      controllers_[e.device];
      break;
    case InputEventType::ControllerRemoved:
      controllers_.erase(e.device);
      break;
    case InputEventType::ControllerButtonDown: {
      Controller& c = controllers_[e.device];
      const std::string b = Lower(e.name);
      if (c.held.insert(b).second) c.pressed.insert(b);
      break;
    }
    case InputEventType::ControllerButtonUp: {
      Controller& c = controllers_[e.device];
      const std::string b = Lower(e.name);
      if (c.held.erase(b) > 0) c.released.insert(b);
      break;
    }
    case InputEventType::ControllerAxis:
      // std::clamp would let NaN through, so non-finite values become 0 first.
      controllers_[e.device].axes[Lower(e.name)] = std::isfinite(e.value) ? std::clamp(e.value, -1.0f, 1.0f) : 0.0f;
      break;
  }
}

bool Input::GetKey(std::string_view name) {
  const Input* in = Current();
  return in != nullptr && in->held_.count(Lower(name)) > 0;
}
bool Input::GetKeyDown(std::string_view name) {
  const Input* in = Current();
  return in != nullptr && in->pressed_.count(Lower(name)) > 0;
}
bool Input::GetKeyUp(std::string_view name) {
  const Input* in = Current();
  return in != nullptr && in->released_.count(Lower(name)) > 0;
}
// Mouse buttons count as keys here; controller buttons do not.
bool Input::anyKey() {
  const Input* in = Current();
  return in != nullptr && (!in->held_.empty() || !in->mouseHeld_.empty());
}
bool Input::anyKeyDown() {
  const Input* in = Current();
  return in != nullptr && (!in->pressed_.empty() || !in->mouseDown_.empty());
}
bool Input::GetMouseButton(int button) {
  const Input* in = Current();
  return in != nullptr && in->mouseHeld_.count(button) > 0;
}
bool Input::GetMouseButtonDown(int button) {
  const Input* in = Current();
  return in != nullptr && in->mouseDown_.count(button) > 0;
}
bool Input::GetMouseButtonUp(int button) {
  const Input* in = Current();
  return in != nullptr && in->mouseUp_.count(button) > 0;
}

glm::vec2 Input::mousePosition() {
  const Input* in = Current();
  if (in == nullptr) return glm::vec2(0.0f);
  const glm::vec2 size = in->windowSize();
  // Scales window pixels to screen pixels and flips y to grow upward. In an 800 × 600 window with
  // a 1600 × 1200 screen, (200, 150) becomes (400, 900).
  return {in->mouse_.x / size.x * static_cast<float>(Screen::width),
          (1.0f - in->mouse_.y / size.y) * static_cast<float>(Screen::height)};
}

glm::vec2 Input::mouseScrollDelta() {
  const Input* in = Current();
  return in != nullptr ? glm::vec2(0.0f, in->wheel_) : glm::vec2(0.0f);
}

bool Input::GetControllerButton(std::string_view name) {
  const Input* in = Current();
  if (in == nullptr) return false;
  const std::string b = Lower(name);
  // Callers do not name a controller, so a match on one of them is enough.
  return std::any_of(in->controllers_.begin(), in->controllers_.end(),
                     [&b](const auto& c) { return c.second.held.count(b) > 0; });
}

bool Input::GetControllerButtonDown(std::string_view name) {
  const Input* in = Current();
  if (in == nullptr) return false;
  const std::string b = Lower(name);
  return std::any_of(in->controllers_.begin(), in->controllers_.end(),
                     [&b](const auto& c) { return c.second.pressed.count(b) > 0; });
}

float Input::GetControllerAxis(std::string_view name) {
  const Input* in = Current();
  if (in == nullptr) return 0.0f;
  const std::string a = Lower(name);
  float best = 0.0f;
  // The strongest push among the controllers wins with its sign kept: -0.8 beats 0.5.
  for (const auto& [id, c] : in->controllers_) {
    auto it = c.axes.find(a);
    if (it != c.axes.end() && std::abs(it->second) > std::abs(best)) best = it->second;
  }
  // The rest of the range is stretched back to 0–1: a reading of -0.595 gives (0.595 - 0.19) /
  // 0.81 = 0.5, returned as -0.5, and a full push still gives 1.
  if (std::abs(best) < kDeadZone) return 0.0f;
  // Rescaled past the dead zone so a gentle push starts from zero.
  return std::copysign((std::abs(best) - kDeadZone) / (1.0f - kDeadZone), best);
}

int Input::controllerCount() {
  const Input* in = Current();
  return in != nullptr ? static_cast<int>(in->controllers_.size()) : 0;
}

bool Input::touchSeen() {
  const Input* in = Current();
  return in != nullptr && in->touchSeen_;
}

// Adds keyboard and stick into one value for the named axis. It is a member because it reads the
// mouse delta and remembers unknown names.
float Input::Axis(std::string_view name, bool raw) {
  const auto keys = [](std::initializer_list<const char*> negative, std::initializer_list<const char*> positive) {
    float v = 0.0f;
    for (const char* k : negative) v -= GetKey(k) ? 1.0f : 0.0f;
    for (const char* k : positive) v += GetKey(k) ? 1.0f : 0.0f;
    // Opposite keys cancel out, and "a" with "left" would reach -2 without the clamp.
    return std::clamp(v, -1.0f, 1.0f);
  };
  // Raw mode keeps just the sign. The dead zone has already been applied, so a resting stick stays
  // 0.
  const auto stick = [raw](float v) { return raw ? (v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f) : v; };
  if (name == "Horizontal") {
    // Clamped again because keys and stick add up: "d" with the stick at 0.5 makes 1.5 and returns
    // 1.
    return std::clamp(keys({"a", "left"}, {"d", "right"}) + stick(GetControllerAxis("leftx")), -1.0f, 1.0f);
  }
  if (name == "Vertical") {
    // The stick is subtracted, so a negative "lefty" counts as up, like "w".
    return std::clamp(keys({"s", "down"}, {"w", "up"}) - stick(GetControllerAxis("lefty")), -1.0f, 1.0f);
  }
  // Mouse axes are not clamped and ignore raw: 25 pixels in a frame give 2.5.
  if (name == "Mouse X") return mouseDelta_.x * kMouseSensitivity;
  // Negated because window y grows downward, making an upward move positive.
  if (name == "Mouse Y") return -mouseDelta_.y * kMouseSensitivity;
  // The set remembers reported names, so polling a wrong name every frame logs it once.
  if (unknownAxes_.insert(std::string(name)).second) Log::Error("Input axis " + std::string(name) + " is not set up");
  return 0.0f;
}

// Get() needs a current engine, so that is checked first and the axis reads 0 without one.
float Input::GetAxis(std::string_view name) { return Engine::Exists() ? Get().Axis(name, false) : 0.0f; }
float Input::GetAxisRaw(std::string_view name) { return Engine::Exists() ? Get().Axis(name, true) : 0.0f; }

}  // namespace engine
