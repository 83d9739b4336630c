#pragma once
// AnimatorController: the shared, read-only description of a state machine that Animators run.
// Controllers are JSON resources, normally under "_Animator/", loaded by resource path without the
// extension ("_Animator/Fader" reads resources/_Animator/Fader.json). A loaded controller is cached
// for the process (until the process state is reset) and shared by every animator that uses it.
//
// The format (keys not listed are ignored; `?` marks optional keys with their default):
//
//   {
//     "updateMode"?: "Normal" | "UnscaledTime",        // "Normal": the clock animators take it with
//     "parameters"?: [
//       { "name": "FightMood", "type": "Bool", "default"?: false },
//       { "name": "Punch",     "type": "Trigger" },      // a trigger starts unset
//       { "name": "Speed",     "type": "Float", "default"?: 0.0 },
//       { "name": "Weapon",    "type": "Int",   "default"?: 0 }
//     ],
//     "defaultState"?: "Idle",                           // the first state when absent
//     "states": [                                         // at least one
//       { "name": "FadeOut",
//         "speed"?: 1.0,                                  // multiplies the animator's speed
//         "clip"?: { "name"?: <state name>, "length"?: 1.0, "loop"?: false,
//                    "curves"?: { "alpha": [[0.0, 0.0], [0.5, 1.0]] } },   // [time, value] keys
//         "events"?: [ { "time": 0.5, "function": "OnFadeCompleted",
//                        "string"?: "", "float"?: 0.0, "int"?: 0 } ] }
//     ],
//     "transitions"?: [                                   // checked in this order, "Any" ones first
//       { "from": "Idle" | "Any", "to": "FadeOut",
//         "hasExitTime"?: false, "exitTime"?: 1.0,        // normalized time of the source state
//         "canTransitionToSelf"?: false,                  // for "Any": may re-enter the current state
//         "conditions"?: [
//           { "parameter": "FadeOut",   "mode": "If" },           // trigger set / bool true
//           { "parameter": "FightMood", "mode": "IfNot" },        // bool false
//           { "parameter": "Speed",     "mode": "Greater", "threshold": 0.1 },  // float or int
//           { "parameter": "Speed",     "mode": "Less",    "threshold": 0.1 },  // float or int
//           { "parameter": "Weapon",    "mode": "Equals",  "threshold": 2 },    // int
//           { "parameter": "Weapon",    "mode": "NotEqual","threshold": 2 } ] } // int
//     ]
//   }
//
// A transition is taken when all its conditions hold (and, with an exit time, once the source state's
// normalized time has reached it); taking it consumes the triggers its conditions name. Unknown
// states or parameters, duplicate names, and a condition mode that does not fit its parameter's type
// make the controller malformed: it is rejected as a whole.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_event.h"

namespace engine {

enum class AnimatorUpdateMode : std::int32_t { Normal = 0, UnscaledTime = 1 };
std::string ToString(AnimatorUpdateMode mode);

enum class AnimatorParameterType : std::int32_t { Bool = 0, Trigger = 1, Float = 2, Int = 3 };
std::string ToString(AnimatorParameterType type);

enum class AnimatorConditionMode : std::int32_t { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };
std::string ToString(AnimatorConditionMode mode);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.0f;  // Float
  int defaultInt = 0;         // Int
  bool defaultBool = false;   // Bool
};

struct AnimationCurve {
  std::vector<std::pair<float, float>> keys;       // (time, value), sorted by time
  [[nodiscard]] float Evaluate(float time) const;  // linear between keys, held flat past the ends
};

struct AnimationClipData {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<std::pair<std::string, AnimationCurve>> curves;
  std::vector<AnimationEvent> events;  // sorted by time
};

struct AnimatorState {
  std::string name;
  float speed = 1.0f;
  AnimationClipData clip;
};

struct AnimatorCondition {
  int parameter = 0;  // index into parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  bool canTransitionToSelf = false;
  std::vector<AnimatorCondition> conditions;
};

class AnimatorController {
 public:
  // Loads (once per process) the controller at a resource path. A missing or malformed controller
  // logs an error and yields null.
  static std::shared_ptr<const AnimatorController> Load(const std::string& resourcePath);
  // Builds a controller from JSON in the format above; on failure returns null and sets `error`.
  static std::shared_ptr<const AnimatorController> Parse(const nlohmann::ordered_json& json, std::string name,
                                                         std::string* error);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] AnimatorUpdateMode updateMode() const { return updateMode_; }
  [[nodiscard]] const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  [[nodiscard]] const std::vector<AnimatorState>& states() const { return states_; }
  [[nodiscard]] const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  [[nodiscard]] int defaultState() const { return defaultState_; }

  [[nodiscard]] std::optional<int> FindParameter(const std::string& name) const;
  [[nodiscard]] std::optional<int> FindState(const std::string& name) const;

 private:
  std::string name_;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;  // "Any" transitions first, then in file order
  int defaultState_ = 0;
};

// What game code holds when it keeps a controller to assign later.
using RuntimeAnimatorController = std::shared_ptr<const AnimatorController>;

}  // namespace engine
