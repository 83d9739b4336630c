#pragma once
// Animator: runs an AnimatorController's state machine for one object.
//
// Each frame (phase 6 of the frame loop, see engine.h) an enabled animator of an active object
// advances its current state by Time::deltaTime × speed, or by Time::unscaledDeltaTime × speed in
// UnscaledTime mode, fires the clip events whose time it passed (an event at the very end of a clip
// fires in the frame that reaches the end, once per pass of a looping clip), then takes at most one
// transition. A state entered by a transition starts at time 0 in the next frame's advance.
//
// Parameters live in the animator and are reset to the controller's defaults whenever a controller is
// assigned. Setting or reading a parameter the controller does not have, or using an animator with no
// controller, logs a warning once per animator and name and does nothing (reads give false or 0).
// A disabled animator (SetEnabled(false)) or one on an inactive object keeps its state and parameters;
// it only stops advancing. Clip events reach the components registered with AnimationEvents on the
// same object (see animation_event.h).

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/component.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;             // the state's name; empty without a controller
  float normalizedTime = 0.0f;  // time in the state / clip length; passes 1 at the end of each loop
  float length = 0.0f;          // the clip's length in seconds
  bool loop = false;
  [[nodiscard]] bool IsName(const std::string& stateName) const { return name == stateName; }
};

class Animator : public Component {
 public:
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;  // taken from each controller assigned
  float speed = 1.0f;

  // Assigns the controller at a resource path ("_Animator/StickMan"): parameters go back to its
  // defaults, its default state is entered and its update mode is adopted. A missing or malformed
  // controller logs the error and leaves the animator without a controller; returns false then.
  bool SetController(const std::string& resourcePath);
  // The same with a controller already loaded; null clears it.
  void SetRuntimeAnimatorController(RuntimeAnimatorController controller);
  [[nodiscard]] const RuntimeAnimatorController& runtimeAnimatorController() const { return controller_; }

  void SetBool(const std::string& name, bool value);
  [[nodiscard]] bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  [[nodiscard]] float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  [[nodiscard]] int GetInteger(const std::string& name) const;
  [[nodiscard]] bool HasParameter(const std::string& name) const;
  [[nodiscard]] bool IsTriggerSet(const std::string& name) const;

  // Jumps to a state at a normalized time, without a transition and without firing skipped events.
  void Play(const std::string& stateName, float normalizedTime = 0.0f);

  [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
  [[nodiscard]] std::string GetCurrentStateName() const;
  [[nodiscard]] bool IsInState(const std::string& stateName) const;
  [[nodiscard]] float normalizedTime() const;
  // The current clip's value of an animated property ("alpha"), if the clip animates it.
  [[nodiscard]] std::optional<float> GetCurveValue(const std::string& property) const;

  // Advances by `dt` seconds of the animator's own clock (before speed): what the animation service
  // does each frame. Exposed for tools that scrub an animator by hand.
  void Advance(float dt);

  void Awake() override;

 private:
  struct ParameterValue {
    float f = 0.0f;  // Float
    int i = 0;       // Int
    bool b = false;  // Bool and Trigger
  };

  [[nodiscard]] const AnimatorParameter* Lookup(const std::string& name, AnimatorParameterType type, int* index) const;
  void WarnOnce(const std::string& key, const std::string& text) const;
  void EnterState(int state, double time);
  void FireEvents(double from, double to, bool includeFrom, std::uint64_t revision);
  void TakeTransition();
  [[nodiscard]] bool ConditionsHold(const AnimatorTransition& t) const;

  RuntimeAnimatorController controller_;
  std::vector<ParameterValue> values_;
  int state_ = -1;
  double stateTime_ = 0.0;      // seconds in the current state (keeps growing past the end of a clip)
  bool freshState_ = false;     // entered and not advanced yet: an event at time 0 is still due
  std::uint64_t revision_ = 0;  // bumps whenever the state is replaced, so an event handler's change wins
  mutable std::set<std::string> warned_;
};

}  // namespace engine
