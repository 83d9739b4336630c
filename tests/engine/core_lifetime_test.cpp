// Lifetime edge cases of the engine core: callbacks that destroy, deactivate, create or re-register
// while the engine is inside its own walks.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

// Puts the engine into moments where a callback or routine changes the very objects being
// processed, then checks what ran and what survived. Hooked components append "label.Callback"
// strings to g_calls and then run a lambda supplied by the test, so a case reads as a small script
// followed by its expected log. Tests create objects, call Step so that pending destroys, scene
// loads and routines take effect, and compare g_calls, Refs, lookups or log counts. The log and
// the counters are globals because they must outlive objects and even whole engines; RestartEngine
// does not clear them, so a case that restarts and needs a fresh count resets it by hand.
std::vector<std::string> g_calls;

// A component whose hooks are set from outside, so that each case states only what it does.
class Hooked : public Component {
 public:
  using Hook = std::function<void(Hooked&)>;
  // Every field has a default, so a case names just the hooks it needs. Designated initializers
  // must keep this declaration order: label, awake, onEnable, update, onDestroy.
  struct Hooks {
    std::string label = "h";
    Hook awake = {}, onEnable = {}, update = {}, onDestroy = {};
  };
  explicit Hooked(Hooks hooks) : hooks_(std::move(hooks)) {}

  int touched = 0;  // written after a hook returns, where freed memory would show
  void Tick() { ++touched; }
  Routine Idle() {
    for (;;) co_await NextFrame();
  }

  void Awake() override { Run("Awake", hooks_.awake); }
  void OnEnable() override { Run("OnEnable", hooks_.onEnable); }
  void Update() override { Run("Update", hooks_.update); }
  // Records without running a hook, and so leaves touched alone.
  void OnDisable() override { g_calls.push_back(hooks_.label + ".OnDisable"); }
  void OnDestroy() override { Run("OnDestroy", hooks_.onDestroy); }

 private:
  // Logs before calling the hook, so whatever the hook triggers appears after its own entry in
  // g_calls. The hook may destroy this component, and the increment of touched then writes to it
  // on purpose: the memory must still be there when the hook returns.
  void Run(const char* name, const Hook& hook) {
    g_calls.push_back(hooks_.label + "." + name);
    if (hook) hook(*this);
    ++touched;
  }
  Hooks hooks_;
};

// Outside a BuildScope, Awake and OnEnable run before AddComponent returns, so the pointer handed
// back may already name a destroyed component.
Hooked* AddHooked(GameObject* go, Hooked::Hooks hooks) { return go->AddComponent<Hooked>(std::move(hooks)); }

class CoreLifetimeTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The log is shared by all the tests in the process, so entries from an earlier one have to go
    // before the next begins.
    g_calls.clear();
  }
};

using Calls = std::vector<std::string>;

// DestroyImmediate runs the callbacks at once; the memory must stay until no engine walk or callback
// is on the stack, or the code that called the hook reads a freed object.
TEST_F(CoreLifetimeTest, DestroyImmediateFromInsideACallbackNeverFreesUnderTheCaller) {
  struct Row {
    const char* name;
    std::function<void()> run;
  };
  const Row rows[] = {
      {"Awake destroys its own object, outside a frame",
       [] {
         GameObject* go = GameObject::Create("self");
         // The hook fires inside AddHooked, so the object is already destroyed by the time h is
         // assigned.
         Hooked* h = AddHooked(go, {.label = "h", .awake = [](Hooked& self) { DestroyImmediate(self.gameObject()); }});
         EXPECT_FALSE(h->IsAlive());  // the pointer AddComponent returned is still readable
       }},
      {"OnDestroy destroys another object at once",
       [] {
         GameObject* other = GameObject::Create("other");
         AddHooked(other, {.label = "other"});
         Ref<GameObject> otherRef = other;
         GameObject* go = GameObject::Create("owner");
         // The hook captures a Ref instead of a raw pointer, because get() yields null once the
         // object has been destroyed.
         AddHooked(go, {.label = "owner", .onDestroy = [otherRef](Hooked&) { DestroyImmediate(otherRef.get()); }});
         DestroyImmediate(go);
       }},
      {"Awake in a build destroys an object still waiting for its Awake",
       [] {
         // Holds back every Awake until the scope closes at the end of the lambda. By then both
         // components exist and the victim has been moved under the killer, which fixes the order
         // in which they wake.
         World::BuildScope build(CurrentWorld());
         GameObject* victim = GameObject::Create("victim");
         Ref<GameObject> victimRef = victim;
         GameObject* killer = GameObject::Create("killer");
         AddHooked(killer, {.label = "killer", .awake = [victimRef](Hooked&) { DestroyImmediate(victimRef.get()); }});
         AddHooked(victim, {.label = "victim"});
         victim->transform()->SetParent(killer->transform());  // woken after the killer
       }},
  };
  // Only the first row has an expectation of its own. The others exercise the write that Run makes
  // after its hook returns, and the Step that follows gives the engine a frame in which to free
  // what was destroyed.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RestartEngine();
    row.run();
    Step();
  }
}

int g_stepsAfterDestroy = 0;  // outside the object, which may be gone when it is read

// Counts how far a routine gets after destroying its own object. Each routine has one increment
// before its next wait and one after it, so a total of 1 means that the step finished and 2 would
// mean that the routine was resumed.
class SelfDestroyer : public Component {
 public:
  bool immediate = false;
  Routine DestroyThenGoOn() {
    co_await NextFrame();  // now inside a frame
    if (immediate) {
      DestroyImmediate(gameObject());
    } else {
      Destroy(gameObject());
    }
    ++g_stepsAfterDestroy;  // the step that destroyed the object runs on to its next wait
    co_await NextFrame();
    ++g_stepsAfterDestroy;
  }
  Routine DestroyImmediateAtOnce() {
    DestroyImmediate(gameObject());  // the first step runs inside StartCoroutine, outside any frame
    ++g_stepsAfterDestroy;
    co_await NextFrame();
    ++g_stepsAfterDestroy;
  }
};

TEST_F(CoreLifetimeTest, ARoutineThatDestroysItsOwnObjectFinishesThatStepAndNeverResumes) {
  struct Row {
    const char* name;
    bool immediate;
    bool firstStep;
  };
  const Row rows[] = {{"Destroy in a frame", false, false},
                      {"DestroyImmediate in a frame", true, false},
                      {"DestroyImmediate in the first step", true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RestartEngine();
    g_stepsAfterDestroy = 0;
    SelfDestroyer* s = GameObject::Create("s")->AddComponent<SelfDestroyer>();
    s->immediate = row.immediate;
    // With firstStep set, s is destroyed during this call, so nothing below may read through it.
    s->StartCoroutine(row.firstStep ? s->DestroyImmediateAtOnce() : s->DestroyThenGoOn());
    // The in-frame rows destroy the object in the first of these frames; the rest give a wrongly
    // kept routine the chance to resume and raise the count to 2.
    Step(4);
    EXPECT_EQ(g_stepsAfterDestroy, 1);
  }
}

TEST_F(CoreLifetimeTest, AComponentAddedToADestroyedObjectDiesWithItAndNeverWakes) {
  GameObject* go = GameObject::Create("doomed");
  Ref<Component> added;
  // The hook writes to the local by reference, which holds because it runs inside Step(2) below,
  // while added is still in scope.
  AddHooked(go, {.label = "owner",
                 .onDestroy = [&added](Hooked& self) { added = AddHooked(self.gameObject(), {.label = "late"}); }});
  Destroy(go);
  Step(2);
  EXPECT_FALSE(added);
  // No "late" entry appears at all: the component was added during its object's destruction and
  // got neither Awake nor OnDestroy.
  EXPECT_EQ(g_calls, (Calls{"owner.Awake", "owner.OnEnable", "owner.OnDisable", "owner.OnDestroy"}));
}

TEST_F(CoreLifetimeTest, ObjectsCreatedInOnDestroyDuringASceneLoadGoWithTheOldScene) {
  SceneManager::Register("Old", [] {
    AddHooked(GameObject::Create("old"),
              {.label = "old", .onDestroy = [](Hooked&) { GameObject::Create("spawned-in-OnDestroy"); }});
  });
  SceneManager::Register("New", [] { GameObject::Create("new"); });
  SceneManager::LoadScene("Old");
  Step();
  // The request is carried out by the next Step. That is when the old object's OnDestroy creates
  // its extra object, which must not end up in the new scene.
  SceneManager::LoadScene("New");
  Step();
  EXPECT_NE(GameObject::Find("new"), nullptr);
  EXPECT_EQ(GameObject::Find("spawned-in-OnDestroy"), nullptr);
}

TEST_F(CoreLifetimeTest, ALiveObjectIsNeverParentedUnderADestroyedOne) {
  GameObject* doomed = GameObject::Create("doomed");
  Ref<GameObject> child = GameObject::Create("child");
  Destroy(doomed);
  // Destroy has marked the object, but its memory stays until the next Step, so its transform can
  // still be passed here. The call is refused with a log message and the child remains a root.
  child->transform()->SetParent(doomed->transform());
  EXPECT_EQ(child->transform()->parent(), nullptr);
  EXPECT_TRUE(LogHas("a child of a destroyed object"));
  Step();
  EXPECT_TRUE(child);  // freed with the dead parent otherwise
}

TEST_F(CoreLifetimeTest, ASceneBuilderMayRegisterScenesIncludingItself) {
  SceneManager::Register("Menu", [tag = std::string("menu-root")] {
    // Replaces the entry whose builder is running at this moment. The string tag lives inside that
    // builder, so the engine has to keep the old callable alive until it returns.
    SceneManager::Register("Menu", [] { GameObject::Create("second-build"); });
    GameObject::Create(tag);  // the running builder's captures must still be alive
  });
  SceneManager::LoadScene("Menu");
  Step();
  EXPECT_NE(GameObject::Find("menu-root"), nullptr);
}

TEST_F(CoreLifetimeTest, DeactivatingFromAwakeOrOnEnableLeavesTheComponentAsleepUntilReactivated) {
  struct Row {
    bool fromAwake;
    Calls atCreation;
  };
  // Hiding in Awake comes before the component was ever enabled, so neither OnEnable nor OnDisable
  // follows. Hiding in OnEnable is paired with an OnDisable.
  const Row rows[] = {{true, {"h.Awake"}}, {false, {"h.Awake", "h.OnEnable", "h.OnDisable"}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fromAwake ? "from Awake" : "from OnEnable");
    RestartEngine();
    g_calls.clear();
    GameObject* go = GameObject::Create("a");
    const Hooked::Hook hide = [](Hooked& self) { self.gameObject()->SetActive(false); };
    Hooked* h = AddHooked(
        go, {.label = "h", .awake = row.fromAwake ? hide : nullptr, .onEnable = row.fromAwake ? nullptr : hide});
    EXPECT_EQ(g_calls, row.atCreation);
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_FALSE(h->isActiveAndEnabled());
    Step(2);
    EXPECT_EQ(g_calls, row.atCreation);  // no Update while hidden
    g_calls.clear();
    go->SetActive(true);  // the hook hides it again
    // Awake does not run a second time, so in the first row no hook fires now and the component
    // simply becomes enabled. In the second row OnEnable fires again and hides the object once
    // more.
    EXPECT_EQ(g_calls, (row.fromAwake ? Calls{"h.OnEnable"} : Calls{"h.OnEnable", "h.OnDisable"}));
  }
}

TEST_F(CoreLifetimeTest, DestroyImmediateDuringTheUpdateWalkTakesTheObjectOutAtOnce) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  // Starts at -1 so that the 0 expected below also proves that the hook ran.
  int childCountInUpdate = -1;
  AddHooked(parent, {.label = "a", .update = [&](Hooked& self) {
                       DestroyImmediate(self.transform()->GetChild(0)->gameObject());
                       childCountInUpdate = self.transform()->childCount();
                     }});
  AddHooked(child, {.label = "b"});  // walked after a
  g_calls.clear();
  // Exactly one frame: in a second one the hook would ask for child 0 of a parent that has none
  // left.
  Step();
  // There is no "b.Update", although b was still due in this walk, and its OnDisable and OnDestroy
  // ran inside a's Update.
  EXPECT_EQ(g_calls, (Calls{"a.Update", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_EQ(childCountInUpdate, 0);
}

TEST_F(CoreLifetimeTest, DelayedDestroyWaitsInScaledTime) {
  Time::timeScale = 0.5f;
  GameObject* go = GameObject::Create("later");
  Ref<GameObject> ref = go;
  AddHooked(go, {.label = "h"});
  Destroy(go, 1.0f);
  // At half speed 1.9 s of frames is 0.95 s of scaled time, short of the 1.0 s delay. The further
  // 0.2 s brings it to 1.05 s, and the object goes.
  StepSeconds(1.9f);
  EXPECT_TRUE(ref);
  StepSeconds(0.2f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "h.OnDestroy"), 1);
}

TEST_F(CoreLifetimeTest, AComponentBuiltUnderAnInactiveParentWakesWhenTheParentIsShown) {
  GameObject* parent = nullptr;
  {
    World::BuildScope build(CurrentWorld());
    parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child is active itself but hidden by its parent, so closing the scope does not wake it.
    // Its Awake waits until the parent is shown.
    AddHooked(GameObject::Create("child", parent->transform()), {.label = "child"});
  }
  EXPECT_TRUE(g_calls.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"child.Awake", "child.OnEnable"}));
}

TEST_F(CoreLifetimeTest, FindsInChildrenSkipADestroyedChildAtOnce) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  AddHooked(child, {.label = "c"});
  Destroy(child);
  // No Step has run since Destroy, so the child is merely marked. Searching with includeInactive
  // as well shows that it is skipped for being destroyed, not for being inactive.
  for (const bool includeInactive : {false, true}) {
    EXPECT_EQ(root->GetComponentInChildren<Hooked>(includeInactive), nullptr);
    EXPECT_TRUE(root->GetComponentsInChildren<Hooked>(includeInactive).empty());
  }
  EXPECT_EQ(root->transform()->Find("child"), nullptr);
}

TEST_F(CoreLifetimeTest, ObjectsCreatedInOnDestroyAtTeardownAreDestroyedToo) {
  AddHooked(GameObject::Create("first"),
            {.label = "first", .onDestroy = [](Hooked&) { AddHooked(GameObject::Create("late"), {.label = "late"}); }});
  g_calls.clear();
  // Tears down the running engine, whose callbacks still write to g_calls. The object made during
  // that teardown goes through its whole life, from Awake to OnDestroy, before the engine is gone.
  RestartEngine();
  EXPECT_EQ(g_calls, (Calls{"first.OnDisable", "first.OnDestroy", "late.Awake", "late.OnEnable", "late.OnDisable",
                            "late.OnDestroy"}));
}

TEST_F(CoreLifetimeTest, LoadSceneFromABuilderOrAnOnDestroyTakesEffectAFrameLater) {
  struct Row {
    const char* name;
    bool fromOnDestroy;
  };
  for (const Row& row : {Row{"from a builder", false}, Row{"from OnDestroy", true}}) {
    SCOPED_TRACE(row.name);
    RestartEngine();
    const bool fromOnDestroy = row.fromOnDestroy;
    // From a builder: the first Step builds First, whose builder asks for Second, and the second
    // Step loads it. From OnDestroy: First is loaded beforehand, the next Step replaces it with
    // Second while the dying object asks for Third, and Third arrives one Step later.
    SceneManager::Register("First", [fromOnDestroy] {
      if (!fromOnDestroy) SceneManager::LoadScene("Second");
      AddHooked(GameObject::Create("first"), {.label = "first", .onDestroy = [fromOnDestroy](Hooked&) {
                                                if (fromOnDestroy) SceneManager::LoadScene("Third");
                                              }});
    });
    SceneManager::Register("Second", [] { GameObject::Create("second"); });
    SceneManager::Register("Third", [] { GameObject::Create("third"); });
    SceneManager::LoadScene("First");
    if (fromOnDestroy) {
      Step();
      SceneManager::LoadScene("Second");
    }
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, fromOnDestroy ? "Second" : "First");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, fromOnDestroy ? "Third" : "Second");
    EXPECT_EQ(GameObject::Find("first"), nullptr);
  }
}

int g_linksLeft = 0;

// Each link's OnDestroy destroys a fresh link, until g_linksLeft runs out: a chain longer than one
// flush may follow.
void DestroyANewLink(Hooked&) {
  // The test reads the old value and then decrements. Starting from 40, forty calls create a link
  // each, and the forty-first, made by the last link's own OnDestroy, sees 0 and stops.
  if (g_linksLeft-- <= 0) return;
  Destroy(AddHooked(GameObject::Create("link"), {.label = "link", .onDestroy = DestroyANewLink})->gameObject());
}

TEST_F(CoreLifetimeTest, DestroyCallbacksThatKeepDestroyingWarnOnceAndFinishInLaterFrames) {
  g_linksLeft = 40;  // more than two flushes can take
  Destroy(AddHooked(GameObject::Create("first"), {.label = "first", .onDestroy = DestroyANewLink})->gameObject());
  Step();
  // One Step cannot finish the chain, so the flush hits its round limit and warns. The remaining
  // links are left for the next two frames.
  EXPECT_EQ(LogCount(World::kRoundLimitWarning), 1u);
  Step(2);
  EXPECT_EQ(LogCount(World::kRoundLimitWarning), 1u);  // one warning for the whole run of capped flushes
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "link.OnDestroy"), 40);
  EXPECT_TRUE(AllGameObjects().empty());

  g_linksLeft = 20;  // a new run of capped flushes says so again
  Destroy(AddHooked(GameObject::Create("again"), {.label = "again", .onDestroy = DestroyANewLink})->gameObject());
  Step();
  EXPECT_EQ(LogCount(World::kRoundLimitWarning), 2u);

  // An OnDestroy that creates a replacement every time outlasts the teardown's rounds; the last one
  // goes without callbacks, its routine and repeating call still filed under it.
  std::function<void(Hooked&)> respawn = [&respawn](Hooked&) {
    // Each copy of the hook refers back to the local respawn, which therefore has to outlive the
    // teardown in RestartEngine below.
    Hooked* next = AddHooked(GameObject::Create("phoenix"), {.label = "phoenix", .onDestroy = respawn});
    next->StartCoroutine(next->Idle());
    next->InvokeRepeating(&Hooked::Tick, 0.0f, 0.0f);
  };
  AddHooked(GameObject::Create("phoenix"), {.label = "phoenix", .onDestroy = respawn});
  g_calls.clear();
  RestartEngine();
  // The log count carries over the restart: two warnings from the chains above and one from the
  // teardown.
  EXPECT_EQ(LogCount(World::kRoundLimitWarning), 3u);
  // Four OnDestroy calls, the original's and those of three replacements. The fourth call creates
  // one more object, and that one is removed without callbacks.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "phoenix.OnDestroy"), 4);
}

// Misuse that reads null or is refused quietly in Release stops a Debug build at the faulty line.
using CoreLifetimeDeathTest = CoreLifetimeTest;

TEST_F(CoreLifetimeDeathTest, DereferencingAStaleRefStopsADebugBuildNamingTypeAndHandle) {
  if (!kAssertsEnabled) GTEST_SKIP() << "engine assertions are compiled out of this build";
  GameObject* go = GameObject::Create("doomed");
  Ref<Hooked> ref = AddHooked(go, {.label = "doomed"});
  // Taken while the object is alive, so that the assertion text can be compared with the handle's
  // index and generation.
  const Handle handle = ref.handle();
  Destroy(go);
  EXPECT_FALSE(ref);  // testing it first is the way, and never asserts
  EXPECT_EQ(ref.get(), nullptr);
  // The parentheses are escaped because EXPECT_DEATH treats its second argument as a regular
  // expression.
  const std::string ids =
      "\\(handle index " + std::to_string(handle.index) + ", generation " + std::to_string(handle.generation) + "\\)";
  // The statement runs in a child process, so the abort leaves this one intact and the further
  // death checks can follow.
  EXPECT_DEATH(++ref->touched, "Ref<.*Hooked> dereferenced after its object was destroyed " + ids);
  EXPECT_DEATH(++(*ref).touched, "Ref<.*Hooked> dereferenced after its object was destroyed " + ids);
  const Ref<Hooked> empty;
  EXPECT_DEATH(++empty->touched, "Ref<.*Hooked> dereferenced while empty");
}

TEST_F(CoreLifetimeDeathTest, DestroyingATransformStopsADebugBuildAndIsRefusedInRelease) {
  GameObject* go = GameObject::Create("keeper");
  // With assertions on, the call must stop the process. Without them the code below checks that it
  // is refused with one log message and that the transform is still alive a frame later.
  if (kAssertsEnabled) {
    EXPECT_DEATH(Destroy(go->transform()), "Destroy called on the Transform of GameObject 'keeper'");
    return;
  }
  Destroy(go->transform());
  Step();
  EXPECT_EQ(LogCount("Destroying the transform component is not permitted. Destroy the GameObject instead."), 1u);
  EXPECT_TRUE(go->transform()->IsAlive());
}

}  // namespace
