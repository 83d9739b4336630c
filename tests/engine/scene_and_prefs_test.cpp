/*
 * Checks when scene loads take effect, what outlives them, and that stored preferences outlive the
 * process. Scenes are registered as functions that build their objects, so a test can tell from
 * GameObject::Find whether a load has really happened. The preference tests throw away the memory
 * that held a value, by restarting the engine or killing a child process, and then read it again.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

class SceneTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::Register("First", [] { GameObject::Create("first-object"); });
    SceneManager::Register("Second", [] { GameObject::Create("second-object"); });
  }
};

TEST_F(SceneTest, LoadSceneTakesEffectAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  SceneManager::LoadScene("First");
  // Nothing is built inside LoadScene itself, so the caller's frame finishes in the old scene.
  EXPECT_EQ(GameObject::Find("first-object"), nullptr);
  Step();
  ASSERT_NE(GameObject::Find("first-object"), nullptr);
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  Ref<GameObject> transient = GameObject::Create("transient");

  SceneManager::LoadScene("Second");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
  EXPECT_EQ(GameObject::Find("first-object"), nullptr);
  EXPECT_FALSE(transient);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_NE(GameObject::Find("second-object"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  SceneManager::SetLoadTime("Second", 0.5f);
  auto op = SceneManager::LoadSceneAsync("Second");
  ASSERT_TRUE(op);
  // Set before any frame runs, so the load cannot activate before it is held back.
  op->allowSceneActivation = false;
  StepSeconds(0.25f);
  EXPECT_GT(op->progress(), 0.3f);
  EXPECT_LT(op->progress(), 0.6f);
  // Far beyond the 0.5 s load time, so only the missing permission can be what holds it at 0.9.
  StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("second-object"), nullptr);
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(GameObject::Find("second-object"), nullptr);
}

TEST_F(SceneTest, TwoBackgroundLoadsBothFinishInTheOrderAsked) {
  SceneManager::SetDefaultLoadTime(0.1f);
  auto first = SceneManager::LoadSceneAsync("First");
  auto second = SceneManager::LoadSceneAsync("Second");
  // The loads run one after the other, 0.1 s each: at 0.15 s the second is only about half done,
  // and at 0.3 s it has finished. Side by side, both would be done by now.
  StepSeconds(0.15f);
  EXPECT_TRUE(first->isDone());
  EXPECT_FALSE(second->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
  StepSeconds(0.15f);
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAnError) {
  SceneManager::LoadScene("Nowhere");
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  Step();
  EXPECT_TRUE(LogHas("Scene 'Nowhere' couldn't be loaded"));
}

using PrefsTest = testing_support::EngineTest;

TEST_F(PrefsTest, AValueSurvivesARestartThatNeverCallsSave) {
  PlayerPrefs::SetInt("ConsentGiven", 1);
  PlayerPrefs::SetInt("Other", 7);
  PlayerPrefs::DeleteKey("Other");
  RestartEngine();  // resets the in-memory cache, as a killed process would lose it
  EXPECT_TRUE(PlayerPrefs::HasKey("ConsentGiven"));
  // The fallback of 2 differs from the stored 1, so a lost value cannot pass for a kept one.
  EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", 2), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Other"));
  EXPECT_EQ(PlayerPrefs::GetInt("Missing", 2), 2);
}

TEST_F(PrefsTest, AValueWrittenByAProcessThatIsKilledIsThereForTheNextOne) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Changes only the child's copy of memory, so the parent can see the value only if SetInt
    // itself put it in storage.
    PlayerPrefs::SetInt("ConsentGiven", 0);
    raise(SIGKILL);  // no Save, no destructors, no exit handlers
    // Reached only if the signal did not end the child. The parent then sees a normal exit and the
    // WIFSIGNALED check fails.
    _exit(1);
  }
  int status = 0;
  // Waits for the child's end, so the read below cannot come before the write.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", 2), 0);
}

TEST_F(PrefsTest, OpenUrlAcceptsOnlyKnownSchemes) {
  struct Row {
    const char* url;
    bool opened;
  };
  const Row rows[] = {{"https://example.com/a", true}, {"http://example.com", true},
                      {"market://details?id=x", true}, {"itms-apps://itunes.apple.com/app/id1", true},
                      {"file:///etc/passwd", false},   {"javascript:alert(1)", false}};
  for (const Row& row : rows) EXPECT_EQ(Application::OpenURL(row.url), row.opened) << row.url;
  // Four of the six rows are accepted, and the refused ones must leave no entry.
  EXPECT_EQ(Application::openedURLs().size(), 4u);
}

}  // namespace
