/*
 * Walks the object trees of the root canvases to build the draw list, to find what lies under a
 * point and to gather the controls that keys can reach. One traversal serves all of these: it
 * hands each object a Branch holding the groups, clip and tints collected on the way down, so
 * drawing and hit tests share one order and one clip. Pointer calls remember the pressed control
 * between press and release, while key reading moves a focus kept as the last entry of a history.
 * StateOf turns those shared references into the state whose colours the next walk draws.
 */
#include "engine/ui/ui_service.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/application.h"
#include "engine/enum_names.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

constexpr std::array<EnumMember<PointerPhase>, 3> kPointerPhaseNames{{
    {PointerPhase::Down, "Down"},
    {PointerPhase::Move, "Move"},
    {PointerPhase::Up, "Up"},
}};

std::string ToString(PointerPhase phase) { return NameIn(kPointerPhaseNames, phase); }

UiService& UiService::Get() { return Engine::Current().Service<UiService>(); }

void UiService::AddCanvas(Canvas* canvas) { canvases_.emplace_back(canvas); }

std::vector<Canvas*> UiService::RootCanvases() {
  // A Ref to a destroyed canvas tests false, so dropping those first lets the loop below
  // dereference every entry.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.get();
    if (c->isActiveAndEnabled() && c->gameObject()->activeInHierarchy() && c->isRootCanvas()) out.push_back(c);
  }
  // Equal sorting orders fall back to creation order, which keeps overlapping canvases from
  // swapping places when the registration list changes.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->gameObject()->creationOrder() < b->gameObject()->creationOrder();
  });
  return out;
}

namespace {

// How long a control submitted by a key shows pressed.
constexpr double kSubmitFlashSeconds = 0.12;
// A held move key repeats after the first delay, then at the second.
constexpr double kRepeatDelay = 0.45;
constexpr double kRepeatInterval = 0.12;
// The comparison is strict: a stick at 0.5 still counts as centred, one at 0.51 as a full step.
constexpr float kStickThreshold = 0.5f;
// The focused control counts as one of these entries.
constexpr std::size_t kFocusHistory = 16;
constexpr double kFocusSearchInterval = 0.25;

// A disabled control is passed over, so in Visit the control inherited from above stays in charge
// of this object.
const Selectable* ControlOn(const GameObject& go) {
  for (const Selectable* s : go.GetComponents<Selectable>()) {
    if (s->isActiveAndEnabled()) return s;
  }
  return nullptr;
}

// Runs with a colour of their own need the tint separately, or coloured words would stay bright
// inside a dimmed caption. Tints above 1 can brighten a dark colour, but the clamp stops each
// channel at 1.
void Multiply(UiDrawItem& item, glm::vec4 tint) {
  if (tint == glm::vec4(1.0f)) return;
  item.color = glm::clamp(item.color * tint, 0.0f, 1.0f);
  for (TextRun& run : item.runs) {
    if (run.color) run.color = glm::clamp(*run.color * tint, 0.0f, 1.0f);
  }
}

// The root canvas a control draws in, for mapping a pointer into its pixels.
const Canvas* RootCanvasOf(const Component& c) {
  // The climb goes on to the top and keeps the last match, so under nested canvases the outermost
  // enabled one wins.
  const Canvas* found = nullptr;
  for (const Transform* t = c.transform(); t != nullptr; t = t->parent()) {
    if (const Canvas* canvas = t->gameObject()->GetComponent<Canvas>(); canvas != nullptr && canvas->enabled()) {
      found = canvas;
    }
  }
  return found;
}

glm::vec2 PointFor(const std::function<glm::vec2(const Canvas*)>& point, const Component& c) {
  return point(RootCanvasOf(c));
}

glm::vec2 ScreenSize() { return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}; }

// A point of `canvas` in screen pixels.
glm::vec2 CanvasToScreen(const Canvas& canvas, glm::vec2 canvasPixel) {
  const glm::vec2 size = canvas.size();
  // Guards the division below; written as a negated comparison, it catches NaN as well as zero.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return canvasPixel;
  // For example, (400, 300) on an 800 by 600 canvas lands at (800, 600) on a 1600 by 1200 screen.
  return canvasPixel * ScreenSize() / size;
}

// Where a control stands on screen (its centre, in screen pixels); empty when it has no rect.
std::optional<glm::vec2> ScreenCentre(const Selectable& s) {
  const RectTransform* rt = s.rectTransform();
  const Canvas* canvas = RootCanvasOf(s);
  if (rt == nullptr || canvas == nullptr) return std::nullopt;
  const Rect r = rt->WorldRect();
  // An element without area has no point a pointer could reach, so it drops out of focus moves.
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return std::nullopt;
  return CanvasToScreen(*canvas, r.center());
}

}  // namespace

// Calls the visitor for the object first and then recurses into its children, each call working on
// its own copy of the Branch. What one child adds therefore never leaks to its siblings.
template <class Fn>
void UiService::Visit(GameObject& go, const Branch& above, const Canvas& canvas, Fn& visit) {
  if (!go.IsAlive() || !go.activeInHierarchy()) return;
  Branch branch{
      CombineGroups(above.groups, go), above.clip, above.tint, above.control, above.controlTarget, above.controlTint};
  if (const Selectable* control = ControlOn(go)) {
    // Both the control's own switch and the groups around it must allow input; either one alone
    // shows it disabled.
    const bool interactable = control->interactable && branch.groups.interactable;
    branch.control = control;
    branch.controlTarget = control->TargetGraphic();
    // The state colour is meant for the target graphic only, so it is kept apart from the tint
    // that children inherit.
    branch.controlTint = above.tint * control->colors.ColorFor(StateOf(*control, interactable));
    // Only a disabled control dims its content. Nested ones multiply: 0.5 inside 0.5 gives 0.25.
    if (!interactable) branch.tint = above.tint * control->colors.disabledContentColor;
  }
  visit(go, branch, canvas);
  // A mask clips what lies below it, not its own graphics.
  if (const auto* mask = go.GetComponent<RectMask2D>(); mask != nullptr && mask->enabled()) {
    if (const auto* rt = dynamic_cast<const RectTransform*>(go.transform())) {
      const Rect r = rt->WorldRect();
      if (branch.clip) {
        const glm::vec2 mn = glm::max(branch.clip->min(), r.min());
        // Taking the maximum with mn keeps the size from going negative when the masks don't
        // overlap. Clips spanning 0 to 100 and 150 to 200 give 150 to 150, a width of zero, which
        // DrawList skips.
        const glm::vec2 mx = glm::max(mn, glm::min(branch.clip->max(), r.max()));
        branch.clip = Rect::MinMax(mn, mx);
      } else {
        branch.clip = r;
      }
    }
  }
  const Transform* t = go.transform();
  for (int i = 0; i < t->childCount(); ++i) Visit(*t->GetChild(i)->gameObject(), branch, canvas, visit);
}

template <class Fn>
void UiService::Walk(Fn&& visit) {
  // Canvas sizes must be current before any rect is read, or positions would belong to the old
  // screen size.
  FollowScreen();
  for (Canvas* canvas : RootCanvases()) {
    const Transform* parent = canvas->transform()->parent();
    // A root canvas can hang below an ordinary object, so the groups above it are worked out here.
    // Clip and tint start afresh.
    const Branch above{parent != nullptr ? EffectiveGroupState(*parent->gameObject()) : GroupState{}, std::nullopt};
    Visit(*canvas->gameObject(), above, *canvas, visit);
  }
}

void UiService::FollowScreen() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  for (const Ref<Canvas>& ref : canvases_) {
    if (ref->isRootCanvas()) ref->FollowScreen();
  }
}

const std::vector<UiDrawItem>& UiService::DrawList() {
  drawList_.clear();
  Walk([this](GameObject& go, const Branch& branch, const Canvas& canvas) {
    const auto* rt = dynamic_cast<const RectTransform*>(go.transform());
    // Returning here leaves out this object's graphics only; its children are still visited with
    // their own group state.
    if (rt == nullptr || !(branch.groups.alpha > 0.0f)) return;
    if (branch.clip && (branch.clip->width <= 0.0f || branch.clip->height <= 0.0f)) return;
    const Rect rect = rt->WorldRect();
    const std::array<glm::vec2, 4> corners = rt->WorldCorners();
    UiDrawItem base;
    base.rect = rect;
    base.corners = corners;
    base.clip = branch.clip;
    base.canvasSize = canvas.size();
    base.sortingOrder = canvas.sortingOrder;
    for (const Graphic* g : go.GetComponents<Graphic>()) {
      if (!g->enabled()) continue;
      UiDrawItem item = base;
      item.source = const_cast<Graphic*>(g);
      if (!g->BuildDrawItem(item, branch.groups.alpha)) continue;
      // The comparison is by address: the control's target graphic takes the state colour, while
      // its other graphics and those of its children take the inherited tint.
      Multiply(item, g == branch.controlTarget ? branch.controlTint : branch.tint);
      // Only quads are dropped by their alpha, since the runs of a text can carry colours of their
      // own.
      if (item.kind == UiDrawKind::Quad && !(item.color.a > 0.0f)) continue;
      drawList_.push_back(std::move(item));
    }
    // The ring goes over the control's own graphics, under its caption.
    if (branch.control != nullptr && branch.control->gameObject() == &go && focusShown_ &&
        branch.control == selected()) {
      // Hands the group alpha to AddFocusRing, which reads it from the colour of the item it
      // copies, so the ring fades with its control.
      base.color.a = branch.groups.alpha;
      AddFocusRing(*branch.control, base);
    }
  });
  return drawList_;
}

GameObject* UiService::RaycastTopmost(const PointIn& point) {
  GameObject* top = nullptr;
  Walk([&](GameObject& go, const Branch& branch, const Canvas& canvas) {
    if (!branch.groups.blocksRaycasts) return;
    const auto* rt = dynamic_cast<const RectTransform*>(go.transform());
    if (rt == nullptr) return;
    const std::vector<Graphic*> graphics = go.GetComponents<Graphic>();
    const bool target = std::any_of(graphics.begin(), graphics.end(),
                                    [](const Graphic* g) { return g->enabled() && g->raycastTarget; });
    if (!target) return;
    // The point is asked for anew on each canvas, because canvases of different sizes give the
    // same screen position different pixels.
    const glm::vec2 p = point(&canvas);
    if (branch.clip && !branch.clip->Contains(p)) return;
    if (rt->ContainsWorldPoint(p)) top = &go;  // later in the walk is higher up
  });
  return top;
}

// The given pixel is used unchanged on every canvas, whatever its size; WindowPointer is the entry
// that maps per canvas.
GameObject* UiService::RaycastTopmost(glm::vec2 canvasPixel) {
  return RaycastTopmost([canvasPixel](const Canvas*) { return canvasPixel; });
}

// Climbs from the topmost hit to the nearest enabled control. If there is none on the way up the
// result is null, and what lies beneath the hit is not tried. A control that is not interactable
// is still returned, so callers must ask CanRespond.
Selectable* UiService::TargetAt(const PointIn& point) {
  GameObject* hit = RaycastTopmost(point);
  for (const Transform* t = hit ? hit->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (Selectable* s : t->gameObject()->GetComponents<Selectable>()) {
      if (s->isActiveAndEnabled()) return s;
    }
  }
  return nullptr;
}

void UiService::Down(const PointIn& point) {
  keyboardMode_ = false;  // the pointer has taken over from the keys
  focusShown_ = false;
  Selectable* target = TargetAt(point);
  // Remembered even when the control cannot respond, so Move and Up ask again rather than rely on
  // the answer at press time.
  pressed_ = target;
  if (target != nullptr && target->CanRespond()) target->OnPointerDown(PointFor(point, *target));
}

void UiService::Move(const PointIn& point) {
  Selectable* pressed = pressed_.get();
  if (pressed != nullptr && pressed->CanRespond()) pressed->OnPointerDrag(PointFor(point, *pressed));
}

void UiService::Up(const PointIn& point) {
  Selectable* pressed = pressed_.get();
  // Cleared before the handlers run, so StateOf no longer reports the control as pressed while
  // they do.
  pressed_.reset();
  // The release is sent without asking CanRespond, so a control locked during the press still
  // learns that it ended. The click below does ask.
  if (pressed != nullptr) pressed->OnPointerUp(PointFor(point, *pressed));
  if (pressed == nullptr || TargetAt(point) != pressed) return;
  if (pressed->CanRespond()) pressed->OnPointerClick();
}

void UiService::PointerDown(glm::vec2 canvasPixel) {
  Down([canvasPixel](const Canvas*) { return canvasPixel; });
}
void UiService::PointerMove(glm::vec2 canvasPixel) {
  Move([canvasPixel](const Canvas*) { return canvasPixel; });
}
void UiService::PointerUp(glm::vec2 canvasPixel) {
  Up([canvasPixel](const Canvas*) { return canvasPixel; });
}

// Both halves do their own hit test, so a press that hides or covers its control produces no
// click.
void UiService::Click(glm::vec2 canvasPixel) {
  PointerDown(canvasPixel);
  PointerUp(canvasPixel);
}

void UiService::WindowPointer(PointerPhase phase, glm::vec2 windowPixel, glm::vec2 windowSize) {
  if (!(windowSize.x > 0.0f) || !(windowSize.y > 0.0f)) return;
  if (!std::isfinite(windowPixel.x) || !std::isfinite(windowPixel.y)) return;
  // Scales to the screen and turns y upside down. In an 800 by 600 window over a 1600 by 1200
  // screen, (200, 150) becomes x = 400 and y = 0.75 * 1200 = 900.
  const glm::vec2 screen(windowPixel.x / windowSize.x * static_cast<float>(Screen::width),
                         (1.0f - windowPixel.y / windowSize.y) * static_cast<float>(Screen::height));
  const PointIn point = [screen](const Canvas* canvas) {
    return canvas != nullptr ? canvas->ScreenToCanvas(screen) : screen;
  };
  switch (phase) {
    case PointerPhase::Down:
      Down(point);
      break;
    case PointerPhase::Move:
      Move(point);
      break;
    case PointerPhase::Up:
      Up(point);
      break;
  }
}

void UiService::AddFocusRing(const Selectable& s, const UiDrawItem& like) {
  const ColorBlock& c = s.colors;
  if (!(c.focusOutline.a > 0.0f) || !(c.focusOutlineWidth > 0.0f)) return;
  const Rect r = like.rect;
  const float w = c.focusOutlineWidth;
  // The lower and upper strips include the corners and the side strips stop short of them, so a
  // translucent ring has no darker overlaps. A rect at (10, 20) of 100 by 40 with width 2 gets a
  // lower strip at (8, 18) of 104 by 2 and a left one at (8, 20) of 2 by 40.
  const Rect sides[] = {
      Rect{r.x - w, r.y - w, r.width + 2.0f * w, w},         // below
      Rect{r.x - w, r.y + r.height, r.width + 2.0f * w, w},  // above
      Rect{r.x - w, r.y, w, r.height},                       // left
      Rect{r.x + r.width, r.y, w, r.height},                 // right
  };
  for (const Rect& side : sides) {
    // Copying the item keeps the clip, canvas size and sorting order, so a mask cuts the ring as
    // it cuts the control.
    UiDrawItem item = like;
    item.kind = UiDrawKind::Quad;
    item.rect = side;
    item.corners = {side.min(), glm::vec2(side.x + side.width, side.y), side.max(),
                    glm::vec2(side.x, side.y + side.height)};
    item.color = glm::vec4(glm::vec3(c.focusOutline), c.focusOutline.a * like.color.a);
    drawList_.push_back(std::move(item));
  }
}

// Null also when the last holder has been destroyed; older entries are not consulted here, that is
// left to EnsureFocus.
Selectable* UiService::selected() const { return focusHistory_.empty() ? nullptr : focusHistory_.back().get(); }

void UiService::SetSelected(Selectable* s) {
  // Removing an earlier entry for the same control keeps each one in the history once, so focusing
  // it again moves it to the end.
  std::erase_if(focusHistory_, [s](const Ref<Selectable>& r) { return !r || r.get() == s; });
  if (s == nullptr) {
    focusHistory_.clear();
    return;
  }
  focusHistory_.emplace_back(s);
  if (focusHistory_.size() > kFocusHistory) focusHistory_.erase(focusHistory_.begin());
}

bool UiService::Reachable(Selectable& s) {
  if (!s.CanRespond() || s.navigation == NavigationMode::None) return false;
  const std::optional<glm::vec2> centre = ScreenCentre(s);
  if (!centre) return false;
  const glm::vec2 screen = ScreenSize();
  if (centre->x < 0.0f || centre->y < 0.0f || centre->x > screen.x || centre->y > screen.y) return false;
  const glm::vec2 at = *centre;
  const PointIn point = [at](const Canvas* canvas) { return canvas != nullptr ? canvas->ScreenToCanvas(at) : at; };
  // Hit-tests the control's own centre. A graphic of a child there still counts, because TargetAt
  // climbs to the control, whereas an overlay yields something else. Each call walks all the
  // canvases.
  return TargetAt(point) == &s;
}

std::vector<Selectable*> UiService::NavigationTargets() {
  std::vector<Selectable*> found;
  Walk([&found](GameObject& go, const Branch& branch, const Canvas&) {
    if (!branch.groups.interactable) return;
    for (Selectable* s : go.GetComponents<Selectable>()) {
      if (s->isActiveAndEnabled() && s->interactable && s->navigation != NavigationMode::None) found.push_back(s);
    }
  });
  // Filtered after the walk has ended, since Reachable starts a walk of its own for each
  // candidate. The order of the rest is kept, and DefaultFocus relies on it.
  std::erase_if(found, [this](Selectable* s) { return !Reachable(*s); });
  return found;
}

Selectable* UiService::DefaultFocus(const std::vector<Selectable*>& targets) const {
  // Targets come in drawing order, so searching from the back finds the topmost default.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if ((*it)->defaultFocus) return *it;
  }
  return nullptr;
}

bool UiService::EnsureFocus() {
  Selectable* current = selected();
  // The common case ends here with a single hit test, without gathering every target.
  if (current != nullptr && Reachable(*current)) return true;
  const std::vector<Selectable*> targets = NavigationTargets();
  const auto reachable = [&targets](const Selectable* s) {
    return s != nullptr && std::find(targets.begin(), targets.end(), s) != targets.end();
  };
  // Newest first, so closing a dialogue returns the focus to the control that held it just before.
  for (auto it = focusHistory_.rbegin(); it != focusHistory_.rend(); ++it) {
    if (reachable(it->get())) {
      // Copied out of the iterator because SetSelected erases from the history and appends to it,
      // which invalidates `it`; the loop must return straight after.
      Selectable* back = it->get();
      SetSelected(back);
      return true;
    }
  }
  if (Selectable* fallback = DefaultFocus(targets)) {
    SetSelected(fallback);
    return true;
  }
  // Nothing to go to; the history stays, for a dialogue that hid the screen for a moment.
  return false;
}

bool UiService::TakeKeys() {
  const bool wasSteering = keyboardMode_;
  Selectable* before = selected();
  // Must be read before EnsureFocus, which may move the selection and make a stale focus look
  // valid.
  const bool valid = before != nullptr && Reachable(*before);
  if (!EnsureFocus()) return false;
  keyboardMode_ = true;
  focusShown_ = true;
  // The first key only shows where the focus is, or lands it: it acts from the next one on.
  return wasSteering && valid;
}

bool UiService::Navigate(glm::vec2 direction) {
  // The key was spent on showing or landing the focus; the result tells whether any control holds
  // it.
  if (!TakeKeys()) return selected() != nullptr;
  Selectable* current = selected();
  if (current->OnNavigate(direction)) return true;
  const std::optional<glm::vec2> from = ScreenCentre(*current);
  if (!from) return false;
  // The best lies far along the direction and close: the score falls with the distance squared, so
  // a near control a little off the line beats a far one straight ahead.
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* candidate : NavigationTargets()) {
    if (candidate == current) continue;
    const std::optional<glm::vec2> to = ScreenCentre(*candidate);
    if (!to) continue;
    const glm::vec2 offset = *to - *from;
    const float along = glm::dot(offset, direction);
    // Drops controls behind or exactly abreast. It also drops one at the same centre, which would
    // make the division below zero by zero.
    if (!(along > 0.0f)) continue;
    // Moving right, a control at offset (100, 0) scores 100 / 10000 = 0.01 and one at (50, 20)
    // scores 50 / 2900, about 0.017, so the nearer one wins.
    const float score = along / glm::dot(offset, offset);
    if (score > bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  if (best == nullptr) return false;
  SetSelected(best);
  return true;
}

bool UiService::Submit() {
  if (!TakeKeys()) return selected() != nullptr;
  Selectable* current = selected();
  submitted_ = current;
  // Set before OnSubmit, whose handlers may change the scene, so nothing needs to touch the
  // control afterwards. Unscaled time lets the flash end even while game time stands still.
  submittedUntil_ = Time::unscaledTimeAsDouble + kSubmitFlashSeconds;
  current->OnSubmit();
  return true;
}

bool UiService::Back() {
  std::vector<Button*> found;
  Walk([&found](GameObject& go, const Branch& branch, const Canvas&) {
    if (!branch.groups.interactable) return;
    for (Button* b : go.GetComponents<Button>()) {
      if (b->isBackButton && b->isActiveAndEnabled() && b->interactable) found.push_back(b);
    }
  });
  // Drawn last means on top, so the back button of a dialogue is tried before that of the screen
  // beneath it.
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    Button* button = *it;
    // Reachable asks for navigation; a back button out of the focus order still answers Escape.
    const NavigationMode mode = button->navigation;
    button->navigation = NavigationMode::Automatic;
    const bool reachable = Reachable(*button);
    // Restored before Click, so handlers see the button's real setting and nothing is written to
    // it after they have run.
    button->navigation = mode;
    if (!reachable) continue;
    button->Click();
    return true;
  }
  return false;
}

SelectionState UiService::StateOf(const Selectable& s) const { return StateOf(s, s.IsInteractable()); }

// The order of the tests is the priority: a pressed control that also has the focus shows pressed,
// and a focused one under the mouse shows selected. Destroyed controls read as null and so match
// nothing.
SelectionState UiService::StateOf(const Selectable& s, bool interactable) const {
  if (!interactable) return SelectionState::Disabled;
  if (pressed_.get() == &s) return SelectionState::Pressed;
  if (submitted_.get() == &s && Time::unscaledTimeAsDouble < submittedUntil_) return SelectionState::Pressed;
  if (focusShown_ && selected() == &s) return SelectionState::Selected;
  if (hovered_.get() == &s) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void UiService::TrackHover() {
  if (Engine::Current().FindService<Input>() == nullptr) return;
  const glm::vec2 mouse = Input::mousePosition();
  // The hover is worked out only when the mouse moves, which spares a walk per frame; a control
  // that appears under a resting mouse is not highlighted until then.
  if (lastMouse_ && *lastMouse_ == mouse) return;
  const bool moved = lastMouse_.has_value();
  lastMouse_ = mouse;
  if (!moved) return;  // where the mouse starts is not where the player put it
  const PointIn point = [mouse](const Canvas* canvas) {
    return canvas != nullptr ? canvas->ScreenToCanvas(mouse) : mouse;
  };
  hovered_ = TargetAt(point);
}

void UiService::ReadNavigationKeys() {
  if (Engine::Current().FindService<Input>() == nullptr) return;
  TrackHover();
  // While the player steers by keys, a focus whose control went away moves on at once (to the next
  // screen's default after a change of scene), so the ring never points at nothing. A fruitless
  // search is not repeated every frame.
  const double now = Time::unscaledTimeAsDouble;
  focusShown_ = false;
  if (keyboardMode_) {
    Selectable* current = selected();
    if (current != nullptr && Reachable(*current)) {
      focusShown_ = true;
    } else if (now >= nextFocusSearch_) {
      focusShown_ = EnsureFocus();
      // Until this time passes the ring stays hidden and the search is skipped, though a move or
      // submit key still searches at once through TakeKeys.
      if (!focusShown_) nextFocusSearch_ = now + kFocusSearchInterval;
    }
  }

  const auto key = [](const char* name) { return Input::GetKey(name); };
  const auto keyDown = [](const char* name) { return Input::GetKeyDown(name); };
  const auto pad = [](const char* name) { return Input::GetControllerButton(name); };
  const auto padDown = [](const char* name) { return Input::GetControllerButtonDown(name); };
  const auto axisStep = [](float v) { return v > kStickThreshold ? 1.0f : (v < -kStickThreshold ? -1.0f : 0.0f); };
  // One of the four steps, the stronger axis winning.
  const auto step = [](glm::vec2 v) {
    if (v.x == 0.0f && v.y == 0.0f) return glm::vec2(0.0f);
    // A tie goes to the horizontal, so right and up together step right.
    if (std::abs(v.x) >= std::abs(v.y)) return glm::vec2(v.x > 0.0f ? 1.0f : -1.0f, 0.0f);
    return glm::vec2(0.0f, v.y > 0.0f ? 1.0f : -1.0f);
  };
  // Opposite keys held together cancel to zero.
  const auto pair = [](bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); };

  // Keyboard and d-pad are added up, so both pressed the same way give 2; step reduces that to a
  // unit direction.
  const glm::vec2 pressed = step({pair(keyDown("left"), keyDown("right")) + pair(padDown("dpleft"), padDown("dpright")),
                                  pair(keyDown("down"), keyDown("up")) + pair(padDown("dpdown"), padDown("dpup"))});
  // SDL's stick reads down as positive.
  const glm::vec2 held = step(
      {pair(key("left"), key("right")) + pair(pad("dpleft"), pad("dpright")) +
           axisStep(Input::GetControllerAxis("leftx")),
       pair(key("down"), key("up")) + pair(pad("dpdown"), pad("dpup")) - axisStep(Input::GetControllerAxis("lefty"))});
  if (pressed != glm::vec2(0.0f)) {
    Navigate(pressed);
    // Storing the held direction keeps the next frame from taking the same press for a change and
    // moving twice.
    heldDirection_ = held;
    nextRepeat_ = now + kRepeatDelay;
  } else if (held != heldDirection_) {
    // Reached when the stick tilts or one of several held keys is let go: with right and up held,
    // releasing right moves up once. Back at the centre it only resets the direction.
    heldDirection_ = held;
    if (held != glm::vec2(0.0f)) Navigate(held);
    nextRepeat_ = now + kRepeatDelay;
  } else if (held != glm::vec2(0.0f) && now >= nextRepeat_) {
    // A key held from time 0 moves at 0, about 0.45, 0.57 and 0.69 seconds, each at the first
    // frame past its time.
    Navigate(held);
    nextRepeat_ = now + kRepeatInterval;
  }

  // Runs after the move, so a submit in the same frame acts on the newly focused control. Several
  // submit keys at once count as one.
  if (keyDown("return") || keyDown("keypad enter") || keyDown("space") || padDown("a")) Submit();
  if (keyDown("escape") || keyDown("ac back") || padDown("b")) Back();
}

}  // namespace engine
