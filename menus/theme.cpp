/*
 * Draws the menus' look without image files: it computes the sky, skyline and disc textures and
 * assembles panels, captions, buttons, bars and marks from simple elements. Element places an
 * object by its anchors; when a Layout also has a portrait place, Put attaches an
 * OrientationLayout that holds both and switches between them. SkylineCrop and LockWatcher go on
 * checking each frame, and change something only when the strip's width or the button's state has
 * changed. The generated textures are made on first use and shared from then on.
 */
#include "menus/theme.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/image/sprite.h"
#include "engine/image/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"

namespace LumoraInteractive::Forgeline::Theme {
namespace {

using glm::vec2;
using glm::vec4;

// The cast is unchecked, so it may be used only on objects created with a RectTransform, as the
// interface elements here are.
engine::RectTransform* Rt(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

glm::u8vec4 Bytes(vec4 c) {
  // Clamping comes first, since a value over 1 would not fit in a byte. 1.15 gives 255, and 0.5
  // gives 127.5, rounded to 128.
  const auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Scales the colour but keeps its alpha, so a darker shade is no more transparent.
vec4 Shade(vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A small generator of its own, so the skyline is the same on every run and every machine.
struct Lcg {
  std::uint32_t state;
  std::uint32_t Next() {
    // Unsigned arithmetic wraps at 32 bits by definition, which is what makes the sequence the
    // same everywhere.
    state = state * 1664525u + 1013904223u;
    // The lowest bits of such a generator repeat after very few steps, so the bottom eight are
    // dropped.
    return state >> 8;
  }
  // Both ends are included: Range(30, 70) takes the remainder by 41, giving 30 plus 0 to 40. hi
  // must not be below lo, as lo - 1 would divide by zero.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }
  // Runs from 0 to 0.9999 and never reaches 1.
  float Unit() { return static_cast<float>(Next() % 10000u) / 10000.0f; }
};

constexpr int kSkylineWidth = 1024;
constexpr int kSkylineHeight = 192;
constexpr float kSkylinePixels = 210.0f;  // on screen

// Buildings along the bottom of the texture, far ones pale and tall, near ones dark with lit windows.
std::shared_ptr<engine::Texture> MakeSkyline() {
  // All zero means fully transparent, so the sky shows wherever no building is drawn.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSkylineWidth) * kSkylineHeight * 4, 0);
  auto texture = std::make_shared<engine::Texture>(kSkylineWidth, kSkylineHeight, std::move(rgba));
  // Row 0 is the top of the texture, so a building is filled from its roof row downwards. The
  // limits clip one that runs over the right edge.
  const auto fill = [&](int x0, int x1, int top, glm::u8vec4 colour) {
    for (int x = std::max(0, x0); x < std::min(kSkylineWidth, x1); ++x) {
      for (int y = std::max(0, top); y < kSkylineHeight; ++y) texture->SetPixel(x, y, colour);
    }
  };
  // Every draw moves the sequence on, so adding, removing or reordering one changes all the
  // buildings after it.
  Lcg rng{20261225u};
  const glm::u8vec4 far = Bytes({0.17f, 0.11f, 0.27f, 1.0f});
  for (int x = 0; x < kSkylineWidth;) {
    const int w = rng.Range(30, 70);
    // Leaves two clear columns between neighbours. Heights of 70 to 170 put the roofs between rows
    // 122 and 22.
    fill(x, x + w - 2, kSkylineHeight - rng.Range(70, 170), far);
    x += w;
  }
  const glm::u8vec4 nearColour = Bytes({0.06f, 0.05f, 0.12f, 1.0f});
  const glm::u8vec4 lit = Bytes({1.0f, 0.80f, 0.42f, 1.0f});
  const glm::u8vec4 dim = Bytes({0.35f, 0.30f, 0.45f, 1.0f});
  for (int x = 0; x < kSkylineWidth;) {
    const int w = rng.Range(40, 90);
    // Near roofs stay lower than the tallest far ones, at most 125 against 170, so the pale row
    // shows above them.
    const int top = kSkylineHeight - rng.Range(40, 125);
    fill(x, x + w - 3, top, nearColour);
    // About three buildings in ten get one, two columns wide. The fill goes on down through the
    // building in the same colour, so only the part above the roof shows, and it must come before
    // the windows.
    if (rng.Unit() < 0.3f) fill(x + w / 2 - 1, x + w / 2 + 1, top - rng.Range(8, 22), nearColour);  // a mast
    // Windows are 3 by 4 pixels on a grid of 8 by 10, kept clear of the roof and the walls.
    for (int wy = top + 8; wy < kSkylineHeight - 6; wy += 10) {
      for (int wx = x + 6; wx < x + w - 9; wx += 8) {
        const float roll = rng.Unit();
        // About 55 in 100 windows stay dark, the next 30 are lit and the last 15 dim: a roll of
        // 0.6 is lit, 0.9 is dim.
        if (roll < 0.55f) continue;
        const glm::u8vec4 c = roll < 0.85f ? lit : dim;
        for (int px = wx; px < wx + 3; ++px) {
          for (int py = wy; py < wy + 4; ++py) texture->SetPixel(px, py, c);
        }
      }
    }
    x += w;
  }
  return texture;
}

// Top to bottom: night, dusk, a warm glow on the horizon.
std::shared_ptr<engine::Texture> MakeSky() {
  constexpr int kHeight = 128;
  // One column is enough, because the colour changes only with height and the image is stretched
  // across the screen.
  auto texture = std::make_shared<engine::Texture>(1, kHeight,
                                                   std::vector<std::uint8_t>(static_cast<std::size_t>(kHeight) * 4, 0));
  const vec4 glow{0.62f, 0.30f, 0.32f, 1.0f};
  for (int y = 0; y < kHeight; ++y) {
    // Dividing by kHeight - 1 makes the last row exactly 1, so the gradient reaches its full glow.
    const float t = static_cast<float>(y) / static_cast<float>(kHeight - 1);
    // Both blends give kSkyHorizon at 0.75, so there is no seam. Row 96 has t of about 0.756 and
    // is roughly 2 percent of the way to the glow.
    const vec4 c =
        t < 0.75f ? glm::mix(kSkyTop, kSkyHorizon, t / 0.75f) : glm::mix(kSkyHorizon, glow, (t - 0.75f) / 0.25f);
    texture->SetPixel(0, y, Bytes(c));
  }
  return texture;
}

std::shared_ptr<engine::Texture> MakeDisc() {
  constexpr int kSize = 128;
  auto texture = std::make_shared<engine::Texture>(
      kSize, kSize, std::vector<std::uint8_t>(static_cast<std::size_t>(kSize) * kSize * 4, 0));
  const float r = kSize * 0.5f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The half pixel measures from pixel centres, which keeps the disc symmetrical.
      const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      const float a = std::clamp(r - d, 0.0f, 1.0f);  // one pixel of soft edge
      // White, so that an image's colour alone decides the tint; the moon and both parts of a coin
      // share this disc.
      texture->SetPixel(x, y, Bytes({1.0f, 1.0f, 1.0f, a}));
    }
  }
  return texture;
}

// Shows the widest stretch of the skyline that fits the strip without squeezing it.
class SkylineCrop : public engine::Component {
 public:
  void Awake() override { Fit(); }
  // The strip may have no size yet in Awake, so the fit is tried again each frame, which also
  // follows a resized window.
  void Update() override { Fit(); }

 private:
  void Fit() {
    auto* image = gameObject()->GetComponent<engine::Image>();
    const auto* rt = dynamic_cast<const engine::RectTransform*>(transform());
    if (image == nullptr || rt == nullptr) return;
    const engine::Rect r = rt->rect();
    // Written as a negated test so that a height that is not a number is refused too. fitted_
    // starts at -1, which no real width equals, so the first usable size always goes through.
    if (!(r.height > 0.0f) || r.width == fitted_) return;
    fitted_ = r.width;
    const std::shared_ptr<engine::Texture> texture = SkylineTexture();
    // Keeps the strip's proportions: 840 by 210 shows 192 * 840 / 210 = 768 texture columns. A
    // strip 1920 wide would need about 1755, so it gets all 1024 and is stretched.
    const float width = std::min(static_cast<float>(texture->width()),
                                 std::max(1.0f, static_cast<float>(texture->height()) * r.width / r.height));
    image->sprite =
        engine::Sprite::Create(texture, engine::Rect{0.0f, 0.0f, width, static_cast<float>(texture->height())});
  }
  float fitted_ = -1.0f;
};

// Keeps a lock mark in step with its button by looking at interactable each frame, so code that
// enables or disables the button need not know about the mark.
class LockWatcher : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> mark;
  void Awake() override { Show(); }
  void Update() override { Show(); }

 private:
  void Show() {
    engine::Button* b = button.get();
    engine::GameObject* m = mark.get();
    if (b == nullptr || m == nullptr) return;
    const bool locked = !b->interactable;
    // SetActive is called only on a real change, not on every frame.
    if (m->activeSelf() != locked) m->SetActive(locked);
  }
};

engine::Image* Box(const std::string& name, engine::Transform* parent, const Layout& at, vec4 colour) {
  auto* image = Element(name, parent, at)->AddComponent<engine::Image>();
  image->color = colour;
  return image;
}

engine::Image* Decoration(const std::string& name, engine::Transform* parent, const Layout& at, vec4 colour) {
  engine::Image* image = Box(name, parent, at, colour);
  // Purely visual parts must not catch the pointer, or they would take clicks meant for the button
  // or panel they lie on.
  image->raycastTarget = false;
  return image;
}

}  // namespace

// A square screen counts as landscape.
bool Portrait() { return engine::Screen::height > engine::Screen::width; }

void OrientationLayout::Apply() {
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  if (rt == nullptr) return;
  const bool portraitNow = Portrait();
  // The anchors are written only when the orientation changes, so adjustments made in between are
  // kept.
  if (appliedPortrait_ == portraitNow) return;
  appliedPortrait_ = portraitNow;
  const Theme::Place& at = portraitNow ? portrait : landscape;
  rt->SetAnchors(at.from, at.to);
}

engine::GameObject* Element(const std::string& name, engine::Transform* parent, const Layout& at) {
  engine::GameObject* go = engine::ui_builder::Element(name, parent, at.landscape.from, at.landscape.to);
  if (at.portrait) Put(go, at);
  return go;
}

void Put(engine::GameObject* element, const Layout& at) {
  auto* follow = element->GetComponent<OrientationLayout>();
  if (!at.portrait) {
    // A follower left behind would move the element back to its old places at the next turn of the
    // screen.
    if (follow != nullptr) engine::Destroy(follow);
    Rt(element)->SetAnchors(at.landscape.from, at.landscape.to);
    return;
  }
  if (follow == nullptr) follow = element->AddComponent<OrientationLayout>();
  // Both places are set before Apply, which reads them.
  follow->landscape = at.landscape;
  follow->portrait = *at.portrait;
  follow->Apply();
  // A fresh layout, even when the shape it was laid out for has not changed.
  Rt(element)->SetAnchors(Portrait() ? at.portrait->from : at.landscape.from,
                          Portrait() ? at.portrait->to : at.landscape.to);
}

glm::vec4 ColourOf(Style style) {
  switch (style) {
    case Style::Primary:
      return kPrimary;
    case Style::Secondary:
      return kSecondary;
    case Style::Accent:
      return kAccent;
    case Style::Danger:
      return kDanger;
    case Style::Success:
      return kSuccess;
  }
  // Reached only by a value outside the enum.
  return kPrimary;
}

std::shared_ptr<engine::Texture> SkylineTexture() {
  static const std::shared_ptr<engine::Texture> texture = MakeSkyline();
  return texture;
}

std::shared_ptr<engine::Sprite> DiscSprite() {
  static const std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(MakeDisc());
  return sprite;
}

engine::GameObject* Backdrop(engine::Transform* parent) {
  engine::Image* sky = Decoration("Backdrop", parent, Layout::Fill(), kInk);
  static const std::shared_ptr<engine::Sprite> skySprite = engine::Sprite::Create(MakeSky());
  sky->sprite = skySprite;
  engine::Transform* s = sky->transform();

  // A scatter of stars over the upper sky, the same every time.
  Lcg rng{7u};
  for (int i = 0; i < 36; ++i) {
    // Stars keep to heights from 0.45 up to the top. Both anchors are the same point, so the
    // offsets below alone give the star its size.
    const vec2 at(rng.Unit(), 0.45f + 0.55f * rng.Unit());
    engine::Image* star = Decoration("Star", s, {at, at}, vec4(1.0f, 0.96f, 0.88f, 0.35f + 0.5f * rng.Unit()));
    const float size = rng.Unit() < 0.2f ? 3.0f : 2.0f;
    Rt(star->gameObject())->SetOffsets(vec2(-size * 0.5f), vec2(size * 0.5f));
  }
  // A point in each orientation, upper left in landscape and upper right in portrait; the offsets
  // make it 64 across in both.
  engine::Image* moon =
      Decoration("Moon", s, Layout({{0.075f, 0.8f}, {0.075f, 0.8f}}, {{0.86f, 0.955f}, {0.86f, 0.955f}}),
                 vec4(1.0f, 0.94f, 0.82f, 0.92f));
  moon->sprite = DiscSprite();
  Rt(moon->gameObject())->SetOffsets(vec2(-32.0f), vec2(32.0f));

  engine::Image* skyline = Decoration("Skyline", s, {vec2(0.0f), vec2(1.0f, 0.0f)}, kInk);
  // The anchors span the width but have no height, so the strip is always kSkylinePixels tall,
  // whatever the screen.
  Rt(skyline->gameObject())->SetOffsets(vec2(0.0f), vec2(0.0f, kSkylinePixels));
  skyline->gameObject()->AddComponent<SkylineCrop>();
  return sky->gameObject();
}

engine::GameObject* Screen(const std::string& name) {
  engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>(name);
  root->AddComponent<engine::Canvas>();
  // Added first, so the controls a caller adds later come after it and are drawn over it.
  Backdrop(root->transform());
  return root;
}

engine::GameObject* Panel(const std::string& name, engine::Transform* parent, const Layout& at, vec4 colour) {
  engine::Image* edge = Box(name, parent, at, kPanelEdge);
  engine::Image* face = Decoration("Face", edge->transform(), Layout::Fill(), colour);
  // Insets the face by 2 on each side; the box behind shows through there as the border.
  Rt(face->gameObject())->SetOffsets(vec2(2.0f), vec2(-2.0f));
  return edge->gameObject();
}

engine::GameObject* Modal(const std::string& name, engine::Transform* parent, const Layout& at) {
  engine::Image* scrim = Box(name, parent, Layout::Fill(), kScrim);  // a raycast target: nothing below is hit
  Panel("Panel", scrim->transform(), at);
  // Callers put their content in the child named "Panel", but show or hide the whole through this
  // object.
  return scrim->gameObject();
}

engine::Text* Caption(const std::string& name, engine::Transform* parent, const Layout& at, const std::string& text,
                      int fontSize, vec4 colour, engine::TextAnchor alignment) {
  engine::Text* label =
      engine::ui_builder::Label(name, parent, at.landscape.from, at.landscape.to, fontSize, alignment, colour, text);
  if (at.portrait) Put(label->gameObject(), at);
  return label;
}

engine::Text* Title(const std::string& name, engine::Transform* parent, const Layout& at, const std::string& text,
                    int fontSize, vec4 colour) {
  engine::Text* shadow = Caption(name + "Shadow", parent, at, text, fontSize, vec4(0.0f, 0.0f, 0.0f, 0.55f));
  // Equal offsets on both corners move the text 3 right and 4 down without resizing it. The shadow
  // is created before the title so that it lies beneath.
  Rt(shadow->gameObject())->SetOffsets(vec2(3.0f, -4.0f), vec2(3.0f, -4.0f));
  return Caption(name, parent, at, text, fontSize, colour);
}

// Shared by Button and the store's tiles, so every button answers focus and presses in the same
// way.
void StyleStates(engine::Button& button) {
  engine::ColorBlock& c = button.colors;
  c.highlightedColor = vec4(1.15f, 1.15f, 1.15f, 1.0f);
  c.selectedColor = vec4(1.18f, 1.18f, 1.18f, 1.0f);
  c.pressedColor = vec4(0.68f, 0.68f, 0.72f, 1.0f);
  c.disabledColor = vec4(0.42f, 0.44f, 0.52f, 0.9f);
  c.disabledContentColor = vec4(1.0f, 1.0f, 1.0f, 0.38f);
  c.focusOutline = kInk;
  c.focusOutlineWidth = 4.0f;
}

engine::Button* Button(const std::string& name, const std::string& caption, engine::Transform* parent, const Layout& at,
                       const engine::Object* owner, std::function<void()> onClick, ButtonSpec spec) {
  const vec4 colour = ColourOf(spec.style);
  engine::Image* face = Box(name, parent, at, colour);
  engine::Transform* f = face->transform();
  engine::Image* lip = Decoration("Lip", f, {vec2(0.0f), vec2(1.0f, 0.0f)}, Shade(colour, 0.55f));
  Rt(lip->gameObject())->SetOffsets(vec2(0.0f), vec2(0.0f, 6.0f));
  engine::Image* shine = Decoration("Shine", f, {vec2(0.0f, 0.5f), vec2(1.0f)}, vec4(1.0f, 1.0f, 1.0f, 0.08f));
  Rt(shine->gameObject())->SetOffsets(vec2(0.0f), vec2(0.0f));
  // The accent face takes dark lettering; the other styles take the light ink.
  const vec4 ink = spec.style == Style::Accent ? kInkDark : kInk;
  engine::Text* label = engine::ui_builder::Label("Text", f, vec2(0.0f), vec2(1.0f), spec.fontSize,
                                                  engine::TextAnchor::MiddleCenter, ink, caption);
  Rt(label->gameObject())->SetOffsets(vec2(6.0f, 4.0f), vec2(-6.0f, 0.0f));  // clear of the lip
  label->resizeTextForBestFit = true;  // a long word shrinks rather than spilling out of the face
  // Keeps the minimum from exceeding the maximum: a size of 10 shrinks no further than 10, not up
  // to 12.
  label->resizeTextMinSize = std::min(12, spec.fontSize);
  label->resizeTextMaxSize = spec.fontSize;

  auto* button = face->gameObject()->AddComponent<engine::Button>();
  button->targetGraphic = face;
  button->isBackButton = spec.back;
  button->defaultFocus = spec.first;
  StyleStates(*button);
  // A caller may pass an empty function and attach its own listener afterwards, as the store does
  // for its Close button.
  if (onClick) button->onClick.AddListener(std::move(onClick), owner);
  return button;
}

engine::Image* FillBar(const std::string& name, engine::Transform* parent, const Layout& at, vec4 colour) {
  engine::Image* track = Decoration(name, parent, at, kTrack);
  engine::Image* fill = Decoration("Fill", track->transform(), Layout::Fill(), colour);
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->SetFillAmount(0.0f);
  // Returns the inner fill, not the named track, since its amount is what callers change. An
  // attribute of 65 becomes 0.65.
  return fill;
}

engine::GameObject* Coin(const std::string& name, engine::Transform* parent, glm::vec2 anchor, float size) {
  engine::Image* rim = Decoration(name, parent, {anchor, anchor}, vec4(0.78f, 0.47f, 0.06f, 1.0f));
  // Sized around a single point, so the coin stays round whatever the shape of its parent.
  Rt(rim->gameObject())->SetOffsets(vec2(-size * 0.5f), vec2(size * 0.5f));
  rim->sprite = DiscSprite();
  // The face covers the middle 72 percent, leaving the rim visible: about 52 across on a coin of
  // 72.
  engine::Image* face = Decoration("Face", rim->transform(), {vec2(0.14f), vec2(0.86f)}, kAccent);
  face->sprite = DiscSprite();
  Decoration("Mark", face->transform(), {vec2(0.4f, 0.25f), vec2(0.6f, 0.75f)}, vec4(0.85f, 0.55f, 0.08f, 1.0f));
  return rim->gameObject();
}

engine::GameObject* LockMark(engine::Button& button) {
  engine::GameObject* lock = Element("Lock", button.transform(), {vec2(0.5f), vec2(0.5f)});
  Rt(lock)->SetOffsets(vec2(-16.0f, -20.0f), vec2(16.0f, 18.0f));
  engine::Transform* l = lock->transform();
  // Drawn over a dimmed face, so full white reads as a soft grey.
  const vec4 ink(1.0f, 1.0f, 1.0f, 1.0f);
  Decoration("Body", l, {vec2(0.0f), vec2(1.0f, 0.58f)}, ink);
  // The posts start at 0.56, just below the body's top at 0.58, so no gap shows between them; the
  // top bar overlaps them in the same way.
  Decoration("ShackleLeft", l, {vec2(0.14f, 0.56f), vec2(0.3f, 0.92f)}, ink);
  Decoration("ShackleRight", l, {vec2(0.7f, 0.56f), vec2(0.86f, 0.92f)}, ink);
  Decoration("ShackleTop", l, {vec2(0.14f, 0.86f), vec2(0.86f, 1.0f)}, ink);
  Decoration("Keyhole", l, {vec2(0.42f, 0.16f), vec2(0.58f, 0.42f)}, Shade(kSecondary, 0.6f));
  // On the button, not the mark: a hidden mark runs no Update of its own.
  auto* watcher = button.gameObject()->AddComponent<LockWatcher>();
  watcher->button = &button;
  watcher->mark = lock;
  // Set by hand because the watcher may already have woken without its references, when Show does
  // nothing; the mark is then right before the first Update.
  lock->SetActive(!button.interactable);
  return lock;
}

}  // namespace LumoraInteractive::Forgeline::Theme
