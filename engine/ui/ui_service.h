#pragma once
// The UI of one engine: every frame's draw list and the routing of pointer input.
//
// Order is hierarchy order. Root canvases go by sortingOrder, equal orders by creation; inside a
// canvas the tree is walked depth first in sibling order, an object's graphics before its children.
// So what comes later draws on top, and a control re-parented under an overlay draws above it.
//
// Pointer input goes to the topmost graphic under the point that has raycastTarget on and whose
// groups block raycasts; branches whose group lets raycasts through are looked through. The hit goes
// to the nearest active and enabled control (Button, Toggle, Slider) on that graphic's object or
// above it; if that control cannot respond (not interactable, or in a group that is not) the input is
// swallowed and nothing happens. Inactive objects neither draw nor take input.
//
// Points are canvas pixels: origin at the lower-left, y up. A click is a press and a release on the
// same control. Window pointer events are mapped into each canvas's own pixels (canvases of their own
// size are stretched over the screen), and a RectMask2D's clip holds for input as for drawing.
//
// Keys and controllers. Once a frame, after the scripts' Update, the service reads the input service:
// the arrow keys, the d-pad and the left stick move the focus (at once, then repeating while held)
// to the nearest control in that direction on screen; Enter, Space and the controller's A submit the
// focused control (a button clicks, a toggle flips); Escape, the phone's back key and the controller's
// B click the screen's back button (Button::isBackButton). Only controls the player could click right
// now take part: shown, interactable, with navigation on, and not covered (a pointer at the control's
// centre would reach it), so a dialogue over a screen keeps the keys to itself.
//
// The focus is given, never guessed: nothing has it until a screen marks a control defaultFocus (or
// calls Select) and the player presses a move or submit key. So in a scene without such a control the
// keys stay the game's (the arrows walk, Space jumps). When the focused control goes (hidden, covered,
// locked) the focus returns to the last control that had it and can still take it, else to the
// topmost default; with neither it is dropped. The focus ring shows while the player steers by keys;
// a pointer press hides it (the mouse or a finger has taken over) and the submit keys wait until a
// move key shows it again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_draw_item.h"

namespace engine {

class Canvas;
class GameObject;
class Selectable;
enum class SelectionState : std::int32_t;

enum class PointerPhase : std::int32_t { Down = 0, Move = 1, Up = 2 };
std::string ToString(PointerPhase phase);

class UiService : public EngineService {
 public:
  static UiService& Get();  // the current engine's

  // Everything the UI draws now, back to front. Rebuilt on every call; the reference stays valid
  // until the next one.
  [[nodiscard]] const std::vector<UiDrawItem>& DrawList();

  void PointerDown(glm::vec2 canvasPixel);
  void PointerMove(glm::vec2 canvasPixel);  // drags the pressed control (a slider)
  void PointerUp(glm::vec2 canvasPixel);
  void Click(glm::vec2 canvasPixel);  // PointerDown then PointerUp at one point
  // A mouse event from the window, in window pixels from the top-left; mapped onto the screen
  // (Screen::width × Screen::height) and from there into each canvas's pixels.
  void WindowPointer(PointerPhase phase, glm::vec2 windowPixel, glm::vec2 windowSize);

  // Canvases that follow the screen catch up with its size (the window calls this on a resize;
  // the draw list and pointer input do it too).
  void FollowScreen();
  void EarlyFrame() override { FollowScreen(); }
  void Animate() override { ReadNavigationKeys(); }

  // --- keyboard and controller focus ---
  // The control that has the focus; it may be out of reach for now (under a dialogue).
  [[nodiscard]] Selectable* selected() const;
  // Gives the focus to `s` (null drops it and forgets where it has been). The ring shows on it while
  // the player steers by keys.
  void SetSelected(Selectable* s);
  // The ring is shown: the player steers by keys and the focused control can take them.
  [[nodiscard]] bool focusVisible() const { return focusShown_; }
  // The controls the keys can reach now, in drawing order.
  [[nodiscard]] std::vector<Selectable*> NavigationTargets();
  // One move of the focus, `direction` a unit step (y up): first to the focused control itself (a
  // slider's value), then to the nearest reachable control that way. With no focus (or a stale one)
  // the focus only lands on its default. False when nothing changed.
  bool Navigate(glm::vec2 direction);
  // Submits the focused control; with no focus (or a stale one) it lands on the default instead.
  bool Submit();
  // Clicks the topmost reachable back button; false when there is none.
  bool Back();
  // What a control shows: disabled, pressed by the pointer or a submit, focused, under the mouse.
  [[nodiscard]] SelectionState StateOf(const Selectable& s) const;

 private:
  [[nodiscard]] SelectionState StateOf(const Selectable& s, bool interactable) const;

 public:
  // The object of the topmost graphic that would take the pointer at this point, or null.
  [[nodiscard]] GameObject* RaycastTopmost(glm::vec2 canvasPixel);
  [[nodiscard]] std::vector<Canvas*> RootCanvases();  // in drawing order

 private:
  friend class Canvas;
  void AddCanvas(Canvas* canvas);
  // Where a pointer is in a given canvas's pixels.
  using PointIn = std::function<glm::vec2(const Canvas*)>;  // null: no canvas
  struct Branch {
    GroupState groups;
    std::optional<Rect> clip;
    glm::vec4 tint{1.0f};  // what disabled controls above do to the captions and icons below them
    // The nearest control at or above, with the state its target graphic shows in.
    const Selectable* control = nullptr;
    const void* controlTarget = nullptr;
    glm::vec4 controlTint{1.0f};
  };
  template <class Fn>
  void Walk(Fn&& visit);
  template <class Fn>
  void Visit(GameObject& go, const Branch& above, const Canvas& canvas, Fn& visit);
  GameObject* RaycastTopmost(const PointIn& point);
  Selectable* TargetAt(const PointIn& point);
  void Down(const PointIn& point);
  void Move(const PointIn& point);
  void Up(const PointIn& point);
  void AddFocusRing(const Selectable& s, const UiDrawItem& like);
  [[nodiscard]] bool Reachable(Selectable& s);
  // Makes sure the focus sits on a reachable control, if any should have it; true when it does.
  bool EnsureFocus();
  // A move or submit key: lands the focus if need be; true when the key may act on it.
  bool TakeKeys();
  [[nodiscard]] Selectable* DefaultFocus(const std::vector<Selectable*>& targets) const;
  void ReadNavigationKeys();
  void TrackHover();

  std::vector<Ref<Canvas>> canvases_;
  std::vector<UiDrawItem> drawList_;
  Ref<Selectable> pressed_;
  Ref<Selectable> hovered_;
  std::vector<Ref<Selectable>> focusHistory_;  // the focused control last
  bool keyboardMode_ = false;                  // the player steers by keys (until a pointer press)
  bool focusShown_ = false;                    // as of this frame's key reading (or the last key)
  double nextFocusSearch_ = 0.0;
  Ref<Selectable> submitted_;  // shows pressed for a moment after a submit
  double submittedUntil_ = 0.0;
  glm::vec2 heldDirection_{0.0f};
  double nextRepeat_ = 0.0;
  std::optional<glm::vec2> lastMouse_;
};

}  // namespace engine
