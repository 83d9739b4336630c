/*
 * Turns pointer events on a floating stick and on hold buttons into one shared TouchState. The
 * widgets push changes through SetMove, SetHeld and SetStickHeld on the TouchControls service,
 * which also tracks whether a control holds the pointer and whether the controls are drawn. A
 * press creates the service through Get, while releasing and drawing use Find, so neither brings
 * it into being. Each widget's `held_` flag pairs a release with its press, and disabling a widget
 * goes through the same release.
 */
#include "platform/controls/touch_controls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/enum_names.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace platform {

constexpr std::array<engine::EnumMember<HeldControl>, 4> kHeldControlNames{{
    {HeldControl::Jump, "Jump"},
    {HeldControl::Descend, "Descend"},
    {HeldControl::Brake, "Brake"},
    {HeldControl::Run, "Run"},
}};

std::string ToString(HeldControl control) { return engine::NameIn(kHeldControlNames, control); }

TouchControls& TouchControls::Get() { return engine::Engine::Current().Service<TouchControls>(); }

TouchControls* TouchControls::Find() {
  if (!engine::Engine::Exists()) return nullptr;
  return engine::Engine::Current().FindService<TouchControls>();
}

bool TouchControls::shown() const { return shown_ || engine::Input::touchSeen(); }

void TouchControls::SetMove(glm::vec2 move, bool run) {
  if (!std::isfinite(move.x) || !std::isfinite(move.y)) move = glm::vec2(0.0f);
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  state_.move = move;
  // The stick's run and the button's run are stored apart and joined here, so letting go of one
  // does not cancel the other.
  stickRun_ = run;
  state_.run = stickRun_ || heldRun_;
}

void TouchControls::SetHeld(HeldControl control, bool held) {
  // Counts held buttons for holdsPointer, which relies on each press being matched by one release.
  // The floor at zero keeps a stray release from cancelling out the next press.
  heldCount_ = std::max(0, heldCount_ + (held ? 1 : -1));
  switch (control) {
    case HeldControl::Jump:
      state_.jump = held;
      break;
    case HeldControl::Descend:
      state_.descend = held;
      break;
    case HeldControl::Brake:
      state_.brake = held;
      break;
    case HeldControl::Run:
      heldRun_ = held;
      break;
  }
  state_.run = stickRun_ || heldRun_;
}

namespace {

void SetAlpha(engine::Image* image, float alpha) {
  if (image != nullptr) image->color.a = alpha;
}

}  // namespace

float VirtualJoystick::Radius() const {
  const engine::RectTransform* zone = rectTransform();
  if (zone == nullptr) return 1.0f;
  const engine::Rect r = zone->WorldRect();
  // Place divides by this, so it never falls below 1, even for a zone with no size. A zone of 400
  // by 300 with the default share gives 0.3 × 300 = 90.
  return std::max(1.0f, radiusShare * std::min(r.width, r.height));
}

void VirtualJoystick::OnPointerDown(glm::vec2 canvasPixel) {
  if (!std::isfinite(canvasPixel.x) || !std::isfinite(canvasPixel.y)) return;
  TouchControls& touch = TouchControls::Get();
  touch.Show();
  touch.SetStickHeld(true);
  held_ = true;
  centre_ = canvasPixel;
  Place(canvasPixel);
}

void VirtualJoystick::OnPointerDrag(glm::vec2 canvasPixel) {
  // A drag counts only after an accepted press, since `centre_` is set there.
  if (held_ && std::isfinite(canvasPixel.x) && std::isfinite(canvasPixel.y)) Place(canvasPixel);
}

void VirtualJoystick::OnPointerUp(glm::vec2 /*canvasPixel*/) { Release(); }

void VirtualJoystick::OnDisable() { Release(); }

void VirtualJoystick::Place(glm::vec2 canvasPixel) {
  const glm::vec2 offset = (canvasPixel - centre_) / Radius();
  const float reach = glm::length(offset);
  // The value is clamped to the ring but running is judged on the unclamped reach. With radius 90,
  // a drag of 135 to the right has reach 1.5: the value is (1, 0), and 1.5 exceeds the default
  // 1.35, so it runs.
  value_ = reach > 1.0f ? offset / reach : offset;
  TouchControls::Get().SetMove(value_, reach > runBeyond);
  Draw();
}

void VirtualJoystick::Release() {
  // Only a stick that was held resets the shared state, so disabling an idle one leaves the
  // current movement alone.
  const bool was = held_;
  held_ = false;
  value_ = glm::vec2(0.0f);
  if (was) {
    if (TouchControls* touch = TouchControls::Find()) {
      touch->SetMove(glm::vec2(0.0f), false);
      touch->SetStickHeld(false);
    }
  }
  Draw();
}

// Redrawn every frame because the controls can come up, or the zone change size, without a pointer
// event on this stick.
void VirtualJoystick::Update() { Draw(); }

void VirtualJoystick::Draw() {
  const TouchControls* touch = TouchControls::Find();
  const bool shown = touch != nullptr ? touch->shown() : engine::Input::touchSeen();
  const float alpha = !shown ? 0.0f : (held_ ? heldAlpha : idleAlpha);
  engine::Image* r = ring.get();
  engine::Image* k = knob.get();
  SetAlpha(r, alpha);
  SetAlpha(k, alpha);
  const engine::RectTransform* zone = rectTransform();
  if (zone == nullptr) return;
  // The ring sits where the press began (the zone's middle when idle), the knob where the stick points.
  const engine::Rect z = zone->WorldRect();
  const glm::vec2 middle(z.x + 0.5f * z.width, z.y + 0.5f * z.height);
  const glm::vec2 centre = held_ ? centre_ : middle;
  const float radius = Radius();
  const auto put = [&](engine::Image* image, glm::vec2 at, float size) {
    if (image == nullptr) return;
    auto* rt = dynamic_cast<engine::RectTransform*>(image->transform());
    if (rt == nullptr) return;
    rt->SetAnchorMin(glm::vec2(0.5f));
    rt->SetAnchorMax(glm::vec2(0.5f));
    rt->SetSizeDelta(glm::vec2(size));
    // With both anchors at the parent's middle, the position is an offset from that middle, so
    // this relies on the images' parent sharing its middle with the zone.
    rt->SetAnchoredPosition(at - middle);
  };
  put(r, centre, 2.0f * radius);
  put(k, centre + value_ * radius, 0.8f * radius);
}

void HoldButton::OnPointerDown(glm::vec2 /*canvasPixel*/) {
  held_ = true;
  TouchControls::Get().SetHeld(control, true);
}

void HoldButton::OnPointerUp(glm::vec2 /*canvasPixel*/) {
  // OnDisable also comes through here. Without this check a button that is not held would lower
  // `heldCount_` on behalf of another that is.
  if (!held_) return;
  held_ = false;
  if (TouchControls* touch = TouchControls::Find()) touch->SetHeld(control, false);
}

void HoldButton::OnDisable() { OnPointerUp(glm::vec2(0.0f)); }

void HoldButton::Update() {
  // Hidden and letting the pointer through until the on-screen controls come up.
  const TouchControls* touch = TouchControls::Find();
  const bool shown = touch != nullptr ? touch->shown() : engine::Input::touchSeen();
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = gameObject()->AddComponent<engine::CanvasGroup>();
  group->alpha = shown ? 1.0f : 0.0f;
  // Alpha alone would leave an invisible button catching presses, so ray blocking follows
  // visibility.
  group->blocksRaycasts = shown;
}

}  // namespace platform
