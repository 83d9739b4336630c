// Routines whose object is not the one that started them, and routines that stop themselves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

int g_resumes = 0;  // counted outside any object, so a routine that outlives its object still shows

class Worker : public Component {
 public:
  int local = 0;
  Routine Count(int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await NextFrame();
      ++local;
      ++g_resumes;
    }
  }
};

class Driver : public Component {
 public:
  Worker* other = nullptr;
  Coroutine running;
  std::vector<std::string> trace;

  Routine AwaitOther() {
    co_await other->Count(1000);
    trace.push_back("after-other");
  }
  Routine StopSelfThen(bool awaitChild) {
    co_await NextFrame();  // by now `running` names this routine
    StopCoroutine(running);
    trace.push_back("stopped");
    if (awaitChild) {
      co_await Counting();
    } else {
      co_await NextFrame();
    }
    trace.push_back("resumed");
  }
  Routine Counting() {
    for (;;) {
      ++g_resumes;
      co_await NextFrame();
    }
  }
};

class CoreRoutineTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Make();
  }
  // A fresh pair of objects in a fresh engine.
  void Make() {
    g_resumes = 0;
    driver = GameObject::Create("driver")->AddComponent<Driver>();
    worker = GameObject::Create("worker")->AddComponent<Worker>();
    driver->other = worker;
  }
  Driver* driver = nullptr;
  Worker* worker = nullptr;
};

// A member routine runs on its object's memory whoever started it, so it ends with that object.
TEST_F(CoreRoutineTest, ARoutineEndsWithTheObjectWhoseMemberItIs) {
  for (const bool awaited : {false, true}) {
    SCOPED_TRACE(awaited ? "awaited by another object's routine" : "started on another object");
    RestartEngine();
    Make();
    driver->StartCoroutine(awaited ? driver->AwaitOther() : worker->Count(1000));
    Step(3);
    ASSERT_EQ(g_resumes, 3);
    Destroy(worker->gameObject());
    Step(5);
    EXPECT_EQ(g_resumes, 3);
    // The awaiting routine goes on as if the routine it waited for had ended.
    EXPECT_EQ(driver->trace, awaited ? std::vector<std::string>{"after-other"} : std::vector<std::string>{});
  }
}

TEST_F(CoreRoutineTest, ARoutineThatStopsItselfNeverResumesNorStartsWhatItAwaits) {
  for (const bool awaitChild : {false, true}) {
    SCOPED_TRACE(awaitChild ? "then awaits a routine" : "then waits a frame");
    RestartEngine();
    Make();
    driver->running = driver->StartCoroutine(driver->StopSelfThen(awaitChild));
    Step(5);
    EXPECT_EQ(driver->trace, std::vector<std::string>{"stopped"});
    EXPECT_EQ(g_resumes, 0);
    EXPECT_FALSE(driver->running.IsRunning());
  }
}

}  // namespace
