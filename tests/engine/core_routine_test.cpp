// Routines whose object is not the one that started them, and routines that stop themselves.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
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

// Components whose memory is live, so a routine's local can tell whether its owner is still there.
std::set<const void*> g_liveHolders;
int g_guardsEndedOnLiveOwner = 0;
int g_guardsEndedOnFreedOwner = 0;

class Holder;
// A routine local that writes to its owner when it goes, as a "busy" flag or a held lock would.
struct Guard {
  Holder* owner;
  explicit Guard(Holder* o);
  ~Guard();
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
};

class Holder : public Component {
 public:
  Holder() { g_liveHolders.insert(this); }
  ~Holder() override { g_liveHolders.erase(this); }
  bool busy = false;
  Routine Hold() {
    Guard g(this);
    co_await WaitForSeconds(100);
  }
};

Guard::Guard(Holder* o) : owner(o) { owner->busy = true; }
Guard::~Guard() {
  if (g_liveHolders.count(owner) == 0) {
    ++g_guardsEndedOnFreedOwner;  // writing to owner->busy now would scribble on freed memory
    return;
  }
  owner->busy = false;
  ++g_guardsEndedOnLiveOwner;
}

// Starts Holder routines on another object's memory, so they end with that object too.
class Starter : public Component {};

class RoutineFrameTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_guardsEndedOnLiveOwner = 0;
    g_guardsEndedOnFreedOwner = 0;
  }
};

// A suspended routine's locals are destroyed while the object they belong to still exists, however
// the object goes: destroyed in a frame, destroyed at once from plain code, a scene load, or the
// engine itself shutting down.
TEST_F(RoutineFrameTest, ARoutinesLocalsGoBeforeItsObjectsMemory) {
  enum class How { Destroy, DestroyImmediate, DestroyStarter, SceneLoad, EngineShutdown };
  for (const How how :
       {How::Destroy, How::DestroyImmediate, How::DestroyStarter, How::SceneLoad, How::EngineShutdown}) {
    SCOPED_TRACE(static_cast<int>(how));
    RestartEngine();
    g_guardsEndedOnLiveOwner = 0;
    g_guardsEndedOnFreedOwner = 0;
    SceneManager::Register("Empty", [] {});
    Holder* h = GameObject::Create("holder")->AddComponent<Holder>();
    if (how == How::DestroyStarter) {
      // The routine belongs to the starter but runs on the holder; destroying the holder ends it.
      GameObject::Create("starter")->AddComponent<Starter>()->StartCoroutine(h->Hold());
    } else {
      h->StartCoroutine(h->Hold());
    }
    Step();
    ASSERT_TRUE(h->busy);
    switch (how) {
      case How::Destroy:
      case How::DestroyStarter:
        Destroy(h->gameObject());
        break;
      case How::DestroyImmediate:
        DestroyImmediate(h->gameObject());
        break;
      case How::SceneLoad:
        SceneManager::LoadScene("Empty");
        break;
      case How::EngineShutdown:
        engine_.reset();
        break;
    }
    if (engine_) Step(2);
    EXPECT_EQ(g_guardsEndedOnLiveOwner, 1);
    EXPECT_EQ(g_guardsEndedOnFreedOwner, 0);
    if (!engine_) engine_ = std::make_unique<Engine>();
  }
}

class Hider : public Component {
 public:
  enum class Child { Deactivate, DeactivateAndEnd, StopAll, StopAllAndEnd, StopParent };
  Child child = Child::Deactivate;
  Coroutine flow;
  std::vector<std::string> trace;

  Routine Hide() {
    switch (child) {
      case Child::Deactivate:
      case Child::DeactivateAndEnd:
        gameObject()->SetActive(false);
        break;
      case Child::StopAll:
      case Child::StopAllAndEnd:
        StopAllCoroutines();
        break;
      case Child::StopParent:
        StopCoroutine(flow);
        break;
    }
    if (child == Child::DeactivateAndEnd || child == Child::StopAllAndEnd) co_return;
    co_await NextFrame();
    trace.push_back("child-resumed");
  }
  Routine Flow() {
    co_await NextFrame();  // by now `flow` names this routine
    co_await Hide();
    trace.push_back("after-hide");  // where the pause flow would load the next scene
  }
};

// A routine stopped by the routine it awaits (directly, through StopAllCoroutines, or by its object
// going inactive) stays stopped, whether the awaited routine ends at once or waits first.
TEST_F(CoreRoutineTest, ARoutineStoppedByTheRoutineItAwaitsNeverGoesOn) {
  using C = Hider::Child;
  for (const C child : {C::Deactivate, C::DeactivateAndEnd, C::StopAll, C::StopAllAndEnd, C::StopParent}) {
    SCOPED_TRACE(static_cast<int>(child));
    RestartEngine();
    auto* hider = GameObject::Create("hider")->AddComponent<Hider>();
    hider->child = child;
    hider->flow = hider->StartCoroutine(hider->Flow());
    Step(3);
    hider->gameObject()->SetActive(true);
    Step(3);
    EXPECT_EQ(hider->trace, std::vector<std::string>{}) << "the stopped flow went on";
    EXPECT_FALSE(hider->flow.IsRunning());
  }
}

std::vector<std::string> g_order;

class Orderly : public Component {
 public:
  std::string tag;
  Routine Timed(float seconds) {
    co_await WaitForSeconds(seconds);
    g_order.push_back(tag + ":timed");
  }
  Routine Frame() {
    co_await NextFrame();
    co_await NextFrame();
    g_order.push_back(tag + ":frame");
  }
  Routine Until(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    g_order.push_back(tag + ":until");
  }
  void Call() { g_order.push_back(tag + ":call"); }
};

// However routines and calls are filed, those due in one frame go in the order they were started or
// scheduled, not in the order of their deadlines.
TEST_F(CoreRoutineTest, WhatIsDueInOneFrameGoesInTheOrderItWasStarted) {
  g_order.clear();
  bool flag = false;
  std::vector<Orderly*> objects;
  for (const char* tag : {"a", "b", "c", "d"}) {
    objects.push_back(GameObject::Create(tag)->AddComponent<Orderly>());
    objects.back()->tag = tag;
  }
  // Every one of these is due in the frame at 0.1 s (the sixth), though their deadlines differ.
  objects[0]->StartCoroutine(objects[0]->Timed(0.1f));
  objects[1]->StartCoroutine(objects[1]->Until(&flag));
  objects[2]->StartCoroutine(objects[2]->Timed(0.05f));
  objects[0]->Invoke(&Orderly::Call, 0.1f);
  objects[3]->Invoke(&Orderly::Call, 0.04f);
  objects[1]->Invoke(&Orderly::Call, 0.07f);
  Step(2);  // 0.033 s
  EXPECT_EQ(g_order, std::vector<std::string>{});
  objects[3]->StartCoroutine(objects[3]->Frame());
  Time::timeScale = 0.0f;
  Step(2);  // nothing more is due while paused, whatever waits
  Time::timeScale = 1.0f;
  EXPECT_EQ(g_order, std::vector<std::string>{"d:frame"});
  g_order.clear();
  flag = true;
  engine_->Step(0.1f);
  EXPECT_EQ(g_order, (std::vector<std::string>{"a:timed", "b:until", "c:timed", "a:call", "d:call", "b:call"}));
}

// A routine local whose destructor reaches into other objects' routines.
class Chain : public Component {
 public:
  Chain* stopOnEnd = nullptr;   // its routines stop when this one's local goes
  Chain* startOnEnd = nullptr;  // gets a fresh routine when this one's local goes
  int* ended = nullptr;         // counted outside, since a destroyed object's memory goes
  int ticks = 0;
  struct Local {
    Chain* self;
    ~Local() {
      ++*self->ended;
      if (self->stopOnEnd != nullptr) self->stopOnEnd->StopAllCoroutines();
      if (self->startOnEnd != nullptr) self->startOnEnd->StartCoroutine(self->startOnEnd->Tick());
    }
  };
  Routine Hold() {
    Local local{this};
    co_await WaitForSeconds(100);
  }
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
};

// Frames go as soon as their routine stops, so a local's destructor may stop and start routines of
// other objects in the middle of a destroy or a deactivation.
TEST_F(CoreRoutineTest, ARoutinesLocalsMayStopAndStartOtherRoutinesAsTheyGo) {
  for (const bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    RestartEngine();
    auto* x = GameObject::Create("x")->AddComponent<Chain>();
    auto* y = GameObject::Create("y")->AddComponent<Chain>();
    auto* z = GameObject::Create("z")->AddComponent<Chain>();
    int xEnded = 0;
    int yEnded = 0;
    x->ended = &xEnded;
    y->ended = &yEnded;
    x->stopOnEnd = y;
    y->startOnEnd = z;
    x->StartCoroutine(x->Hold());
    y->StartCoroutine(y->Hold());
    Step();
    if (destroy) {
      Destroy(x->gameObject());
    } else {
      x->gameObject()->SetActive(false);
    }
    Step(3);
    EXPECT_EQ(xEnded, 1);
    EXPECT_EQ(yEnded, 1);
    // Its first step inside the start (at the end of the first frame for a destroy, at once for a
    // deactivation), then one a frame.
    EXPECT_EQ(z->ticks, destroy ? 3 : 4);
    EXPECT_EQ(engine_->scheduler().RoutineCount(), 1u);
  }
}

// A Coroutine names its routine by slot and id together: a later routine in the same slot, of this
// engine or the next, is never stopped through an older handle.
TEST_F(CoreRoutineTest, AnOldCoroutineNeverNamesALaterRoutineInItsSlot) {
  const Coroutine first = driver->StartCoroutine(driver->Counting());
  driver->StopCoroutine(first);
  Step();  // its record goes at the end of the frame
  const Coroutine second = driver->StartCoroutine(driver->Counting());
  ASSERT_EQ(second.slot(), first.slot());
  driver->StopCoroutine(first);
  EXPECT_FALSE(first.IsRunning());
  EXPECT_TRUE(second.IsRunning());

  RestartEngine();
  Make();
  const Coroutine third = driver->StartCoroutine(driver->Counting());
  ASSERT_EQ(third.slot(), second.slot());
  EXPECT_FALSE(second.IsRunning());
  driver->StopCoroutine(second);
  EXPECT_TRUE(third.IsRunning());
}

}  // namespace
