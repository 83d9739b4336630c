/*
 * Moves an animator along its state machine one time step at a time. Advance adds the scaled step
 * to the state's clock, FireEvents dispatches the clip events inside that step, and TakeTransition
 * then looks for a way out of the current state. Event handlers may call back into the animator in
 * the middle of a step, so state changes bump a revision counter that the event loop compares
 * after a dispatch. Parameter values sit in a list parallel to the controller's parameters, and
 * one index serves both.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_service.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {
namespace {

// Frame times are floats summed in double; a clip end reached by 25 frames of 0.02 s lands a few
// nanoseconds short of 0.5. Anything this close counts as reached.
constexpr double kTimeEpsilon = 1e-5;
// A huge frame over a tiny looping clip fires at most this many passes of events.
constexpr int kMaxPassesPerAdvance = 64;

// Bool and Trigger share the field `b`, so the accessors of one accept a parameter of the other;
// IsTriggerSet relies on this when it calls GetBool.
bool IsBoolish(AnimatorParameterType t) {
  return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}

}  // namespace

void Animator::Awake() { Engine::Current().Service<AnimationService>().Register(this); }

bool Animator::SetController(const std::string& resourcePath) {
  RuntimeAnimatorController controller = AnimatorController::Load(resourcePath);
  const bool loaded = controller != nullptr;
  SetRuntimeAnimatorController(std::move(controller));
  return loaded;
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController controller) {
  controller_ = std::move(controller);
  values_.clear();
  warned_.clear();
  state_ = -1;
  stateTime_ = 0.0;
  freshState_ = false;
  // Needed for the null case too: EnterState is not reached then, and an event loop that is still
  // running must notice that its state is gone.
  ++revision_;
  if (!controller_) return;
  updateMode = controller_->updateMode();
  // Values are pushed in parameter order, so the index FindParameter returns is valid for both
  // lists. A trigger starts unset, whatever its default says.
  for (const AnimatorParameter& p : controller_->parameters()) {
    ParameterValue v;
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    values_.push_back(v);
  }
  EnterState(controller_->defaultState(), 0.0);
}

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
  // The insert succeeds only for a key not seen since the last controller assignment, which clears
  // the set. The empty key stands for a missing controller and is shared by Lookup and Play.
  if (warned_.insert(key).second) Log::Warning(text);
}

const AnimatorParameter* Animator::Lookup(const std::string& name, AnimatorParameterType type, int* index) const {
  if (!controller_) {
    WarnOnce("", "Animator has no controller: " + (gameObject() ? gameObject()->name : std::string("?")));
    return nullptr;
  }
  const auto found = controller_->FindParameter(name);
  if (!found) {
    WarnOnce(name, "Animator parameter does not exist: " + name);
    return nullptr;
  }
  const AnimatorParameter& p = controller_->parameters()[*found];
  const bool fits = IsBoolish(type) ? IsBoolish(p.type) : p.type == type;
  if (!fits) {
    // Uses the same key as a missing parameter, so a name gets one warning of either kind.
    WarnOnce(name, "Animator parameter type mismatch: " + name);
    return nullptr;
  }
  *index = *found;
  return &p;
}

void Animator::SetBool(const std::string& name, bool value) {
  int i = 0;
  if (Lookup(name, AnimatorParameterType::Bool, &i)) values_[i].b = value;
}

bool Animator::GetBool(const std::string& name) const {
  int i = 0;
  return Lookup(name, AnimatorParameterType::Bool, &i) ? values_[i].b : false;
}

void Animator::SetTrigger(const std::string& name) {
  int i = 0;
  if (Lookup(name, AnimatorParameterType::Trigger, &i)) values_[i].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
  int i = 0;
  if (Lookup(name, AnimatorParameterType::Trigger, &i)) values_[i].b = false;
}

bool Animator::IsTriggerSet(const std::string& name) const { return GetBool(name); }

void Animator::SetFloat(const std::string& name, float value) {
  int i = 0;
  if (Lookup(name, AnimatorParameterType::Float, &i)) values_[i].f = value;
}

float Animator::GetFloat(const std::string& name) const {
  int i = 0;
  return Lookup(name, AnimatorParameterType::Float, &i) ? values_[i].f : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
  int i = 0;
  if (Lookup(name, AnimatorParameterType::Int, &i)) values_[i].i = value;
}

int Animator::GetInteger(const std::string& name) const {
  int i = 0;
  return Lookup(name, AnimatorParameterType::Int, &i) ? values_[i].i : 0;
}

bool Animator::HasParameter(const std::string& name) const {
  return controller_ && controller_->FindParameter(name).has_value();
}

void Animator::Play(const std::string& stateName, float normalized) {
  if (!controller_) {
    WarnOnce("", "Animator has no controller: " + (gameObject() ? gameObject()->name : std::string("?")));
    return;
  }
  const auto index = controller_->FindState(stateName);
  if (!index) {
    WarnOnce("state:" + stateName, "Animator state does not exist: " + stateName);
    return;
  }
  // A normalized 0.5 in a clip of 2 s starts at 1.0 s. Negative values start at 0, and values
  // above 1 are kept, landing in a later pass of a looping clip.
  const double length = controller_->states()[*index].clip.length;
  EnterState(*index, std::max(0.0, static_cast<double>(normalized) * length));
  // Must follow EnterState, which sets the flag to true. A start at 0 still owes the events at
  // time 0, while a start further in skips an event lying exactly on the start time.
  freshState_ = normalized <= 0.0f;
}

void Animator::EnterState(int state, double time) {
  state_ = state;
  stateTime_ = time;
  freshState_ = true;
  ++revision_;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
  AnimatorStateInfo info;
  if (!controller_ || state_ < 0) return info;
  const AnimatorState& s = controller_->states()[state_];
  info.name = s.name;
  info.length = s.clip.length;
  info.loop = s.clip.loop;
  // A clip without length reports 1, as if finished, which also avoids dividing by zero.
  info.normalizedTime = s.clip.length > 0.0f ? static_cast<float>(stateTime_ / s.clip.length) : 1.0f;
  return info;
}

std::string Animator::GetCurrentStateName() const { return GetCurrentAnimatorStateInfo().name; }

bool Animator::IsInState(const std::string& stateName) const {
  return controller_ && state_ >= 0 && controller_->states()[state_].name == stateName;
}

float Animator::normalizedTime() const { return GetCurrentAnimatorStateInfo().normalizedTime; }

std::optional<float> Animator::GetCurveValue(const std::string& property) const {
  if (!controller_ || state_ < 0) return std::nullopt;
  const AnimationClipData& clip = controller_->states()[state_].clip;
  for (const auto& [name, curve] : clip.curves) {
    if (name != property) continue;
    double t = stateTime_;
    if (clip.loop && clip.length > 0.0f) {
      // In a looping clip of 1 s, 2.5 s reads the curve at 0.5, and exactly 1.0 s reads it at 0.
      // Other clips hold the value at their end.
      t = std::fmod(t, static_cast<double>(clip.length));
    } else if (t > clip.length) {
      t = clip.length;
    }
    return curve.Evaluate(static_cast<float>(t));
  }
  return std::nullopt;
}

void Animator::Advance(float dt) {
  if (!controller_ || state_ < 0) return;
  const AnimatorState& state = controller_->states()[state_];
  // The clamp means a negative speed holds the clock still instead of running it backwards.
  const double delta = std::max(0.0, static_cast<double>(dt) * speed * state.speed);
  const double from = stateTime_;
  const double to = from + delta;
  // The flag and the clock are settled before events fire. A handler that calls Play sets both
  // anew, and writing them afterwards would undo its change.
  const bool includeFrom = freshState_;
  freshState_ = false;
  stateTime_ = to;

  const std::uint64_t revision = revision_;
  FireEvents(from, to, includeFrom, revision);
  // A handler may have destroyed this animator or replaced its controller or state; the newest wins.
  if (!IsAlive() || !controller_) return;
  TakeTransition();
}

void Animator::FireEvents(double from, double to, bool includeFrom, std::uint64_t revision) {
  // Copies: a handler may replace the controller and with it the clip we are walking.
  const RuntimeAnimatorController keep = controller_;
  const AnimationClipData& clip = keep->states()[state_].clip;
  if (clip.events.empty() || gameObject() == nullptr) return;
  const double length = clip.length;
  const bool looping = clip.loop && length > 0.0;

  // Pass numbers stay in range whatever speed a controller file asks for.
  constexpr double kMaxPass = 1e15;
  // Divides by the length, so it is called only for looping clips. The lower clamp keeps a time
  // just below 0 in pass 0.
  auto passOf = [&](double t) { return static_cast<std::int64_t>(std::clamp(std::floor(t / length), 0.0, kMaxPass)); };
  std::int64_t firstPass = 0, lastPass = 0;
  if (looping) {
    // The tolerance widens the range at both ends. In a 0.5 s loop, a step from 0.48 to 0.5 covers
    // passes 0 and 1, so an event at 0.5 and the next pass's event at 0 both fire; the next step
    // starts at 0.5 and excludes both.
    firstPass = passOf(from - kTimeEpsilon);
    lastPass = passOf(to + kTimeEpsilon);
    // Keeps the latest passes: with passes 0 to 99, the first becomes 36 and 64 remain.
    if (lastPass - firstPass >= kMaxPassesPerAdvance) firstPass = lastPass - kMaxPassesPerAdvance + 1;
  }
  AnimationService& service = Engine::Current().Service<AnimationService>();
  for (std::int64_t pass = firstPass; pass <= lastPass; ++pass) {
    for (const AnimationEvent& e : clip.events) {
      if (looping && e.time > length + kTimeEpsilon) continue;  // beyond the loop: never reached
      const double at = static_cast<double>(pass) * length + e.time;
      const bool after = includeFrom ? at >= from - kTimeEpsilon : at > from + kTimeEpsilon;
      if (!after || at > to + kTimeEpsilon) continue;
      GameObject* target = gameObject();
      if (!service.Dispatch(*target, e)) {
        WarnOnce("event:" + e.functionName, "Animation event has no receiver: " + e.functionName);
      }
      // Once a handler has replaced the state, the remaining events belong to an abandoned clip
      // and are dropped.
      if (!IsAlive() || revision_ != revision) return;
    }
  }
}

// Conditions are joined by "and", so an empty list holds; such a transition depends on its exit
// time alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const ParameterValue& v = values_[c.parameter];
    const AnimatorParameterType type = controller_->parameters()[c.parameter].type;
    const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // The threshold is a float and is rounded to the nearest integer, so 2.6 compares as 3.
        holds = v.i == static_cast<int>(std::lround(c.threshold));
        break;
      case AnimatorConditionMode::NotEqual:
        holds = v.i != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// The first transition that passes its tests wins, so list order is priority; the parser puts
// those from any state first.
void Animator::TakeTransition() {
  const AnimatorState& current = controller_->states()[state_];
  for (const AnimatorTransition& t : controller_->transitions()) {
    if (t.from == AnimatorTransition::kAnyState) {
      // Without this skip, a condition that stays true would restart the state on each advance.
      if (t.to == state_ && !t.canTransitionToSelf) continue;
    } else if (t.from != state_) {
      continue;
    }
    if (t.hasExitTime) {
      // Measured against the total time in the state, not the current pass: 0.75 of a 2 s clip is
      // met at 1.5 s and stays met in later loops.
      const double exitAt = static_cast<double>(t.exitTime) * current.clip.length;
      if (stateTime_ + kTimeEpsilon < exitAt) continue;
    }
    if (!ConditionsHold(t)) continue;
    // Triggers are consumed here, after the whole transition has passed, so one tested by a failed
    // transition stays set for a later frame.
    for (const AnimatorCondition& c : t.conditions) {
      if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
    }
    EnterState(t.to, 0.0);
    return;
  }
}

}  // namespace engine
