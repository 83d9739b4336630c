/*
 * Drives an Animator through small JSON controllers and checks clip timing, animation events,
 * transitions, parameters and curves. A typical test writes a controller under a private resource
 * root, loads it onto a new object beside a probe component, advances with Step, then compares
 * what the probe recorded or the animator reports. A plain Step advances a sixtieth of a second,
 * so expected frames follow from clip lengths: 0.5 seconds is 30 frames. Tests that restart the
 * engine for a table row build their probe and animator anew. The tests near the end load
 * controllers that ship with the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animation_event.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

// Records which events reached it, and in which frame.
class EventProbe : public Component {
 public:
  // The event is kept by value, so a test can read its parameters after the dispatch that passed
  // it by reference is over.
  struct Call {
    std::string function;
    std::int64_t frame;
    AnimationEvent event;
  };
  std::vector<Call> calls;
  // Read once, in Awake: a clip event under another name does not reach Record.
  std::vector<std::string> answers = {"OnEnd", "OnStart", "OnMark"};

  // Registers one handler under each name; Record tells the events apart by the function name they
  // carry.
  void Awake() override {
    for (const std::string& name : answers) AnimationEvents::Add(this, name, &EventProbe::Record);
  }
  void Record(const AnimationEvent& e) { calls.push_back({e.functionName, Time::frameCount, e}); }

  // Keeps call order and repeats, so an event that fires twice in one frame lists that frame twice
  // and fails an exact comparison.
  [[nodiscard]] std::vector<std::int64_t> FramesOf(const std::string& function) const {
    std::vector<std::int64_t> frames;
    for (const Call& c : calls) {
      if (c.function == function) frames.push_back(c.frame);
    }
    return frames;
  }
};

// WriteController has to come before MakeAnimated, because it also points the resource root at the
// directory the controller is loaded from.
class AnimatorTest : public testing_support::EngineTest {
 protected:
  // The resource root is static state that outlives the test, so it is changed back before the
  // base class tears down; otherwise later tests would look in this test's directory.
  void TearDown() override {
    Resources::SetRoot("");
    EngineTest::TearDown();
  }

  // Writes a controller under a private resource root and returns its resource path.
  std::string WriteController(const std::string& name, const std::string& json) {
    const std::string root = dataDir() + "/resources";
    std::filesystem::create_directories(root + "/_Animator");
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // SetController call reads it.
    std::ofstream(root + "/_Animator/" + name + ".json") << json;
    // Each call sets the same root, so several controllers written by one test can be loaded side
    // by side.
    Resources::SetRoot(root);
    return "_Animator/" + name;
  }

  // One object with an event probe and an animator running `controllerPath`.
  Animator* MakeAnimated(const std::string& controllerPath) {
    // The object's name shows up in the animator's log lines, and the missing-controller test
    // matches on it.
    GameObject* go = GameObject::Create("animated");
    probe_ = go->AddComponent<EventProbe>();
    Animator* animator = go->AddComponent<Animator>();
    EXPECT_TRUE(animator->SetController(controllerPath));
    return animator;
  }

  // Points at the probe of the latest MakeAnimated call. The object owns it, so it must not be
  // used after the probe is destroyed or the engine restarted.
  EventProbe* probe_ = nullptr;
};

// Builds a controller with the single state Play and no transitions, so the clip runs undisturbed.
// The events argument is pasted between the array brackets and must be zero or more JSON objects
// separated by commas.
std::string OneClip(const std::string& updateMode, float length, bool loop, const std::string& events) {
  return R"({ "updateMode": ")" + updateMode + R"(", "states": [ { "name": "Play", "clip": { "length": )" +
         std::to_string(length) + R"(, "loop": )" + (loop ? "true" : "false") + R"( }, "events": [ )" + events +
         R"( ] } ] })";
}

// The end event belongs to the frame whose accumulated time reaches the clip length, counted in
// game time or real time according to the update mode.
TEST_F(AnimatorTest, EndEventFiresOnTheFrameThatReachesTheClipEnd) {
  struct Row {
    const char* name;
    const char* controllerMode;
    AnimatorUpdateMode animatorMode;  // set on the animator after assignment
    float timeScale;
    float dt;
    std::int64_t expectedFrame;  // 0: must not fire within 80 frames
  };
  // With a 0.5 second clip, steps of 1/60 need 30 frames, steps of 0.02 need 25, and half speed
  // doubles 30 to 60. At time scale 0.01, 80 frames add up to about 0.013 seconds, far from the
  // end. The last row gives controller and animator different modes and expects the animator's to
  // win.
  const Row rows[] = {
      {"scaled", "Normal", AnimatorUpdateMode::Normal, 1.0f, 1.0f / 60.0f, 30},
      {"frame sum a hair short of the end", "Normal", AnimatorUpdateMode::Normal, 1.0f, 0.02f, 25},
      {"half speed game time", "Normal", AnimatorUpdateMode::Normal, 0.5f, 1.0f / 60.0f, 60},
      {"scaled while paused", "Normal", AnimatorUpdateMode::Normal, 0.01f, 1.0f / 60.0f, 0},
      {"unscaled controller while paused", "UnscaledTime", AnimatorUpdateMode::UnscaledTime, 0.01f, 1.0f / 60.0f, 30},
      {"unscaled animator while paused", "Normal", AnimatorUpdateMode::UnscaledTime, 0.01f, 1.0f / 60.0f, 30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RestartEngine();
    Animator* animator = MakeAnimated(
        WriteController("End", OneClip(row.controllerMode, 0.5f, false, R"({ "time": 0.5, "function": "OnEnd" })")));
    animator->updateMode = row.animatorMode;
    Time::timeScale = row.timeScale;
    // Expected frames are relative to this count, so a row does not depend on where the frame
    // counter stands after the restart.
    const std::int64_t start = Time::frameCount;
    Step(80, row.dt);
    // Stays empty for a row that expects no event, and comparing whole vectors also rejects a
    // second firing.
    std::vector<std::int64_t> expected;
    if (row.expectedFrame > 0) expected.push_back(start + row.expectedFrame);
    EXPECT_EQ(probe_->FramesOf("OnEnd"), expected);
  }
}

// Events fire by their time and not by their place in the file: OnMark at 0.25 is listed last but
// comes between OnStart and OnEnd.
TEST_F(AnimatorTest, LoopingClipFiresItsStartAndEndEventsOncePerPass) {
  Animator* animator = MakeAnimated(
      WriteController("Loop", OneClip("Normal", 0.5f, true,
                                      R"({ "time": 0.0, "function": "OnStart" }, { "time": 0.5, "function": "OnEnd" },
                         { "time": 0.25, "function": "OnMark", "string": "half", "float": 0.75, "int": 7 })")));
  Step(60);
  // The first pass starts on frame 1. Later passes start in the frame that ends the one before, so
  // 30 and 60 appear for both OnStart and OnEnd.
  EXPECT_EQ(probe_->FramesOf("OnStart"), (std::vector<std::int64_t>{1, 30, 60}));
  EXPECT_EQ(probe_->FramesOf("OnEnd"), (std::vector<std::int64_t>{30, 60}));
  EXPECT_EQ(probe_->FramesOf("OnMark"), (std::vector<std::int64_t>{15, 45}));
  // Index 1 is the first OnMark, on frame 15, because only the OnStart of frame 1 precedes it.
  const AnimationEvent& mark = probe_->calls[1].event;
  EXPECT_EQ(mark.functionName, "OnMark");
  EXPECT_EQ(mark.stringParameter, "half");
  EXPECT_FLOAT_EQ(mark.floatParameter, 0.75f);
  EXPECT_EQ(mark.intParameter, 7);
  // The normalized time counts finished passes and does not wrap: one second of a 0.5 second clip
  // is 2.0.
  EXPECT_NEAR(animator->normalizedTime(), 2.0f, 1e-4f);

  // One long frame over several passes still fires each pass's end.
  probe_->calls.clear();
  // Time goes from 1.0 to 2.25 seconds and crosses the pass ends at 1.5 and 2.0, hence two calls.
  Step(1, 1.25f);
  EXPECT_EQ(probe_->FramesOf("OnEnd").size(), 2u);
}

// Hit is the name of both a trigger and a state. No default state is named, so the animator starts
// in Idle, the first one listed. Hit can be entered from any state and returns to Idle once its
// clip has played through, while Idle and Aim swap with the Armed bool.
const char* kHitController = R"({
  "parameters": [ { "name": "Hit", "type": "Trigger" }, { "name": "Armed", "type": "Bool" } ],
  "states": [ { "name": "Idle", "clip": { "length": 1.0, "loop": true } },
              { "name": "Hit", "clip": { "length": 0.1 } },
              { "name": "Aim", "clip": { "length": 1.0, "loop": true } } ],
  "transitions": [
    { "from": "Any", "to": "Hit", "conditions": [ { "parameter": "Hit", "mode": "If" } ] },
    { "from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1.0 },
    { "from": "Idle", "to": "Aim", "conditions": [ { "parameter": "Armed", "mode": "If" } ] },
    { "from": "Aim", "to": "Idle", "conditions": [ { "parameter": "Armed", "mode": "IfNot" } ] } ] })";

TEST_F(AnimatorTest, TriggerIsConsumedByTheOneTransitionItStarts) {
  Animator* animator = MakeAnimated(WriteController("Hit", kHitController));
  animator->SetTrigger("Hit");
  // Setting a pending trigger again adds nothing: it is a flag, not a counter.
  animator->SetTrigger("Hit");
  EXPECT_TRUE(animator->IsTriggerSet("Hit"));
  Step();
  EXPECT_TRUE(animator->IsInState("Hit"));
  EXPECT_FALSE(animator->IsTriggerSet("Hit"));
  // The clip lasts 6 frames, so 10 leave room for the way back to Idle.
  Step(10);  // 0.1 s clip played out: back to Idle, and not into Hit again
  EXPECT_TRUE(animator->IsInState("Idle"));
  // A second stored trigger would show up here as another trip to Hit.
  Step(10);
  EXPECT_TRUE(animator->IsInState("Idle"));

  // A trigger reset before the frame starts nothing.
  animator->SetTrigger("Hit");
  animator->ResetTrigger("Hit");
  Step();
  EXPECT_TRUE(animator->IsInState("Idle"));
}

// Sets the trigger from Update and looks at the state in Update and in LateUpdate.
class PhaseProbe : public Component {
 public:
  // Phase and state share one string, so a single comparison checks both the call order and the
  // state seen in each phase.
  std::vector<std::string> seen;
  void Update() override {
    // The state is read before the trigger is set, so this entry shows the animator as the
    // previous frame left it.
    seen.push_back("Update:" + GetComponent<Animator>()->GetCurrentStateName());
    GetComponent<Animator>()->SetTrigger("Hit");
  }
  void LateUpdate() override { seen.push_back("LateUpdate:" + GetComponent<Animator>()->GetCurrentStateName()); }
};

// A trigger set in Update takes effect in the same frame: the state is still Idle in Update and
// already Hit in LateUpdate.
TEST_F(AnimatorTest, AnimatorsAdvanceBetweenUpdateAndLateUpdate) {
  const std::string path = WriteController("Hit", kHitController);
  GameObject* go = GameObject::Create("phases");
  ASSERT_TRUE(go->AddComponent<Animator>()->SetController(path));
  auto* probe = go->AddComponent<PhaseProbe>();
  Step();
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"Update:Idle", "LateUpdate:Hit"}));
}

// Aim is left only when Armed turns false, so the same parameter drives both directions through If
// and IfNot.
TEST_F(AnimatorTest, BoolTransitionsFollowTheParameterBothWays) {
  Animator* animator = MakeAnimated(WriteController("Hit", kHitController));
  animator->SetBool("Armed", true);
  EXPECT_TRUE(animator->GetBool("Armed"));
  Step();
  EXPECT_EQ(animator->GetCurrentStateName(), "Aim");
  Step(5);
  EXPECT_EQ(animator->GetCurrentStateName(), "Aim");  // a held bool is not consumed
  animator->SetBool("Armed", false);
  Step();
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

// Each row gets its own controller with one conditional transition, sets at most one parameter,
// and looks at the state after a single frame.
TEST_F(AnimatorTest, ConditionsCompareParametersAsTheirModeSays) {
  struct Row {
    // The inside of a JSON condition object without its braces, which are added when the
    // controller text is put together.
    const char* condition;
    std::function<void(Animator&)> set;
    bool taken;
  };
  // Greater is strict: 0.6 passes a threshold of 0.5, but 0.5 itself does not. The second row sets
  // nothing and relies on a bool without a default being false.
  const std::vector<Row> rows = {
      {R"("parameter": "Flag", "mode": "If")", [](Animator& a) { a.SetBool("Flag", true); }, true},
      {R"("parameter": "Flag", "mode": "If")", [](Animator&) {}, false},
      {R"("parameter": "Flag", "mode": "IfNot")", [](Animator& a) { a.SetBool("Flag", true); }, false},
      {R"("parameter": "Speed", "mode": "Greater", "threshold": 0.5)", [](Animator& a) { a.SetFloat("Speed", 0.6f); },
       true},
      {R"("parameter": "Speed", "mode": "Greater", "threshold": 0.5)", [](Animator& a) { a.SetFloat("Speed", 0.5f); },
       false},
      {R"("parameter": "Speed", "mode": "Less", "threshold": 0.5)", [](Animator& a) { a.SetFloat("Speed", 0.4f); },
       true},
      {R"("parameter": "Weapon", "mode": "Equals", "threshold": 2)", [](Animator& a) { a.SetInteger("Weapon", 2); },
       true},
      {R"("parameter": "Weapon", "mode": "Equals", "threshold": 2)", [](Animator& a) { a.SetInteger("Weapon", 3); },
       false},
      {R"("parameter": "Weapon", "mode": "NotEqual", "threshold": 2)", [](Animator& a) { a.SetInteger("Weapon", 3); },
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.condition);
    RestartEngine();
    const std::string json = std::string(R"({
      "parameters": [ { "name": "Flag", "type": "Bool" }, { "name": "Speed", "type": "Float" },
                      { "name": "Weapon", "type": "Int" } ],
      "states": [ { "name": "Idle" }, { "name": "Target" } ],
      "transitions": [ { "from": "Idle", "to": "Target", "conditions": [ {)") +
                             row.condition + "} ] } ] }";
    Animator* animator = MakeAnimated(WriteController("Cond", json));
    row.set(*animator);
    Step();
    EXPECT_EQ(animator->IsInState("Target"), row.taken);
  }
}

// Go is true from its default on, so the exit time is the only thing that delays the transition.
// Exit time is a fraction of the clip, which equals seconds here because the clip is 1.0 long.
TEST_F(AnimatorTest, ExitTimeHoldsATransitionUntilTheStateHasPlayedThatFar) {
  Animator* animator = MakeAnimated(WriteController("Exit", R"({
    "parameters": [ { "name": "Go", "type": "Bool", "default": true } ],
    "states": [ { "name": "Idle", "clip": { "length": 1.0 } }, { "name": "Next" } ],
    "transitions": [ { "from": "Idle", "to": "Next", "hasExitTime": true, "exitTime": 0.5,
                       "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] })"));
  // 29 frames reach about 0.483, just below the exit time of 0.5; the next frame reaches it.
  Step(29);
  EXPECT_TRUE(animator->IsInState("Idle"));
  Step();
  EXPECT_TRUE(animator->IsInState("Next"));
}

// Loading the same path again must still reset everything. Idle is listed second here, so starting
// in it also shows that defaultState outranks the order of the list.
TEST_F(AnimatorTest, AssigningAControllerResetsParametersAndState) {
  const std::string path = WriteController("Defaults", R"({
    "parameters": [ { "name": "Armed", "type": "Bool", "default": true }, { "name": "Hit", "type": "Trigger" },
                    { "name": "Speed", "type": "Float", "default": 2.5 }, { "name": "Weapon", "type": "Int", "default": 4 } ],
    "defaultState": "Idle",
    "states": [ { "name": "Hit", "clip": { "length": 5.0 } }, { "name": "Idle", "clip": { "length": 5.0 } } ],
    "transitions": [ { "from": "Any", "to": "Hit", "conditions": [ { "parameter": "Hit", "mode": "If" } ] } ] })");
  Animator* animator = MakeAnimated(path);
  EXPECT_TRUE(animator->GetBool("Armed"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator->GetInteger("Weapon"), 4);

  // Every value is moved off its default, so the checks after the second SetController cannot pass
  // by accident.
  animator->SetBool("Armed", false);
  animator->SetFloat("Speed", 0.0f);
  animator->SetInteger("Weapon", 1);
  animator->SetTrigger("Hit");
  // The first frame uses up the trigger and enters Hit, whose 5 second clip is still playing
  // afterwards.
  Step(10);
  ASSERT_TRUE(animator->IsInState("Hit"));
  animator->SetTrigger("Hit");  // pending again when the controller is replaced

  ASSERT_TRUE(animator->SetController(path));
  EXPECT_TRUE(animator->GetBool("Armed"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator->GetInteger("Weapon"), 4);
  EXPECT_FALSE(animator->IsTriggerSet("Hit"));
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
  // A trigger that survived the replacement would enter Hit on this frame.
  Step();
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

// A failed load also removes the controller the animator already had.
TEST_F(AnimatorTest, MissingOrMalformedControllerLogsAndLeavesNoController) {
  struct Row {
    const char* name;
    const char* json;  // null: no file at all
    const char* logLine;
  };
  // The malformed rows cover JSON that breaks off, an empty state list, a transition to an
  // undeclared state, and a numeric comparison on a trigger.
  const Row rows[] = {
      {"Nope", nullptr, "Animator controller not found: _Animator/Nope"},
      {"Syntax", "{ \"states\": [ ", "Animator controller is malformed: _Animator/Syntax"},
      {"NoStates", R"({ "states": [] })", "Animator controller is malformed: _Animator/NoStates"},
      {"UnknownState",
       R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "B", "hasExitTime": true } ] })",
       "Animator controller is malformed: _Animator/UnknownState"},
      {"ModeMismatch",
       R"({ "parameters": [ { "name": "T", "type": "Trigger" } ], "states": [ { "name": "A" } ],
            "transitions": [ { "from": "Any", "to": "A", "conditions": [ { "parameter": "T", "mode": "Greater" } ] } ] })",
       "Animator controller is malformed: _Animator/ModeMismatch"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RestartEngine();
    // The warning count further down is exact, so lines from earlier rows must not be counted.
    Log::ClearCaptured();
    // A working controller is loaded first; otherwise the null check below would hold even if a
    // failed load changed nothing.
    Animator* animator = MakeAnimated(WriteController("Good", kHitController));
    const std::string path = row.json ? WriteController(row.name, row.json) : "_Animator/" + std::string(row.name);
    EXPECT_FALSE(animator->SetController(path));
    EXPECT_TRUE(LogHas(row.logLine));
    EXPECT_EQ(animator->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(animator->GetCurrentStateName(), "");
    animator->SetBool("Armed", true);  // quietly ignored, with one warning
    animator->SetBool("Armed", true);
    EXPECT_FALSE(animator->GetBool("Armed"));
    // Two writes and one read without a controller still give a single warning.
    EXPECT_EQ(LogCount("Animator has no controller: animated"), 1u);
    // An animator without a controller must also get through its frame updates.
    Step(5);
  }
}

// An event goes to each receiver on the animator's own object, here two probes, and not to a probe
// on another object.
TEST_F(AnimatorTest, EventsReachOnlyLiveReceiversOnTheAnimatorsObject) {
  Animator* animator =
      MakeAnimated(WriteController("End", OneClip("Normal", 0.5f, true, R"({ "time": 0.5, "function": "OnEnd" })")));
  EventProbe* second = animator->gameObject()->AddComponent<EventProbe>();
  GameObject* elsewhere = GameObject::Create("elsewhere");
  EventProbe* other = elsewhere->AddComponent<EventProbe>();

  Step(30);
  EXPECT_EQ(probe_->FramesOf("OnEnd").size(), 1u);
  EXPECT_EQ(second->FramesOf("OnEnd").size(), 1u);
  EXPECT_TRUE(other->calls.empty());

  Destroy(probe_);
  Destroy(second);
  Step(30);  // both receivers gone: nothing is called, and the missing receiver is reported once
  Step(30);
  EXPECT_TRUE(other->calls.empty());
  // The clip ended twice after the probes were destroyed, so one line shows that the report is not
  // repeated.
  EXPECT_EQ(LogCount("Animation event has no receiver: OnEnd"), 1u);
}

// Replaces the animator's controller from inside an event, as a hook that swaps animation sets may.
class ControllerSwapper : public Component {
 public:
  std::string replacement;
  int calls = 0;
  // Swap takes no argument, unlike Record in EventProbe; handlers of both shapes can be
  // registered.
  void Awake() override { AnimationEvents::Add(this, "OnEnd", &ControllerSwapper::Swap); }
  void Swap() {
    ++calls;
    // This runs while the animator is still delivering the old clip's events, so the clip being
    // walked is replaced under it.
    GetComponent<Animator>()->SetController(replacement);
  }
};

// Both events sit at 0.5 seconds and fall due in frame 30. The first one swaps the controller, so
// the second must be dropped; delivering it would make the count 2.
TEST_F(AnimatorTest, ControllerReplacedByAnEventStopsTheOldClipsRemainingEvents) {
  const std::string other =
      WriteController("Other", R"({ "states": [ { "name": "Calm", "clip": { "length": 9.0 } } ] })");
  const std::string path = WriteController(
      "Twice",
      OneClip("Normal", 0.5f, false, R"({ "time": 0.5, "function": "OnEnd" }, { "time": 0.5, "function": "OnEnd" })"));
  GameObject* go = GameObject::Create("swapper");
  auto* swapper = go->AddComponent<ControllerSwapper>();
  swapper->replacement = other;
  Animator* animator = go->AddComponent<Animator>();
  ASSERT_TRUE(animator->SetController(path));
  Step(40);
  EXPECT_EQ(swapper->calls, 1);
  EXPECT_TRUE(animator->IsInState("Calm"));
}

// Time spent disabled or inactive does not count, and coming back resumes the clip where it stood
// instead of restarting it.
TEST_F(AnimatorTest, DisabledAnimatorOrInactiveObjectDoesNotAdvance) {
  for (const bool deactivateObject : {false, true}) {
    SCOPED_TRACE(deactivateObject ? "inactive object" : "disabled animator");
    RestartEngine();
    Animator* animator =
        MakeAnimated(WriteController("End", OneClip("Normal", 0.5f, false, R"({ "time": 0.5, "function": "OnEnd" })")));
    Step(10);
    if (deactivateObject) {
      animator->gameObject()->SetActive(false);
    } else {
      animator->SetEnabled(false);
    }
    Step(60);
    EXPECT_TRUE(probe_->calls.empty());
    if (deactivateObject) {
      animator->gameObject()->SetActive(true);
    } else {
      animator->SetEnabled(true);
    }
    // 10 frames before the break and 19 after it make 29, one short of the 30 the clip needs.
    Step(19);
    EXPECT_TRUE(probe_->calls.empty());
    Step();
    EXPECT_EQ(probe_->calls.size(), 1u);
  }
}

// Writes no controller of its own and so reads the shipped resources. Renaming or dropping a
// listed parameter in one of those files fails here.
TEST_F(AnimatorTest, ShippedControllersLoadWithTheParametersTheGameSets) {
  struct Row {
    const char* path;
    std::vector<std::string> parameters;
  };
  const std::vector<std::string> hero = {"FightMood", "FightMode", "Punch", "PunchCombo", "Kick", "KickCombo"};
  const std::vector<Row> rows = {
      {"_Animator/Fader", {"FadeOut", "FadeIn"}},
      {"_Animator/ActionShooterMeleev2", hero},
      {"_Animator/ThirdPersonAnimatorController", hero},
      {"_Animator/CharacterController", hero},
      {"_Animator/StickMan", hero},
      {"_Animator/Enemy", {"FightMood", "ShootingMode", "Punch", "PunchCombo", "Kick", "KickCombo", "Shoot"}},
  };
  // One animator takes the controllers in turn, each load replacing the one before.
  Animator* animator = GameObject::Create("hero")->AddComponent<Animator>();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    ASSERT_TRUE(animator->SetController(row.path));
    for (const std::string& p : row.parameters) EXPECT_TRUE(animator->HasParameter(p)) << p;
  }
}

// The fade system's receiver: at the end of the fade-out it asks for the fade-in, as the game does.
class FadeProbe : public Component {
 public:
  std::vector<std::int64_t> completed;
  void Awake() override { AnimationEvents::Add(this, "OnFadeCompleted", &FadeProbe::OnFadeCompleted); }
  void OnFadeCompleted() {
    completed.push_back(Time::frameCount);
    // Set from inside the event, the trigger is picked up in the same frame, which the fader test
    // relies on.
    GetComponent<Animator>()->SetTrigger("FadeIn");
  }
};

// Frame 1 enters FadeOut, frame 16 is halfway through its half second, and frame 31 completes it.
// On game time at scale 0.01 the fade would hardly have begun by then.
TEST_F(AnimatorTest, FaderCoversAndUncoversOnRealTimeWhileTheGameIsPaused) {
  GameObject* go = GameObject::Create("Fader");
  auto* fade = go->AddComponent<FadeProbe>();
  Animator* animator = go->AddComponent<Animator>();
  ASSERT_TRUE(animator->SetController("_Animator/Fader"));
  // The curve value is optional; comparing it directly also fails if the controller has no alpha
  // curve.
  EXPECT_EQ(animator->GetCurveValue("alpha"), 0.0f);
  Time::timeScale = 0.01f;

  animator->SetTrigger("FadeOut");
  Step();
  EXPECT_TRUE(animator->IsInState("FadeOut"));
  Step(15);
  // The fallback of -1 lies outside the expected values, so a missing curve fails the check
  // instead of passing as zero.
  EXPECT_NEAR(animator->GetCurveValue("alpha").value_or(-1.0f), 0.5f, 1e-3f);
  Step(15);  // half a second of real time after the fade-out began: covered, and reported once
  EXPECT_EQ(fade->completed, (std::vector<std::int64_t>{31}));
  // Event, trigger and transition all fall in frame 31, and alpha is still 1 at the start of
  // FadeIn, so the cover shows no gap.
  EXPECT_TRUE(animator->IsInState("FadeIn"));
  EXPECT_FLOAT_EQ(animator->GetCurveValue("alpha").value_or(-1.0f), 1.0f);
  Step(31);
  EXPECT_TRUE(animator->IsInState("Clear"));
  EXPECT_FLOAT_EQ(animator->GetCurveValue("alpha").value_or(-1.0f), 0.0f);
  // Another second in Clear must not report the fade again.
  Step(60);
  EXPECT_EQ(fade->completed.size(), 1u);
}

}  // namespace
