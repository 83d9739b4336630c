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

#include <cstdint>
#include <functional>
#include <optional>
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

enum class PointerPhase : std::int32_t { Down = 0, Move = 1, Up = 2 };
const char* ToString(PointerPhase phase);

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

  std::vector<Ref<Canvas>> canvases_;
  std::vector<UiDrawItem> drawList_;
  Ref<Selectable> pressed_;
};

}  // namespace engine
