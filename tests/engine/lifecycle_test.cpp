/*
 * Records component callbacks as text and compares the whole record with the expected order. Probe
 * components append their label and the callback's name to one shared list, which SetUp empties
 * and tests clear again midway to look at a single phase. Objects made inside a World::BuildScope
 * wake when the scope closes, so those tests check the list after the inner braces. Other tests
 * follow handles, lookups, prefabs and the transform hierarchy through the same fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

// One list for all components, so the order of entries is the order of calls across objects, not
// just within one.
std::vector<std::string> g_calls;

class Probe : public Component {
 public:
  std::string label = "probe";
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

// The label is set after AddComponent returns. On an active object outside a build, Awake and
// OnEnable have by then been logged as "probe"; a test that expects its own label there must delay
// waking, by a BuildScope, an inactive parent or a prefab.
Probe* AddProbe(GameObject* go, const std::string& label) {
  Probe* p = go->AddComponent<Probe>();
  p->label = label;
  return p;
}

// Destroys another object from its Awake, as a duplicate-removal rule would.
class Killer : public Component {
 public:
  // Read in Awake, so it must be set before that runs. Adding the component inside a BuildScope
  // leaves time for the assignment.
  Ref<GameObject> victim;
  void Awake() override {
    g_calls.push_back("killer.Awake");
    Destroy(victim);
  }
};

class LifecycleTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, OutsideABuildAwakeAndOnEnableRunInsideAddComponentAndStartPrecedesTheFirstFixedStep) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Probe>();
  EXPECT_EQ(g_calls, (Calls{"probe.Awake", "probe.OnEnable"}));
  // One frame of 0.02 s owes a fixed step, so Start has to precede FixedUpdate and not merely
  // Update.
  Step(1, 0.02f);
  EXPECT_EQ(g_calls, (Calls{"probe.Awake", "probe.OnEnable", "probe.Start", "probe.FixedUpdate", "probe.Update",
                            "probe.LateUpdate"}));
}

TEST_F(LifecycleTest, InABuildAwakeIsDeferredAndRunsComponentByComponentInHierarchyOrder) {
  GameObject* root = nullptr;
  {
    World::BuildScope build(CurrentWorld());
    root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    AddProbe(child, "child");  // attached first, but deeper in the hierarchy
    AddProbe(root, "rootA");
    AddProbe(root, "rootB");
    EXPECT_TRUE(g_calls.empty());
  }
  // Parents come before children, and components of one object in the order they were attached.
  // Each gets OnEnable right after its own Awake, not after all the Awakes.
  EXPECT_EQ(g_calls,
            (Calls{"rootA.Awake", "rootA.OnEnable", "rootB.Awake", "rootB.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, AComponentDestroyedByAnEarlierAwakeOfTheSameBuildGetsNeitherAwakeNorOnEnable) {
  {
    World::BuildScope build(CurrentWorld());
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    // The object first is created before second, so the killer wakes while the victim is still
    // waiting for its turn.
    first->AddComponent<Killer>()->victim = second;
    AddProbe(second, "victim");
  }
  EXPECT_EQ(g_calls, (Calls{"killer.Awake"}));
  Step();
  EXPECT_EQ(g_calls, (Calls{"killer.Awake"}));  // never awoken, so no OnDestroy either
}

TEST_F(LifecycleTest, DisabledComponentsOfActiveObjectsAwakeButDoNotEnable) {
  {
    World::BuildScope build(CurrentWorld());
    GameObject* go = GameObject::Create("a");
    // Disabled while Awake is still pending, so OnEnable never ran and no OnDisable is owed.
    AddProbe(go, "p")->SetEnabled(false);
  }
  EXPECT_EQ(g_calls, (Calls{"p.Awake"}));
  Step();
  EXPECT_EQ(g_calls, (Calls{"p.Awake"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationAndInactiveAncestorsStopUpdates) {
  GameObject* parent = GameObject::Create("parent");
  // Switched off before the child exists: the probe is held back by its ancestor, though child
  // itself is never deactivated.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", parent->transform());
  AddProbe(child, "c");
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
  EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
  Step();
  EXPECT_TRUE(g_calls.empty());

  // The Awake that was held back runs inside SetActive, followed by OnEnable. The label was set
  // long before, so both carry "c".
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"c.Awake", "c.OnEnable"}));
  g_calls.clear();
  Step(1, 0.001f);  // too short to owe a fixed step
  EXPECT_EQ(g_calls, (Calls{"c.Start", "c.Update", "c.LateUpdate"}));
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_calls, (Calls{"c.OnDisable"}));
  g_calls.clear();
  Step();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DestroyEmptiesHandlesAtOnceAndCallbacksComeAtTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("doomed");
  Ref<GameObject> ref = go;
  Ref<Probe> probe = AddProbe(go, "p");
  // Gets Start and one full frame out of the way, so what is logged later comes from the
  // destruction alone.
  Step(1, 0.02f);
  g_calls.clear();

  Destroy(go);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probe);
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
  EXPECT_TRUE(g_calls.empty());
  Step(1, 0.02f);
  EXPECT_EQ(g_calls, (Calls{"p.OnDisable", "p.OnDestroy"}));  // no Update, FixedUpdate or LateUpdate first
  g_calls.clear();
  // More frames must not deliver the same callbacks again.
  Step(3, 0.02f);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, StaleHandlesNeverAliasObjectsOfALaterEngine) {
  Ref<GameObject> stale = GameObject::Create("old");
  // Kept by value to compare with the new object's handle: if the two were equal, the stale Ref
  // would resolve to the wrong object.
  const Handle oldHandle = stale.handle();
  RestartEngine();
  GameObject* fresh = GameObject::Create("new");
  EXPECT_FALSE(stale);
  EXPECT_NE(fresh->handle(), oldHandle);
}

TEST_F(LifecycleTest, FindsSeeComponentsAttachedButNotYetAwake) {
  // Stays open to the end of the test, so the lookups run while Awake is pending.
  World::BuildScope build(CurrentWorld());
  GameObject* go = GameObject::Create("a");
  go->tag = "GameController";
  AddProbe(go, "p");
  EXPECT_NE(FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("GameController"), go);
}

TEST_F(LifecycleTest, GetComponentInChildrenHonoursIncludeInactive) {
  GameObject* root = GameObject::Create("root");
  GameObject* hidden = GameObject::Create("hidden", root->transform());
  hidden->SetActive(false);
  AddProbe(hidden, "h");
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 1u);
  EXPECT_EQ(root->transform()->Find("hidden"), hidden->transform());
}

TEST_F(LifecycleTest, DestroyImmediateRunsCallbacksNow) {
  GameObject* go = GameObject::Create("a");
  AddProbe(go, "p");
  // Drops what AddProbe logged, leaving the calls that DestroyImmediate makes before it returns.
  g_calls.clear();
  DestroyImmediate(go);
  EXPECT_EQ(g_calls, (Calls{"p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, PrefabInstancesWakeInsideInstantiate) {
  // The objects sleep until the factory returns, as the check inside it shows, so the label is in
  // place when Awake runs.
  Resources::RegisterPrefab("Test/Probe", [](Transform* parent) {
    GameObject* go = GameObject::Create("prefab", parent);
    AddProbe(go, "prefab");
    EXPECT_TRUE(g_calls.empty());
    return go;
  });
  GameObject* made = Resources::Instantiate("Test/Probe");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(g_calls, (Calls{"prefab.Awake", "prefab.OnEnable"}));
  EXPECT_EQ(Resources::Instantiate("Test/Missing"), nullptr);
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPoseWhenAsked) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  GameObject* child = GameObject::Create("child");
  child->transform()->SetLocalPosition({0, 0, 5});
  child->transform()->SetParent(parent->transform(), true);
  const glm::vec3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  // Detached with its world pose kept, the child's local position is (0, 0, 5) again. Attached
  // without keeping it, the same numbers are read in the parent's frame: turned 90° they become
  // (5, 0, 0), and the parent's 10 makes x = 15.
  child->transform()->SetParent(nullptr, true);
  child->transform()->SetParent(parent->transform(), false);
  const glm::vec3 q = child->transform()->position();  // local (0,0,5) rotated 90° about Y, then moved
  EXPECT_NEAR(q.x, 15, 1e-4);
  EXPECT_NEAR(q.z, 0, 1e-4);
  EXPECT_EQ(parent->transform()->childCount(), 1);
  EXPECT_EQ(parent->transform()->GetChild(0), child->transform());

  GameObject* looker = GameObject::Create("looker");
  // Facing along -Z could also be reached upside down; the check of up rules that out.
  looker->transform()->LookAt(glm::vec3(0, 0, -10));
  EXPECT_NEAR(looker->transform()->forward().z, -1, 1e-4);
  EXPECT_NEAR(looker->transform()->up().y, 1, 1e-4);
}

}  // namespace
