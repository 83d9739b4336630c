#pragma once
// The game's look, in one place: the palette, the type sizes (every label is DejaVu Sans, the UI's one
// font) and the widgets every screen is built from — the menus, the store, the settings panel, the
// HUD and the level's panels alike.
//
// Widgets are placed by a Layout: fractions of the parent's rect for a landscape screen and, where
// the screen is taller than wide, another for portrait. A widget with both follows the window as it
// turns (OrientationLayout), so one screen serves 1280 × 720 and 720 × 1280.
//
// Buttons carry their pressed, disabled and focused looks (engine::ColorBlock); Escape and the
// controller's B click a button made with `back`, and a screen's `first` button takes the focus when
// the player starts steering by keys or controller.
//
// Where the ads go, so screens keep their buttons clear of them: the bottom strip (a network banner is
// 50 px high across the screen; the house banner fills the bottom 13 % of the middle three fifths in
// landscape and the bottom 9 % in portrait) and the upper right corner (the house icon: right of 0.86
// and above 0.70 of the screen in landscape, right of 0.76 and above 0.78 in portrait).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace LumoraInteractive::Forgeline::Theme {

// --- palette: a city at dusk ---
inline constexpr glm::vec4 kSkyTop{0.03f, 0.04f, 0.10f, 1.0f};
inline constexpr glm::vec4 kSkyHorizon{0.30f, 0.14f, 0.34f, 1.0f};
inline constexpr glm::vec4 kPanel{0.06f, 0.08f, 0.15f, 0.94f};
inline constexpr glm::vec4 kPanelEdge{0.28f, 0.36f, 0.62f, 1.0f};
inline constexpr glm::vec4 kScrim{0.0f, 0.0f, 0.0f, 0.62f};
inline constexpr glm::vec4 kPrimary{0.13f, 0.46f, 0.94f, 1.0f};
inline constexpr glm::vec4 kSecondary{0.20f, 0.25f, 0.40f, 1.0f};
inline constexpr glm::vec4 kAccent{1.0f, 0.74f, 0.16f, 1.0f};
inline constexpr glm::vec4 kDanger{0.80f, 0.22f, 0.25f, 1.0f};
inline constexpr glm::vec4 kSuccess{0.17f, 0.64f, 0.35f, 1.0f};
inline constexpr glm::vec4 kTrack{0.14f, 0.17f, 0.27f, 1.0f};
inline constexpr glm::vec4 kInk{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInkSoft{0.74f, 0.79f, 0.90f, 1.0f};
inline constexpr glm::vec4 kInkDark{0.08f, 0.07f, 0.04f, 1.0f};  // on the accent colour

// --- type sizes, in canvas pixels ---
inline constexpr int kTitleSize = 64;
inline constexpr int kHeadingSize = 38;
inline constexpr int kButtonSize = 26;
inline constexpr int kBodySize = 21;
inline constexpr int kSmallSize = 17;

// --- layout ---
struct Place {
  glm::vec2 from{0.0f};
  glm::vec2 to{1.0f};
};

struct Layout {
  Place landscape;
  std::optional<Place> portrait;  // empty: the landscape place in both

  Layout(glm::vec2 from, glm::vec2 to) : landscape{from, to} {}
  Layout(Place wide, Place tall) : landscape(wide), portrait(tall) {}
  static Layout Fill() { return {glm::vec2(0.0f), glm::vec2(1.0f)}; }
};

// True when the screen is taller than wide.
[[nodiscard]] bool Portrait();

// Keeps an element at the place of the screen's current shape.
class OrientationLayout : public engine::Component {
 public:
  Place landscape;
  Place portrait;

  void Awake() override { Apply(); }
  void Update() override { Apply(); }
  void Apply();

 private:
  std::optional<bool> appliedPortrait_;
};

// An empty element at `at`.
engine::GameObject* Element(const std::string& name, engine::Transform* parent, const Layout& at);
// Moves an existing element to `at` (and keeps it there as the screen turns).
void Put(engine::GameObject* element, const Layout& at);

// --- widgets ---
enum class Style : std::int32_t { Primary, Secondary, Accent, Danger, Success };
[[nodiscard]] glm::vec4 ColourOf(Style style);

// A root canvas filling the screen over the dusk sky and the city's skyline.
engine::GameObject* Screen(const std::string& name);
// The dusk sky and skyline alone, under `parent` (filling it).
engine::GameObject* Backdrop(engine::Transform* parent);
// A framed panel; its content goes straight under it.
engine::GameObject* Panel(const std::string& name, engine::Transform* parent, const Layout& at,
                          glm::vec4 colour = kPanel);
// A full-screen scrim that takes every click below it, holding a framed panel "Panel" at `at`.
// Returns the scrim; the panel is its child "Panel".
engine::GameObject* Modal(const std::string& name, engine::Transform* parent, const Layout& at);
engine::Text* Caption(const std::string& name, engine::Transform* parent, const Layout& at, const std::string& text,
                      int fontSize = kBodySize, glm::vec4 colour = kInk,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A caption with a soft shadow under it (titles over the sky).
engine::Text* Title(const std::string& name, engine::Transform* parent, const Layout& at, const std::string& text,
                    int fontSize = kTitleSize, glm::vec4 colour = kAccent);

struct ButtonSpec {
  Style style = Style::Primary;
  int fontSize = kButtonSize;
  bool back = false;   // Escape / controller B clicks it
  bool first = false;  // takes the focus first
};
// A button named `name`: a face of the style's colour (the state's target graphic) with a darker lip
// and its caption "Text". `onClick`, when given, is bound with `owner` as its owner, so it dies with it.
engine::Button* Button(const std::string& name, const std::string& caption, engine::Transform* parent, const Layout& at,
                       const engine::Object* owner, std::function<void()> onClick, ButtonSpec spec = {});
// Gives an existing button (one made elsewhere) the theme's state colours and focus ring.
void StyleStates(engine::Button& button);

// A bar: a dark track named `name` with a filled horizontal image "Fill" over it. Returns the fill.
engine::Image* FillBar(const std::string& name, engine::Transform* parent, const Layout& at,
                       glm::vec4 colour = kAccent);
// A coin: a gold disc with a darker rim, `size` pixels across, centred on `anchor` of the parent.
engine::GameObject* Coin(const std::string& name, engine::Transform* parent, glm::vec2 anchor, float size);
// A padlock drawn over a button's face, shown exactly while the button is not interactable.
engine::GameObject* LockMark(engine::Button& button);

// Generated art shared by the widgets.
[[nodiscard]] std::shared_ptr<engine::Sprite> DiscSprite();
[[nodiscard]] std::shared_ptr<engine::Texture> SkylineTexture();

}  // namespace LumoraInteractive::Forgeline::Theme
