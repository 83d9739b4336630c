/*
 * Builds the gameplay HUD as one canvas and hands its pieces to the level controller. A small
 * builder turns a style into panels, labels and buttons, and binds each button's click to a member
 * function of the controller. The build function creates everything in drawing order, from the bar
 * and control groups through the scrim to the overlays, and stores references in the controller's
 * Interface as it goes. If the scrim has any opacity, watcher components on the canvas and the
 * overlays then keep it in step with what is shown.
 */
#include "framework/level_hud.h"

#include <algorithm>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace LumoraInteractive::Forgeline {
namespace {

using engine::GameObject;
using engine::Transform;
using glm::vec2;
using C = FGL_GameController;

// Carries the controller and a copy of the style, so the build code passes only names, places and
// captions. Its methods are const, and a created object belongs to the parent it is given.
class Builder {
 public:
  Builder(C* controller, const LevelHudStyle& style) : gc_(controller), style_(style) {}

  GameObject* Panel(const std::string& name, Transform* parent, vec2 from, vec2 to) const {
    return engine::ui_builder::Box(name, parent, from, to, style_.panel)->gameObject();
  }

  engine::Text* Label(const std::string& name, Transform* parent, vec2 from, vec2 to, const std::string& text = "",
                      bool accent = false) const {
    // The accent flag picks size and colour together: titles, coins and rewards get titleSize with
    // the accent colour, other text gets textSize with ink.
    return engine::ui_builder::Label(name, parent, from, to, accent ? style_.titleSize : style_.textSize,
                                     engine::TextAnchor::MiddleCenter, accent ? style_.accent : style_.ink, text);
  }

  // A button named after the controller operation it calls.
  void Button(void (C::*operation)(), const std::string& name, const std::string& caption, Transform* parent, vec2 from,
              vec2 to, LevelHudButtonRole role = {}) const {
    engine::Button* button = nullptr;
    // A custom maker replaces only the look. Focus, back role and click are set below for both
    // kinds of button, so the maker must return a non-null button and need not bind anything
    // itself.
    if (style_.makeButton) {
      button = style_.makeButton(name, caption, parent, from, to, role);
    } else {
      button =
          engine::ui_builder::TextButton(name, parent, from, to, style_.button, caption, style_.textSize, style_.ink);
    }
    button->defaultFocus = role.first;
    button->isBackButton = role.back;
    button->onClick.AddListener(gc_, operation);
  }

  struct Action {
    void (C::*operation)();
    const char* name;  // the operation's name, as the button object is called
    const char* caption;
    LevelHudButtonRole role;
  };

  // An end-of-level screen: its title above a row of buttons.
  GameObject* EndScreen(const std::string& name, const std::string& title, Transform* root,
                        const std::vector<Action>& actions) const {
    GameObject* screen = Panel(name, root, vec2(0.25f, 0.2f), vec2(0.75f, 0.8f));
    Label("Title", screen->transform(), vec2(0.0f, 0.8f), vec2(1.0f, 1.0f), title, true);
    // The row takes the middle 90% of the screen's width in equal shares, with a margin of 0.01 on
    // each side of a button. Three actions give a width of 0.3 and buttons at 0.06-0.34, 0.36-0.64
    // and 0.66-0.94; two give 0.06-0.49 and 0.51-0.94.
    const float width = 0.9f / static_cast<float>(actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i) {
      const float left = 0.05f + width * static_cast<float>(i);
      Button(actions[i].operation, actions[i].name, actions[i].caption, screen->transform(), vec2(left + 0.01f, 0.05f),
             vec2(left + width - 0.01f, 0.2f), actions[i].role);
    }
    return screen;
  }

  [[nodiscard]] const LevelHudStyle& style() const { return style_; }

 private:
  C* gc_;
  LevelHudStyle style_;
};

// Shows the scrim exactly while one of the overlays is shown. Told by the overlays themselves as they
// are shown and hidden, so a click right after an overlay closes reaches what was under it; and once a
// frame, for an overlay shown or hidden before its watch woke.
class ScrimWatch : public engine::Component {
 public:
  engine::Ref<GameObject> scrim;
  std::vector<engine::Ref<GameObject>> overlays;

  void LateUpdate() override { Refresh(); }

  void Refresh() const {
    GameObject* s = scrim.get();
    // With no scrim to drive, there is nothing to do; the overlays may still report here.
    if (s == nullptr) return;
    const bool any = std::any_of(overlays.begin(), overlays.end(), [](const engine::Ref<GameObject>& o) {
      const GameObject* overlay = o.get();
      // An overlay reference that yields null counts as hidden, so it cannot hold the scrim up.
      return overlay != nullptr && overlay->activeSelf();
    });
    // Runs every frame, so the scrim is touched only when its state has to change.
    if (s->activeSelf() != any) s->SetActive(any);
  }
};

// Sits on one overlay and passes its show and hide events to the shared ScrimWatch.
class OverlayWatch : public engine::Component {
 public:
  engine::Ref<ScrimWatch> watch;

  void OnEnable() override { Tell(); }
  void OnDisable() override { Tell(); }

 private:
  void Tell() const {
    // The link is assigned after the component is added, so an event that comes before that finds
    // null and is dropped; the per-frame refresh makes up for it.
    if (const ScrimWatch* w = watch.get()) w->Refresh();
  }
};

}  // namespace

// The path starts below the canvas, so the canvas's own name is not part of it. Gives null both
// for an empty root and for a path that is not found.
GameObject* LevelHud::Object(const std::string& path) const {
  const GameObject* canvas = root.get();
  if (canvas == nullptr) return nullptr;
  Transform* found = canvas->transform()->Find(path);
  return found != nullptr ? found->gameObject() : nullptr;
}

// The controller must not be null. Build once per controller: the single references are
// overwritten, but RewardsText is appended to, so a second build would leave the old entries in
// front of the new ones.
LevelHud BuildLevelHud(C* gc, const LevelHudOptions& options) {
  const Builder b(gc, options.style);
  LevelHud built;
  GameObject* hud = GameObject::CreateWith<engine::RectTransform>(options.name);
  hud->AddComponent<engine::Canvas>()->sortingOrder = options.style.sortingOrder;
  built.root = hud;
  Transform* root = hud->transform();
  // A reference, not a copy: each assignment through it lands in the controller itself.
  C::GamePlayUI& ui = gc->Interface;

  const LevelHudLayout& at = options.layout;
  Transform* bar = nullptr;
  if (options.style.barBackdrop.a > 0.0f) {
    engine::Image* backdrop =
        engine::ui_builder::Box("HUDBar", root, at.bar.from, at.bar.to, options.style.barBackdrop);
    // The backdrop is only decoration; it must not catch clicks meant for what lies beneath the
    // bar.
    backdrop->raycastTarget = false;
    bar = backdrop->transform();
  } else {
    bar = engine::ui_builder::Element("HUDBar", root, at.bar.from, at.bar.to)->transform();
  }
  // Escape pauses; on the pause screen, drawn above the bar, it resumes.
  b.Button(&C::PauseGame, "PauseGame", "II", bar, at.pause.from, at.pause.to, {.back = true});
  gc->CoinsText = b.Label("CoinsText", bar, at.coins.from, at.coins.to, "0", true);

  Transform* line = engine::ui_builder::Element("ObjectiveLine", root, at.objective.from, at.objective.to)->transform();
  ui.ObjectiveText = b.Label("ObjectiveText", line, vec2(0.0f), vec2(1.0f));

  GameObject* timer = b.Panel("GameTimer", root, at.timer.from, at.timer.to);
  ui.GameTimer = timer;
  ui.TimerText = b.Label("TimerText", timer->transform(), vec2(0.0f), vec2(1.0f), "00:00");

  // Names count from 1 while the returned vector counts from 0, so "Hero 1 Controls" is
  // controls[0]. The groups share the same bottom 30% of the canvas, and a count of zero or less
  // makes none.
  for (int p = 1; p <= options.controlGroups; ++p) {
    GameObject* group =
        engine::ui_builder::Element("Hero " + std::to_string(p) + " Controls", root, vec2(0.0f), vec2(1.0f, 0.3f));
    built.controls.emplace_back(group->AddComponent<engine::CanvasGroup>());
  }

  // The place in this sequence matters: created after the bar, timer and control groups it covers
  // them, and created before the overlays it stays beneath them. It is made even when the style
  // leaves it clear, and then simply stays hidden.
  engine::Image* scrim = engine::ui_builder::Box("Scrim", root, vec2(0.0f), vec2(1.0f), options.style.scrim);
  scrim->gameObject()->SetActive(false);

  GameObject* pause = b.Panel("PauseScreen", root, vec2(0.3f, 0.2f), vec2(0.7f, 0.8f));
  ui.PauseScreen = pause;
  Transform* p = pause->transform();
  b.Button(&C::ResumeGame, "ResumeGame", "Resume", p, vec2(0.1f, 0.7f), vec2(0.9f, 0.9f),
           {.first = true, .back = true});
  b.Button(&C::LoadCurrentLevel, "LoadCurrentLevel", "Retry", p, vec2(0.1f, 0.5f), vec2(0.9f, 0.65f));
  b.Button(&C::OpenSettings, "OpenSettings", "Settings", p, vec2(0.1f, 0.3f), vec2(0.9f, 0.45f));
  // The caption is free to differ from the object name, which must stay the operation's name for
  // lookups by path.
  b.Button(&C::LoadPreviousLevel, "LoadPreviousLevel", "Menu", p, vec2(0.1f, 0.1f), vec2(0.9f, 0.25f));

  GameObject* settings = b.Panel("SettingsScreen", root, vec2(0.25f, 0.15f), vec2(0.75f, 0.85f));
  ui.SettingsScreen = settings;
  settings->SetActive(false);  // opened from the pause screen; the controller does not hide it at set-up
  b.Button(&C::CloseSettings, "CloseSettings", "Close", settings->transform(), vec2(0.3f, 0.05f), vec2(0.7f, 0.2f),
           {.back = true});

  GameObject* brief = b.Panel("LevelBrief", root, vec2(0.2f, 0.2f), vec2(0.8f, 0.8f));
  ui.LevelBrief = brief;
  ui.BriefingText = b.Label("BriefingText", brief->transform(), vec2(0.05f, 0.3f), vec2(0.95f, 0.95f));
  b.Button(&C::HideLevelBrief, "HideLevelBrief", "Play", brief->transform(), vec2(0.3f, 0.05f), vec2(0.7f, 0.2f),
           {.first = true, .back = true});

  // The end screens: the way on takes the focus first, and Escape goes back to the menu.
  using A = Builder::Action;
  const LevelHudButtonRole onward{.first = true};
  const LevelHudButtonRole away{.back = true};
  ui.LevelComplete = b.EndScreen(
      "LevelComplete", "Level Complete", root,
      {A{&C::LoadNextLevel, "LoadNextLevel", "Next", onward}, A{&C::LoadCurrentLevel, "LoadCurrentLevel", "Retry", {}},
       A{&C::LoadPreviousLevel, "LoadPreviousLevel", "Menu", away}});
  // A lost level offers no way forward, so the retry button takes the first focus here, while on
  // LevelComplete it has no role.
  ui.LevelFailed = b.EndScreen("LevelFailed", "Level Failed", root,
                               {A{&C::LoadCurrentLevel, "LoadCurrentLevel", "Retry", onward},
                                A{&C::LoadPreviousLevel, "LoadPreviousLevel", "Menu", away}});
  ui.GameComplete = b.EndScreen("GameComplete", "Skyline Saved!", root,
                                {A{&C::LoadNextLevel, "LoadNextLevel", "Continue", onward},
                                 A{&C::LoadPreviousLevel, "LoadPreviousLevel", "Menu", away}});

  // A sibling of the end screens, not a child, so one panel serves whichever is shown. An end
  // screen's buttons reach up to 0.32 of the canvas and its title starts at 0.68; this panel's
  // 0.35-0.6 fits between them.
  GameObject* rewards = engine::ui_builder::Element("RewardsPanel", root, vec2(0.3f, 0.35f), vec2(0.7f, 0.6f));
  ui.RewardsPanel = rewards;
  // At least one slot is made, even when zero or a negative number is asked for.
  const int slots = std::max(1, options.rewardSlots);
  if (!options.rewardsCaption.empty()) {
    // Anchored above the panel's own rectangle: 1.0 to 1.4 of a height of 0.25 is 0.6 to 0.7 of
    // the canvas.
    b.Label("RewardsCaption", rewards->transform(), vec2(0.0f, 1.0f), vec2(1.0f, 1.4f), options.rewardsCaption);
  }
  for (int i = 0; i < slots; ++i) {
    // Slots fill from the top down. With two, slot 0 spans 1.0 to 0.5 and slot 1 spans 0.5 to 0.0.
    const float top = 1.0f - static_cast<float>(i) / static_cast<float>(slots);
    const float bottom = 1.0f - static_cast<float>(i + 1) / static_cast<float>(slots);
    ui.RewardsText.emplace_back(b.Label("RewardText " + std::to_string(i + 1), rewards->transform(), vec2(0.0f, bottom),
                                        vec2(1.0f, top), "0", true));
  }

  // Under the failure screen's title, where a won level's rewards go.
  GameObject* reason = engine::ui_builder::Element("ReasonPanel", root, vec2(0.3f, 0.47f), vec2(0.7f, 0.62f));
  ui.ReasonPanel = reason;
  ui.ReasonIcon =
      engine::ui_builder::Box("ReasonIcon", reason->transform(), vec2(0.0f), vec2(0.2f, 1.0f), options.style.ink);
  ui.ReasonText = b.Label("ReasonText", reason->transform(), vec2(0.25f, 0.0f), vec2(1.0f, 1.0f));

  if (options.style.scrim.a > 0.0f) {
    auto* watch = hud->AddComponent<ScrimWatch>();
    watch->scrim = scrim->gameObject();
    // An overlay added to the HUD must join this list, or the scrim will not appear behind it. The
    // rewards and reason panels are left out because they accompany an end screen that is already
    // listed.
    for (GameObject* overlay : {ui.PauseScreen.get(), ui.SettingsScreen.get(), ui.LevelBrief.get(),
                                ui.LevelComplete.get(), ui.LevelFailed.get(), ui.GameComplete.get()}) {
      watch->overlays.emplace_back(overlay);
      overlay->AddComponent<OverlayWatch>()->watch = watch;
    }
    // Sets the first state without waiting for a frame. Of the listed overlays only the settings
    // screen has been hidden by now, so the scrim follows the others until the controller hides
    // them at set-up.
    watch->Refresh();
  }
  return built;
}

}  // namespace LumoraInteractive::Forgeline
