/*
 * Turns controller JSON into a shared, read-only AnimatorController and keeps the loaded ones in a
 * cache. Load resolves the path to a file, answers from the cache when it can, and otherwise hands
 * the JSON to Parse. Small typed readers throw on the first fault, and Parse catches that and
 * returns null with a message, so callers see no exception for a bad format. Parameters and states
 * have to be read before transitions, because transitions store indexes into those lists. An
 * animator uses the same indexes while it runs.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/enum_names.h"
#include "engine/log.h"
#include "engine/process_wide.h"
#include "engine/resources.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Parsing stops at the first fault; the message says where.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Does not return, so code after a failed check may dereference the value without a further test.
[[noreturn]] void Fail(const std::string& message) { throw FormatError(message); }

// An explicit JSON null counts as absent, so optional fields fall back to their defaults and
// required ones fail. The pointer refers into `object` and lasts no longer than it.
const Json* Member(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// An empty string passes; callers that need a real name check for that themselves.
std::string RequireString(const Json& object, const char* key, const std::string& where) {
  const Json* v = Member(object, key);
  if (v == nullptr || !v->is_string()) Fail(where + ": \"" + key + "\" must be a string");
  return v->get<std::string>();
}

// The fallback covers an absent value only. A value of the wrong type is an error, so a mistake in
// a file is reported instead of being replaced by the default; the other Opt readers follow the
// same rule.
std::string OptString(const Json& object, const char* key, const std::string& fallback, const std::string& where) {
  const Json* v = Member(object, key);
  if (v == nullptr) return fallback;
  if (!v->is_string()) Fail(where + ": \"" + key + "\" must be a string");
  return v->get<std::string>();
}

float OptFloat(const Json& object, const char* key, float fallback, const std::string& where) {
  const Json* v = Member(object, key);
  if (v == nullptr) return fallback;
  if (!v->is_number()) Fail(where + ": \"" + key + "\" must be a number");
  const double d = v->get<double>();
  if (!std::isfinite(d)) Fail(where + ": \"" + key + "\" must be finite");
  return static_cast<float>(d);
}

int OptInt(const Json& object, const char* key, int fallback, const std::string& where) {
  const Json* v = Member(object, key);
  if (v == nullptr) return fallback;
  // A number written as 3.0 is stored as a float by the JSON library and is refused here.
  if (!v->is_number_integer()) Fail(where + ": \"" + key + "\" must be an integer");
  const auto i = v->get<std::int64_t>();
  // Reading 64 bits first lets 3000000000 be reported as out of range instead of wrapping when
  // narrowed to int.
  if (i < INT32_MIN || i > INT32_MAX) Fail(where + ": \"" + key + "\" is out of range");
  return static_cast<int>(i);
}

bool OptBool(const Json& object, const char* key, bool fallback, const std::string& where) {
  const Json* v = Member(object, key);
  if (v == nullptr) return fallback;
  if (!v->is_boolean()) Fail(where + ": \"" + key + "\" must be true or false");
  return v->get<bool>();
}

// Returns a reference, so an absent array needs an object that outlives the call, which the static
// empty one provides. Otherwise the result refers into `object`.
const Json& OptArray(const Json& object, const char* key, const std::string& where) {
  static const Json empty = Json::array();
  const Json* v = Member(object, key);
  if (v == nullptr) return empty;
  if (!v->is_array()) Fail(where + ": \"" + key + "\" must be an array");
  return *v;
}

// These tables serve both directions, ValueIn for parsing and NameIn for ToString, so changing a
// string changes which files are accepted as well as the messages.
constexpr std::array<EnumMember<AnimatorUpdateMode>, 2> kAnimatorUpdateModeNames{{
    {AnimatorUpdateMode::Normal, "Normal"},
    {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"},
}};

constexpr std::array<EnumMember<AnimatorParameterType>, 4> kAnimatorParameterTypeNames{{
    {AnimatorParameterType::Bool, "Bool"},
    {AnimatorParameterType::Trigger, "Trigger"},
    {AnimatorParameterType::Float, "Float"},
    {AnimatorParameterType::Int, "Int"},
}};

constexpr std::array<EnumMember<AnimatorConditionMode>, 6> kAnimatorConditionModeNames{{
    {AnimatorConditionMode::If, "If"},
    {AnimatorConditionMode::IfNot, "IfNot"},
    {AnimatorConditionMode::Greater, "Greater"},
    {AnimatorConditionMode::Less, "Less"},
    {AnimatorConditionMode::Equals, "Equals"},
    {AnimatorConditionMode::NotEqual, "NotEqual"},
}};

AnimatorParameterType ParseParameterType(const std::string& text, const std::string& where) {
  const std::optional<AnimatorParameterType> type = ValueIn(kAnimatorParameterTypeNames, text);
  if (!type) Fail(where + ": unknown parameter type \"" + text + "\"");
  return *type;
}

AnimatorConditionMode ParseConditionMode(const std::string& text, const std::string& where) {
  const std::optional<AnimatorConditionMode> mode = ValueIn(kAnimatorConditionModeNames, text);
  if (!mode) Fail(where + ": unknown condition mode \"" + text + "\"");
  return *mode;
}

// Keeps conditions to the modes that read the field their parameter type uses. Equals, for
// example, compares the integer field, so on a Float parameter it would ignore the value set. A
// trigger allows only If, since its use is to be set and then consumed.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Trigger:
      return mode == AnimatorConditionMode::If;
    case AnimatorParameterType::Bool:
      return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    case AnimatorParameterType::Float:
      return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    case AnimatorParameterType::Int:
      return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less ||
             mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEqual;
  }
  return false;
}

// A controller file is read once per load; its place names and messages read best as one expression.
// NOLINTBEGIN(performance-inefficient-string-concatenation)
AnimationClipData ParseClip(const Json& state, const std::string& stateName, const std::string& where) {
  AnimationClipData clip;
  // A state without a "clip" object still gets a clip, named after the state and otherwise holding
  // the defaults of AnimationClipData; its events are read below all the same.
  clip.name = stateName;
  if (const Json* c = Member(state, "clip")) {
    if (!c->is_object()) Fail(where + ": \"clip\" must be an object");
    clip.name = OptString(*c, "name", stateName, where);
    clip.length = OptFloat(*c, "length", 1.0f, where);
    clip.loop = OptBool(*c, "loop", false, where);
    // Zero is allowed, and the animator handles a clip without length separately.
    if (clip.length < 0.0f) Fail(where + ": clip length must not be negative");
    if (const Json* curves = Member(*c, "curves")) {
      if (!curves->is_object()) Fail(where + ": \"curves\" must be an object");
      for (const auto& [property, keys] : curves->items()) {
        if (!keys.is_array() || keys.empty()) Fail(where + ": curve \"" + property + "\" needs keys");
        AnimationCurve curve;
        for (const Json& key : keys) {
          if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
            Fail(where + ": curve \"" + property + "\" keys are [time, value] pairs");
          }
          curve.keys.emplace_back(key[0].get<float>(), key[1].get<float>());
        }
        // Evaluate needs keys in rising time. The stable sort keeps keys of equal time in file
        // order, which makes a jump possible: with [0,0], [1,0], [1,5], [2,5] the value is 0 up to
        // time 1 and 5 just after it.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        clip.curves.emplace_back(property, std::move(curve));
      }
    }
  }
  // Events are a member of the state, beside "clip" and not inside it, although they end up stored
  // in the clip.
  const Json& events = OptArray(state, "events", where);
  for (const Json& e : events) {
    if (!e.is_object()) Fail(where + ": each event must be an object");
    AnimationEvent ev;
    ev.functionName = RequireString(e, "function", where + " event");
    if (ev.functionName.empty()) Fail(where + ": an event needs a function name");
    ev.time = OptFloat(e, "time", 0.0f, where + " event");
    if (ev.time < 0.0f) Fail(where + ": event time must not be negative");
    ev.stringParameter = OptString(e, "string", "", where + " event");
    ev.floatParameter = OptFloat(e, "float", 0.0f, where + " event");
    ev.intParameter = OptInt(e, "int", 0, where + " event");
    clip.events.push_back(std::move(ev));
  }
  // The animator fires events in list order within a pass, so this order is the firing order;
  // events at the same time keep their order in the file.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return clip;
}
// NOLINTEND(performance-inefficient-string-concatenation)

struct ControllerCache {
  // Keyed by the resolved file. The map holds a shared pointer, so a controller stays loaded after
  // the last animator using it lets go.
  std::map<std::string, std::shared_ptr<const AnimatorController>> byFile;
};
ControllerCache& Cache() {
  static ProcessWide<ControllerCache> cache("engine.AnimatorController");
  return *cache;
}

}  // namespace

std::string ToString(AnimatorUpdateMode mode) { return NameIn(kAnimatorUpdateModeNames, mode); }

std::string ToString(AnimatorParameterType type) { return NameIn(kAnimatorParameterTypeNames, type); }

std::string ToString(AnimatorConditionMode mode) { return NameIn(kAnimatorConditionModeNames, mode); }

// Interpolates linearly between keys and holds the first and last values outside them. With keys
// (0, 0) and (0.5, 1), time 0.25 gives 0.5 and time 2 gives 1.
float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().first) return keys.front().second;
  if (time >= keys.back().first) return keys.back().second;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const auto& [t1, v1] = keys[i];
    // Stops at the first key not before `time`. The key before it is earlier than `time`, so the
    // span divided by below is positive.
    if (time > t1) continue;
    const auto& [t0, v0] = keys[i - 1];
    if (t1 <= t0) return v1;
    return v0 + (v1 - v0) * (time - t0) / (t1 - t0);
  }
  return keys.back().second;
}

// The index is what conditions store and what the animator uses for its values. Parse refuses
// duplicate names, so the first match is the sole one in a parsed controller.
std::optional<int> AnimatorController::FindParameter(const std::string& name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::optional<int> AnimatorController::FindState(const std::string& name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

// As for ParseClip.
// NOLINTBEGIN(performance-inefficient-string-concatenation)
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& json, std::string name,
                                                                    std::string* error) {
  // Built up in place and handed out only on success; after a fault the half-filled object is
  // dropped with this pointer.
  auto controller = std::make_shared<AnimatorController>();
  controller->name_ = std::move(name);
  try {
    if (!json.is_object()) Fail("the controller must be a JSON object");
    const std::string mode = OptString(json, "updateMode", "Normal", "controller");
    const std::optional<AnimatorUpdateMode> updateMode = ValueIn(kAnimatorUpdateModeNames, mode);
    if (!updateMode) Fail("unknown updateMode \"" + mode + "\"");
    controller->updateMode_ = *updateMode;

    for (const Json& p : OptArray(json, "parameters", "controller")) {
      if (!p.is_object()) Fail("each parameter must be an object");
      AnimatorParameter param;
      param.name = RequireString(p, "name", "parameter");
      const std::string where = "parameter \"" + param.name + "\"";
      param.type = ParseParameterType(RequireString(p, "type", where), where);
      // The type decides how "default" is read, so a Bool parameter with a default of 1 fails. For
      // a trigger the member is ignored.
      switch (param.type) {
        case AnimatorParameterType::Bool:
          param.defaultBool = OptBool(p, "default", false, where);
          break;
        case AnimatorParameterType::Float:
          param.defaultFloat = OptFloat(p, "default", 0.0f, where);
          break;
        case AnimatorParameterType::Int:
          param.defaultInt = OptInt(p, "default", 0, where);
          break;
        case AnimatorParameterType::Trigger:
          break;
      }
      // Has to come before the push, or the parameter would find itself.
      if (controller->FindParameter(param.name)) Fail("duplicate parameter \"" + param.name + "\"");
      controller->parameters_.push_back(std::move(param));
    }

    const Json& states = OptArray(json, "states", "controller");
    // An animator enters the default state as soon as it receives a controller, so there must be
    // one to enter.
    if (states.empty()) Fail("a controller needs at least one state");
    for (const Json& s : states) {
      if (!s.is_object()) Fail("each state must be an object");
      AnimatorState state;
      state.name = RequireString(s, "name", "state");
      // "Any" is reserved because a transition uses it as its source to mean every state.
      if (state.name.empty() || state.name == "Any") Fail("a state needs a name other than \"Any\"");
      const std::string where = "state \"" + state.name + "\"";
      state.speed = OptFloat(s, "speed", 1.0f, where);
      state.clip = ParseClip(s, state.name, where);
      if (controller->FindState(state.name)) Fail("duplicate state \"" + state.name + "\"");
      controller->states_.push_back(std::move(state));
    }
    // When absent, the controller keeps the initial value of its default state index.
    if (const Json* d = Member(json, "defaultState")) {
      if (!d->is_string()) Fail("\"defaultState\" must be a string");
      const auto index = controller->FindState(d->get<std::string>());
      if (!index) Fail("unknown default state \"" + d->get<std::string>() + "\"");
      controller->defaultState_ = *index;
    }

    std::vector<AnimatorTransition> any, fromStates;
    for (const Json& t : OptArray(json, "transitions", "controller")) {
      if (!t.is_object()) Fail("each transition must be an object");
      AnimatorTransition tr;
      const std::string from = RequireString(t, "from", "transition");
      const std::string to = RequireString(t, "to", "transition");
      const std::string where = "transition " + from + " -> " + to;
      // For "Any", `tr.from` is left at its initial value, which is compared with kAnyState when
      // the transition is filed below.
      if (from != "Any") {
        const auto index = controller->FindState(from);
        if (!index) Fail(where + ": unknown state \"" + from + "\"");
        tr.from = *index;
      }
      // "Any" is refused as a target, since no state can carry that name.
      const auto target = controller->FindState(to);
      if (!target) Fail(where + ": unknown state \"" + to + "\"");
      tr.to = *target;
      tr.hasExitTime = OptBool(t, "hasExitTime", false, where);
      // A fraction of the clip's length, not seconds. It is read and checked even when hasExitTime
      // is false, but the animator ignores it then.
      tr.exitTime = OptFloat(t, "exitTime", 1.0f, where);
      tr.canTransitionToSelf = OptBool(t, "canTransitionToSelf", false, where);
      for (const Json& c : OptArray(t, "conditions", where)) {
        if (!c.is_object()) Fail(where + ": each condition must be an object");
        AnimatorCondition cond;
        const std::string paramName = RequireString(c, "parameter", where);
        const auto param = controller->FindParameter(paramName);
        // Parameters must be declared in the same controller; the name is exchanged for its index
        // here, so no lookup by name is needed while conditions are tested.
        if (!param) Fail(where + ": unknown parameter \"" + paramName + "\"");
        cond.parameter = *param;
        cond.mode = ParseConditionMode(RequireString(c, "mode", where), where);
        const AnimatorParameterType type = controller->parameters_[*param].type;
        if (!ModeFits(cond.mode, type)) {
          Fail(where + ": mode " + ToString(cond.mode) + " does not fit the " + ToString(type) + " parameter \"" +
               paramName + "\"");
        }
        // Used by the comparing modes; If and IfNot ignore it.
        cond.threshold = OptFloat(c, "threshold", 0.0f, where);
        tr.conditions.push_back(cond);
      }
      // An empty condition list counts as fulfilled, so without an exit time the transition would
      // be taken at the first chance.
      if (!tr.hasExitTime && tr.conditions.empty()) Fail(where + ": needs a condition or an exit time");
      (tr.from == AnimatorTransition::kAnyState ? any : fromStates).push_back(std::move(tr));
    }
    // The animator takes the first match, so this gives transitions from "Any" priority. File
    // order is kept within both groups: A -> B, Any -> C, B -> C becomes Any -> C, A -> B, B -> C.
    controller->transitions_ = std::move(any);
    controller->transitions_.insert(controller->transitions_.end(), fromStates.begin(), fromStates.end());
  } catch (const FormatError& e) {
    if (error != nullptr) *error = e.what();
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    // Covers errors raised by the JSON library itself, so they reach the caller in the same form
    // as format faults.
    if (error != nullptr) *error = e.what();
    return nullptr;
  }
  return controller;
}
// NOLINTEND(performance-inefficient-string-concatenation)

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& resourcePath) {
  // Resolved before the cache is consulted, so two paths that lead to the same file share one
  // controller. Its name is the path given by the load that filled the cache.
  const auto file = Resources::FindFile(resourcePath, {".json"});
  if (!file) {
    Log::Error("Animator controller not found: " + resourcePath);
    return nullptr;
  }
  ControllerCache& cache = Cache();
  // A hit skips reading the file, so later edits to it are not picked up while the entry exists.
  if (const auto it = cache.byFile.find(*file); it != cache.byFile.end()) return it->second;

  const JsonResource resource = Resources::LoadJson(resourcePath);
  std::string error;
  std::shared_ptr<const AnimatorController> controller;
  if (resource.status == JsonResource::Status::Ok) {
    controller = Parse(resource.json, resourcePath, &error);
  } else {
    // The reader's own message is kept for malformed JSON; other failures have just the general
    // word.
    error = resource.status == JsonResource::Status::Malformed ? resource.error : "unreadable";
  }
  if (!controller) {
    Log::Error("Animator controller is malformed: " + resourcePath + " (" + error + ")");
    // Failures are not cached, so a later call reads the file again and logs again if it still
    // fails.
    return nullptr;
  }
  cache.byFile.emplace(*file, controller);
  return controller;
}

}  // namespace engine
