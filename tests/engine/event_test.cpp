// Connections: what ends a subscription, and that ending one is safe wherever it happens.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

using EventTest = testing_support::EngineTest;

// What the compiler insists on: only a subscription nothing else ends must have its connection kept.
struct Plain {
  void On(int) {}
};
struct Tracked : Component {
  void On(int) {}
};
static_assert(std::is_same_v<decltype(std::declval<Event<int>&>().Subscribe([](int) {})), UnownedConnection>);
static_assert(std::is_same_v<decltype(std::declval<Event<int>&>().Subscribe([](int) {}, nullptr)), Connection>);
static_assert(std::is_same_v<decltype(std::declval<Event<int>&>().Subscribe(static_cast<Plain*>(nullptr), &Plain::On)),
                             UnownedConnection>);
static_assert(
    std::is_same_v<decltype(std::declval<Event<int>&>().Subscribe(static_cast<Tracked*>(nullptr), &Tracked::On)),
                   Connection>);

TEST_F(EventTest, AScopedConnectionEndsItsSubscriptionWhenItGoesOutOfScopeAndWhenItIsReplaced) {
  Event<int> event;
  std::vector<std::string> heard;
  {
    const ScopedConnection held = event.Subscribe([&heard](int v) { heard.push_back("held " + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_TRUE(held.connected());
  }
  event.Invoke(2);

  ScopedConnection moved;
  {
    ScopedConnection first = event.Subscribe([&heard](int v) { heard.push_back("moved " + std::to_string(v)); });
    moved = std::move(first);  // the subscription goes with the move, not with `first`
  }
  event.Invoke(3);
  moved = event.Subscribe([&heard](int v) { heard.push_back("replacement " + std::to_string(v)); });
  event.Invoke(4);
  const Connection released = moved.Release();
  moved = ScopedConnection();
  event.Invoke(5);  // released: the scoped form no longer ends it

  EXPECT_EQ(heard, (std::vector<std::string>{"held 1", "moved 3", "replacement 4", "replacement 5"}));
  EXPECT_TRUE(released.connected());
  EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventTest, ConnectionsOutlivingTheirEventDisconnectSafely) {
  Connection plain;
  ScopedConnection scoped;
  Connection copy;
  {
    auto event = std::make_unique<Event<>>();
    plain = event->Subscribe([] {});
    scoped = event->Subscribe([] {});
    copy = plain;
    EXPECT_TRUE(plain.connected());
    copy.Disconnect();  // copies are handles on one subscription
    EXPECT_FALSE(plain.connected());
    EXPECT_EQ(event->Count(), 1u);
  }
  EXPECT_FALSE(scoped.connected());
  plain.Disconnect();
  plain.Disconnect();
  scoped.Disconnect();
  Connection().Disconnect();  // one on no subscription at all
  SUCCEED();                  // and `scoped` ends nothing at the end of the test either
}

// Subscribers that end their own or each other's subscriptions while the event runs.
struct Ender {
  Event<>* event = nullptr;
  std::vector<std::string>* log = nullptr;
  ScopedConnection self;
  ScopedConnection* victim = nullptr;
  std::string name;
  void On() {
    log->push_back(name);
    self.Disconnect();
    if (victim != nullptr) victim->Disconnect();
  }
};

TEST_F(EventTest, DisconnectingInsideTheCallbackEndsItAtOnceEvenForALaterSubscriberOfTheSameRun) {
  Event<> event;
  std::vector<std::string> log;
  Ender a{&event, &log, {}, nullptr, "a"};
  Ender b{&event, &log, {}, nullptr, "b"};
  a.self = event.Subscribe(&a, &Ender::On);
  b.self = event.Subscribe(&b, &Ender::On);
  a.victim = &b.self;  // a ends b before b's turn in the same run
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  EXPECT_EQ(event.Count(), 0u);
}

TEST_F(EventTest, AHolderDestroyedByAnEarlierHandlerIsNeverCalledAndTheEventMayGoWithIt) {
  struct Holder {
    Event<> raised;
    std::vector<std::string>* log = nullptr;
    ScopedConnection listening;
    void On() { log->push_back("holder"); }
  };
  std::vector<std::string> log;
  auto holder = std::make_unique<Holder>();
  holder->log = &log;
  // The first handler destroys the object that holds both the event and the second handler's
  // connection, in the middle of the event's own run.
  const ScopedConnection destroyer = holder->raised.Subscribe([&holder, &log] {
    log.push_back("destroyer");
    holder.reset();
  });
  holder->listening = holder->raised.Subscribe(holder.get(), &Holder::On);
  holder->raised.Invoke();
  EXPECT_EQ(log, std::vector<std::string>{"destroyer"});
  EXPECT_EQ(holder, nullptr);
}

TEST_F(EventTest, ACopyOfAnEventRaisesTheSameSubscriptionsAndAConnectionEndsThemInBoth) {
  Event<> original;
  int calls = 0;
  ScopedConnection held = original.Subscribe([&calls] { ++calls; });
  const Event<> copy = original;  // as a record holding its event is copied
  Event<> raisedCopy = copy;
  raisedCopy.Invoke();
  EXPECT_EQ(calls, 1);
  held.Disconnect();
  raisedCopy.Invoke();
  original.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(raisedCopy.Count(), 0u);
}

TEST_F(EventTest, AnOwnersDestructionEndsItsConnectionAndThePairFormFindsTheNewestLiveOne) {
  Event<int> event;
  auto* owner = GameObject::Create("owner")->AddComponent<Tracked>();
  const Connection owned = event.Subscribe([](int) {}, owner);
  const Connection member = event.Subscribe(owner, &Tracked::On);
  EXPECT_TRUE(owned.connected());
  EXPECT_TRUE(event.Unsubscribe(owner, &Tracked::On));
  EXPECT_FALSE(member.connected());
  EXPECT_FALSE(event.Unsubscribe(owner, &Tracked::On));
  Destroy(owner->gameObject());
  EXPECT_FALSE(owned.connected());
  EXPECT_EQ(event.Count(), 0u);
}

TEST_F(EventTest, AMemberFunctionOfANullObjectIsRefusedWithALogLine) {
  Event<int> event;
  const Connection refused = event.Subscribe(static_cast<Tracked*>(nullptr), &Tracked::On);
  EXPECT_FALSE(refused.connected());
  EXPECT_EQ(event.Count(), 0u);
  EXPECT_EQ(LogCount("Event: a member function of a null object cannot subscribe"), 1u);
  event.Invoke(1);  // nothing to call, nothing to crash on
}

}  // namespace
