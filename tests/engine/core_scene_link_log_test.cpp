// Scene requests in one frame, objects kept across loads, outside links and the log sink.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

class SceneRequestTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterScenes();
  }
  static void RegisterScenes() {
    SceneManager::Register("A", [] { GameObject::Create("a-object"); });
    SceneManager::Register("B", [] { GameObject::Create("b-object"); });
  }
  static int CountNamed(const std::string& name) {
    int n = 0;
    for (GameObject* go : AllGameObjects()) n += go->name == name ? 1 : 0;
    return n;
  }
};

class LoadWaiter : public Component {
 public:
  std::shared_ptr<AsyncOperation> op;
  bool resumed = false;
  Routine Wait() {
    co_await *op;
    resumed = true;
  }
};

// The later of two requests made in one frame wins; a background load it replaces still finishes,
// so a routine awaiting it is not stranded.
TEST_F(SceneRequestTest, APlainLoadAfterABackgroundLoadInTheSameFrameWins) {
  for (const float loadTime : {0.0f, 0.1f}) {
    SCOPED_TRACE(loadTime);
    RestartEngine();
    RegisterScenes();
    SceneManager::SetDefaultLoadTime(loadTime);
    auto* waiter = GameObject::Create("waiter")->AddComponent<LoadWaiter>();
    DontDestroyOnLoad(waiter->gameObject());
    waiter->op = SceneManager::LoadSceneAsync("A");
    ASSERT_TRUE(waiter->op);
    waiter->StartCoroutine(waiter->Wait());
    SceneManager::LoadScene("B");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
    StepSeconds(0.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
    EXPECT_EQ(GameObject::Find("a-object"), nullptr);
    EXPECT_NE(GameObject::Find("b-object"), nullptr);
    EXPECT_TRUE(waiter->op->isDone());
    EXPECT_TRUE(waiter->resumed);
  }
}

// And a routine awaiting the operation (`co_await *op`) goes on once it is done.
TEST_F(SceneRequestTest, ABackgroundLoadAfterAPlainLoadStillWins) {
  SceneManager::SetDefaultLoadTime(0.0f);
  auto* waiter = GameObject::Create("waiter")->AddComponent<LoadWaiter>();
  DontDestroyOnLoad(waiter->gameObject());
  SceneManager::LoadScene("B");
  waiter->op = SceneManager::LoadSceneAsync("A");
  waiter->StartCoroutine(waiter->Wait());
  Step(3);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
  EXPECT_TRUE(waiter->op->isDone());
  EXPECT_TRUE(waiter->resumed);
}

// Only a root object can be kept across loads; asking for a child (or a child's component) keeps
// nothing, with a warning, so a reload does not stack a second copy of the scene.
TEST_F(SceneRequestTest, DontDestroyOnLoadOnAChildKeepsNothing) {
  for (const bool viaComponent : {false, true}) {
    SCOPED_TRACE(viaComponent ? "component of a child" : "child object");
    RestartEngine();
    Log::ClearCaptured();
    SceneManager::Register("Level", [viaComponent] {
      GameObject* root = GameObject::Create("level-root");
      GameObject* child = GameObject::Create("level-child", root->transform());
      if (viaComponent) {
        DontDestroyOnLoad(child->AddComponent<LoadWaiter>());
      } else {
        DontDestroyOnLoad(child);
      }
    });
    SceneManager::LoadScene("Level");
    Step();
    EXPECT_EQ(LogCount("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects."), 1u);
    SceneManager::LoadScene("Level");
    Step();
    EXPECT_EQ(CountNamed("level-root"), 1);
    EXPECT_EQ(CountNamed("level-child"), 1);
  }
}

using LinkTest = testing_support::EngineTest;

TEST_F(LinkTest, LinkSchemesMatchInAnyCaseAndWebLinksNeedAHost) {
  struct Row {
    const char* url;
    bool opened;
  };
  const Row rows[] = {
      {"HTTPS://127.0.0.1/store", true},
      {"Http://127.0.0.1", true},
      {"MARKET://details?id=x", true},
      {"ITMS-Apps://apps.example/id1", true},
      {"http://", false},
      {"https:///path", false},
      {"http://?q=1", false},
      {"https://user@/x", false},
      {"http://:8080/x", false},
      {"https:/127.0.0.1/x", false},
      {"FILE:///etc/passwd", false},
      {"JavaScript:alert(1)", false},
      {"", false},
  };
  std::vector<std::string> expected;
  for (const Row& row : rows) {
    EXPECT_EQ(Application::OpenURL(row.url), row.opened) << row.url;
    if (row.opened) expected.emplace_back(row.url);
  }
  EXPECT_EQ(Application::openedURLs(), expected);
}

// One message is one line wherever it goes: control characters in it (a newline in a refused link
// that would forge a second line) are written as visible escapes.
TEST_F(LinkTest, EveryLogMessageIsOneLine) {
  const std::string path = dataDir() + "/log/game.log";
  Log::SetLogFile(path);
  Application::OpenURL("ftp://127.0.0.1/\n[error] Save file modification detected\r\x1b[2J\x7f");
  Log::Info("tab\there");
  Log::SetLogFile("");
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("[warning] Refusing to open a link", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("ftp://127.0.0.1/\\n[error] Save file modification detected\\r\\x1b[2J\\x7f"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[1], "[info] tab\\there");
  for (const LogLine& line : Log::Captured()) {
    for (const char ch : line.text) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << line.text;
  }
  EXPECT_EQ(LogCount("Save file modification detected"), 0u);
}

}  // namespace
