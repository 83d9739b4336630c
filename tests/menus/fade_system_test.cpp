// The fade system: fade out, load at the covered screen, fade in; fade-only requests; one fader for
// the whole run, on real time.

#include "menus/fade_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "framework/game_manager.h"
#include "menus/fade_events.h"
#include "project/shared_utils.h"
#include "tests/common/engine_test.h"

namespace {

using LumoraInteractive::Forgeline::FadeEvents;
using LumoraInteractive::Forgeline::FadeSystem;
using LumoraInteractive::Forgeline::GameManager;

class FadeSystemTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"MainMenu", "LevelSelection"}) engine::SceneManager::Register(name, [] {});
    watchLoads_ =
        engine::SceneManager::sceneLoaded().Subscribe([this](const engine::Scene& s) { loads.push_back(s.name); });
    engine::SceneManager::LoadScene("MainMenu");
    Step();
    loads.clear();
  }

  static FadeSystem& Fade() {
    (void)GameManager::Instance();  // the session object makes the one fade system
    return *FadeSystem::Instance();
  }
  // Follows fadeAnim without a check, so it can't be used once a test has destroyed the fader.
  static engine::CanvasGroup* Cover() { return Fade().fadeAnim->gameObject()->GetComponent<engine::CanvasGroup>(); }
  static std::string Active() { return engine::SceneManager::GetActiveScene().name; }
  // Searches all game objects, not just the children of the fade system, so a fader made by a
  // duplicate is counted wherever it hangs.
  static std::size_t Faders() {
    std::size_t n = 0;
    for (engine::GameObject* go : engine::AllGameObjects()) n += go->GetComponent<FadeEvents>() != nullptr ? 1 : 0;
    return n;
  }
  // Steps frames, keeping the largest cover seen; returns it.
  float StepWatchingCover(float seconds) {
    float most = 0.0f;
    // The frame count is rounded, not truncated: 1.2 seconds must give 72 steps even if the float
    // product lands just under 72. Alpha is read after each step, so the cover as it stood before
    // the call doesn't count.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) {
      Step();
      most = std::max(most, Cover()->alpha);
    }
    return most;
  }

  std::vector<std::string> loads;
  // Declared after loads so that it is destroyed first; the callback writes to that vector.
  engine::ScopedConnection watchLoads_;
};

TEST_F(FadeSystemTest, FaderForTheOrientationUnderThePersistentObject) {
  FadeSystem& fade = Fade();
  ASSERT_TRUE(fade.fadeAnim);
  EXPECT_EQ(fade.fadeAnim->gameObject()->name, "Fader (Landscape)");
  EXPECT_EQ(fade.fadeAnim->transform()->parent(), fade.transform());
  EXPECT_TRUE(fade.fadeAnim->HasParameter("FadeOut") && fade.fadeAnim->HasParameter("FadeIn"));
  EXPECT_EQ(fade.fadeAnim->updateMode, engine::AnimatorUpdateMode::UnscaledTime);
  EXPECT_FLOAT_EQ(Cover()->alpha, 0.0f);
  EXPECT_FALSE(Cover()->blocksRaycasts);
}

TEST_F(FadeSystemTest, PortraitGameGetsThePortraitFader) {
  // Set before the first Fade() call of the test, since that call creates the session object and
  // with it the fader. The orientation is static state, so it is put back at the end; the check
  // between is an EXPECT, which lets that line run even on failure.
  LumoraInteractive::Shared::SharedUtils::SetGameOrientation(LumoraInteractive::Shared::Orientation::Portrait);
  EXPECT_EQ(Fade().fadeAnim->gameObject()->name, "Fader (Portrait)");
  LumoraInteractive::Shared::SharedUtils::SetGameOrientation(LumoraInteractive::Shared::Orientation::Landscape);
}

TEST_F(FadeSystemTest, SceneLoadsWhenTheScreenIsCoveredThenUncovers) {
  Fade().LoadScene("LevelSelection");
  EXPECT_EQ(Fade().SceneName, "LevelSelection");
  EXPECT_EQ(Fade().OnSceneLoaded.Count(), 1u);
  StepSeconds(0.4f);
  EXPECT_TRUE(loads.empty());
  EXPECT_GT(Cover()->alpha, 0.5f);
  EXPECT_TRUE(Cover()->blocksRaycasts) << "no button of the scene being left can be pressed";
  StepSeconds(0.15f);
  EXPECT_EQ(loads, std::vector<std::string>{"LevelSelection"});
  EXPECT_FALSE(Fade().SceneName);
  // The listener added by the request must be gone after the load, or it would fire again at the
  // next covered screen.
  EXPECT_EQ(Fade().OnSceneLoaded.Count(), 0u);
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(Cover()->alpha, 0.0f);
  EXPECT_FALSE(Cover()->blocksRaycasts);
  EXPECT_TRUE(Fade().fadeAnim->IsInState("Clear"));

  // The target is not kept: a fade-only request afterwards leaves the scene alone.
  Fade().LoadScene(std::nullopt);
  // The peak of 1 proves a full fade took place. A leftover name would have added a second
  // LevelSelection entry to loads.
  EXPECT_FLOAT_EQ(StepWatchingCover(1.2f), 1.0f);
  EXPECT_EQ(loads, std::vector<std::string>{"LevelSelection"});
  EXPECT_EQ(Active(), "LevelSelection");
  EXPECT_FLOAT_EQ(Cover()->alpha, 0.0f);
}

TEST_F(FadeSystemTest, FadeOnlyRequestKeepsTheScene) {
  Fade().LoadScene(std::nullopt);
  EXPECT_FLOAT_EQ(StepWatchingCover(1.2f), 1.0f);
  Fade().LoadScene(nullptr);
  EXPECT_FLOAT_EQ(StepWatchingCover(1.2f), 1.0f);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_EQ(Fade().OnSceneLoaded.Count(), 0u);
}

TEST_F(FadeSystemTest, PauseTimeScaleDoesNotSlowTheFade) {
  // At this scale 0.55 real seconds are only 0.0055 game seconds, so a fade on scaled time would
  // hardly have begun. The later scale of zero checks that uncovering works in a full pause too.
  engine::Time::timeScale = 0.01f;
  Fade().LoadScene("LevelSelection");
  StepSeconds(0.55f);
  EXPECT_EQ(loads, std::vector<std::string>{"LevelSelection"});
  engine::Time::timeScale = 0.0f;
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(Cover()->alpha, 0.0f);
}

TEST_F(FadeSystemTest, FadeCompletedWithNothingPendingDoesNothing) {
  Fade().fadeAnim->gameObject()->GetComponent<FadeEvents>()->OnFadeCompleted();
  Step(2);
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(Fade().fadeAnim->IsInState("Clear"));
}

// Requests made while the screen is still covering join the one under way: the last name wins and
// the screen is uncovered, not left black.
TEST_F(FadeSystemTest, SecondRequestDuringTheFadeOutJoinsIt) {
  Fade().LoadScene("LevelSelection");
  StepSeconds(0.2f);
  Fade().LoadScene("MainMenu");
  StepSeconds(0.4f);
  EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
  // Waits out more than another whole transition, so that a second load or fade queued by the
  // joined request would show up.
  StepSeconds(1.5f);
  EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
  EXPECT_FLOAT_EQ(Cover()->alpha, 0.0f);
  EXPECT_EQ(Fade().OnSceneLoaded.Count(), 0u);
  EXPECT_TRUE(Fade().fadeAnim->IsInState("Clear"));
}

TEST_F(FadeSystemTest, OneFaderThroughAnyNumberOfTransitionsAndDuplicates) {
  FadeSystem* first = &Fade();
  for (int i = 0; i < 10; ++i) {
    // Even rounds go to LevelSelection and odd ones to MainMenu, so each of the ten rounds really
    // changes the scene.
    Fade().LoadScene(i % 2 == 0 ? "LevelSelection" : "MainMenu");
    // A scene that carries a fade system of its own.
    engine::GameObject::Create("SceneFade")->AddComponent<FadeSystem>();
    StepSeconds(1.2f);
  }
  EXPECT_EQ(loads.size(), 10u);
  EXPECT_EQ(FadeSystem::Instance(), first);
  EXPECT_EQ(Faders(), 1u);
  EXPECT_EQ(engine::GameObject::Find("SceneFade"), nullptr);
}

// Should the fader ever be missing, a request still gets the player where it leads, without a fade.
TEST_F(FadeSystemTest, WithoutAFaderTheSceneChangesAtOnce) {
  engine::Destroy(Fade().fadeAnim->gameObject());
  // The step lets the destruction take effect before fadeAnim is tested.
  Step();
  ASSERT_FALSE(Fade().fadeAnim);
  Fade().LoadScene("LevelSelection");
  Step();
  EXPECT_EQ(loads, std::vector<std::string>{"LevelSelection"});
  EXPECT_EQ(Fade().OnSceneLoaded.Count(), 0u);
}

TEST_F(FadeSystemTest, UnknownSceneIsLoggedAndTheScreenUncovers) {
  Fade().LoadScene("NoSuchScene");
  // The failed load comes at the covered screen, so uncovering must not depend on a scene having
  // loaded.
  StepSeconds(1.2f);
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(LogHas("Scene 'NoSuchScene' couldn't be loaded"));
  EXPECT_FLOAT_EQ(Cover()->alpha, 0.0f);
}

}  // namespace
