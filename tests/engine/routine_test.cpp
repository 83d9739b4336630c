/*
 * Checks when coroutines, delayed calls and event handlers run, and when they must stop. Small
 * components count or record what reaches them, and the tests drive frames with Step or
 * StepSeconds and compare the tallies. A coroutine runs to its first wait inside StartCoroutine,
 * and later parts run during frames. Routines and delayed calls belong to a component, so much of
 * the checking is about stopping, deactivating or destroying that owner while something is still
 * pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

// The routines are member coroutines and touch the component through `this` after each wait, so
// none may be resumed once the component is freed.
class Waiter : public Component {
 public:
  int resumed = 0;
  std::vector<std::string> trace;

  Routine WaitScaled(float seconds) {
    co_await WaitForSeconds(seconds);
    ++resumed;
  }
  Routine WaitRealtime(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    ++resumed;
  }
  Routine Child() {
    trace.push_back("child.begin");
    co_await NextFrame();
    trace.push_back("child.end");
  }
  Routine Parent() {
    trace.push_back("parent.begin");
    co_await Child();
    trace.push_back("parent.end");
  }
  // Has no end of its own: it runs until it is stopped or its object is destroyed or deactivated.
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      ++resumed;
    }
  }

  int ticks = 0;
  void Tick() { ++ticks; }
  // Raises the same counter as Tick, so a call that was cancelled but still ran shows up in
  // `ticks`.
  void Other() { ++ticks; }
};

class RoutineTest : public testing_support::EngineTest {
 protected:
  Waiter* MakeWaiter() { return GameObject::Create("waiter")->AddComponent<Waiter>(); }

  // Frames of 1/60 s until the waiter has resumed once; -1 if it never does within `limit`.
  int FramesUntilResumed(Waiter* w, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (w->resumed > 0) return frame;
    }
    return -1;
  }
};

TEST_F(RoutineTest, ScaledWaitsStretchWithTheTimeScaleWhileRealtimeWaitsDoNot) {
  struct Row {
    float timeScale;
    bool realtime;
    int expectedFrames;
  };
  // One second is 60 frames of 1/60 s. At scale 0.01 each frame adds only 0.01/60 s of game time,
  // which makes 6000 frames. Realtime waits take 60 at any scale, even 0. The limit of 7000 below
  // leaves room above the longest row.
  const Row rows[] = {{1.0f, false, 60}, {0.01f, false, 6000}, {0.01f, true, 60}, {0.0f, true, 60}};
  for (const Row& row : rows) {
    RestartEngine();
    Time::timeScale = row.timeScale;
    Waiter* w = MakeWaiter();
    w->StartCoroutine(row.realtime ? w->WaitRealtime(1.0f) : w->WaitScaled(1.0f));
    EXPECT_EQ(FramesUntilResumed(w, 7000), row.expectedFrames)
        << "scale " << row.timeScale << (row.realtime ? " realtime" : " scaled");
  }
}

TEST_F(RoutineTest, TimeScaleZeroStopsScaledWaits) {
  Time::timeScale = 0.0f;
  Waiter* w = MakeWaiter();
  w->StartCoroutine(w->WaitScaled(0.1f));
  // 600 frames are ten real seconds, far more than the 0.1 s asked for. The same pending wait must
  // then finish once the scale is 1 again, so it was held and not dropped.
  EXPECT_EQ(FramesUntilResumed(w, 600), -1);
  Time::timeScale = 1.0f;
  EXPECT_GT(FramesUntilResumed(w, 600), 0);
}

TEST_F(RoutineTest, TheFirstStepRunsInsideStartCoroutineAndAwaitingARoutineWaitsForItsEnd) {
  Waiter* w = MakeWaiter();
  w->StartCoroutine(w->Parent());
  EXPECT_EQ(w->trace, (std::vector<std::string>{"parent.begin", "child.begin"}));
  // A single frame ends both: the parent goes on in the frame in which its child finishes, not one
  // later.
  Step();
  EXPECT_EQ(w->trace, (std::vector<std::string>{"parent.begin", "child.begin", "child.end", "parent.end"}));
}

TEST_F(RoutineTest, ARoutineOfADestroyedOrDeactivatedObjectNeverResumes) {
  Waiter* destroyed = MakeWaiter();
  destroyed->StartCoroutine(destroyed->Loop());
  Waiter* hidden = MakeWaiter();
  hidden->StartCoroutine(hidden->Loop());
  Step();
  ASSERT_EQ(destroyed->resumed, 1);
  ASSERT_EQ(hidden->resumed, 1);

  Destroy(destroyed->gameObject());
  hidden->gameObject()->SetActive(false);
  // Taken before the next frame frees the component. After that the raw pointer must not be read,
  // and only the Ref can tell that it is gone.
  Ref<Waiter> destroyedRef = destroyed;
  Step(5);
  EXPECT_FALSE(destroyedRef);
  EXPECT_EQ(hidden->resumed, 1);
  hidden->gameObject()->SetActive(true);  // reactivation does not revive a stopped routine
  Step(5);
  EXPECT_EQ(hidden->resumed, 1);
}

TEST_F(RoutineTest, StopCoroutineEndsOneRoutine) {
  Waiter* w = MakeWaiter();
  const Coroutine loop = w->StartCoroutine(w->Loop());
  Step(2);
  EXPECT_TRUE(loop.IsRunning());
  // The handle is asked again after the stop, so it must stay usable when its routine has ended.
  w->StopCoroutine(loop);
  EXPECT_FALSE(loop.IsRunning());
  Step(2);
  EXPECT_EQ(w->resumed, 2);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndReturnsEmpty) {
  Waiter* w = MakeWaiter();
  w->gameObject()->SetActive(false);
  // The refusal is a log line and a handle that tests false.
  EXPECT_FALSE(w->StartCoroutine(w->Loop()));
  EXPECT_TRUE(LogHas("Coroutine couldn't be started"));
}

TEST_F(RoutineTest, InvokeRepeatingRunsInScaledTimeAndCancelsByMethodOrAll) {
  Waiter* w = MakeWaiter();
  w->InvokeRepeating(&Waiter::Tick, 0.5f, 1.0f);
  w->Invoke(&Waiter::Other, 10.0f);
  EXPECT_TRUE(w->IsInvoking(&Waiter::Tick));
  // Stops just short of the first call at 0.5 s. The next step brings the clock to 0.51 s, just
  // past it, and the one after to 2.51 s.
  StepSeconds(0.49f);
  EXPECT_EQ(w->ticks, 0);
  StepSeconds(0.02f);
  EXPECT_EQ(w->ticks, 1);
  StepSeconds(2.0f);
  EXPECT_EQ(w->ticks, 3);  // at 0.5, 1.5 and 2.5 s

  w->CancelInvoke(&Waiter::Tick);
  EXPECT_FALSE(w->IsInvoking(&Waiter::Tick));
  EXPECT_TRUE(w->IsInvoking(&Waiter::Other));
  w->CancelInvoke();
  EXPECT_FALSE(w->IsInvoking());
  // Goes past the 10 s at which Other was due, so a tick here would mean that cancelling
  // everything had missed it.
  StepSeconds(12.0f);
  EXPECT_EQ(w->ticks, 3);
}

TEST_F(RoutineTest, DestroyingTheObjectCancelsItsInvokes) {
  Waiter* w = MakeWaiter();
  w->InvokeRepeating(&Waiter::Tick, 0.0f, 0.1f);
  Step();
  Destroy(w->gameObject());
  Step(30);  // would crash or count on if the call outlived its object
  SUCCEED();
}

class Listener : public Component {
 public:
  Event<int>* event = nullptr;
  std::vector<int> got;
  void OnValue(int v) {
    // `event` must be set before the first Invoke, since the handler reaches the event through it.
    got.push_back(v);
    event->Unsubscribe(this, &Listener::OnValue);  // removes itself while being invoked
  }
  void Count(int v) { got.push_back(v); }
};

TEST_F(RoutineTest, EventHandlersMayRemoveThemselvesAndDeadSubscribersAreSkipped) {
  Event<int> event;
  Listener* a = GameObject::Create("a")->AddComponent<Listener>();
  Listener* b = GameObject::Create("b")->AddComponent<Listener>();
  a->event = b->event = &event;
  event.Subscribe(a, &Listener::OnValue);
  event.Subscribe(b, &Listener::Count);
  event.Subscribe(b, &Listener::Count);
  // The first handler leaves the list during this call, and the two after it must still be
  // reached, which gives b its pair of ones.
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(a->got, (std::vector<int>{1}));
  EXPECT_EQ(b->got, (std::vector<int>{1, 1, 2, 2}));

  EXPECT_TRUE(event.Unsubscribe(b, &Listener::Count));  // one of the two equal subscriptions
  event.Invoke(3);
  EXPECT_EQ(b->got, (std::vector<int>{1, 1, 2, 2, 3}));

  Destroy(b->gameObject());
  event.Invoke(4);
  // The call before this one also drops the dead subscriber's last entry, so the list is empty
  // without an Unsubscribe.
  EXPECT_EQ(event.Count(), 0u);
}

TEST_F(RoutineTest, ZeroDelaysAndZeroRatesRunOncePerFrameWithoutSpinning) {
  struct Row {
    const char* name;
    bool repeating;
    int expectedTicks;  // after three frames
  };
  // A rate of 0 makes the next call due at the very moment of the last. It must wait for the next
  // frame, giving 3 ticks in 3 frames, where a loop that catches up on due calls would never end.
  const Row rows[] = {{"Invoke with delay 0", false, 1}, {"InvokeRepeating with rate 0", true, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RestartEngine();
    Waiter* w = MakeWaiter();
    if (row.repeating) {
      w->InvokeRepeating(&Waiter::Tick, 0.0f, 0.0f);
    } else {
      w->Invoke(&Waiter::Tick, 0.0f);
    }
    Step();
    EXPECT_EQ(w->ticks, 1);  // due in the first frame
    Step(2);
    EXPECT_EQ(w->ticks, row.expectedTicks);
  }
}

// Several recorders write to one shared list, so the order of calls across objects can be read
// from it.
class Recorder : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::string label;
  void Hear(int) { log->push_back(label); }
};

TEST_F(RoutineTest, UnsubscribingOneOfSeveralEqualSubscriptionsRemovesTheNewest) {
  std::vector<std::string> heard;
  Recorder* a = GameObject::Create("a")->AddComponent<Recorder>();
  Recorder* b = GameObject::Create("b")->AddComponent<Recorder>();
  a->log = b->log = &heard;
  a->label = "a";
  b->label = "b";
  Event<int> event;
  event.Subscribe(a, &Recorder::Hear);
  event.Subscribe(b, &Recorder::Hear);
  event.Subscribe(a, &Recorder::Hear);
  EXPECT_TRUE(event.Unsubscribe(a, &Recorder::Hear));
  event.Invoke(0);
  // The list was a, b, a. Removing the newest leaves a, b, while removing the oldest would leave
  // b, a.
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
