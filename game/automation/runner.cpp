/*
 * Executes parsed script commands one by one against the running engine and turns the result into
 * an exit status. Run hands each command to Execute, which acts at once or steps the engine
 * through RunFrames; an Outcome tells Run whether to go on, and a failure string carries the
 * reason. Controls are found through Reachable, which accepts what a pointer could press, while
 * teleports use Resolve, which ignores whether anything covers the object. The quit flag, limits
 * and held keys are shared between these steps, and held keys are let go when the loop ends.
 */
#include "game/automation/runner.h"

#include <chrono>
#include <cmath>
#include <ostream>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_service.h"
#include "engine/web/web_service.h"
#include "framework/level_controller.h"
#include "platform/native/native_dialogs.h"

namespace game::automation {
namespace {

namespace FG = LumoraInteractive::Forgeline;

FG::FGL_GameController* LevelController() {
  engine::GameObject* object = engine::GameObject::FindWithTag("GameController");
  return object != nullptr ? object->GetComponent<FG::FGL_GameController>() : nullptr;
}

// Active objects named by `path`: its first part names the object anywhere in the hierarchy, the
// rest goes down from there through children.
std::vector<engine::GameObject*> Candidates(const std::string& path) {
  // "LevelFailed/LoadCurrentLevel" splits into "LevelFailed", matched against the names of all
  // active objects, and "LoadCurrentLevel", looked up below each match. Without a slash, rest
  // stays empty and the match itself is taken.
  const std::size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  std::vector<engine::GameObject*> found;
  for (engine::GameObject* go : engine::AllGameObjects()) {
    if (!go->IsAlive() || !go->activeInHierarchy() || go->name != first) continue;
    if (rest.empty()) {
      found.push_back(go);
      continue;
    }
    engine::Transform* below = go->transform()->Find(rest);
    if (below != nullptr && below->gameObject()->activeInHierarchy()) found.push_back(below->gameObject());
  }
  return found;
}

// What a pointer at the control's centre would reach instead of it, or null when the control would
// take the press. A control without a graphic under its centre is taken as reachable.
const engine::GameObject* Blocker(engine::Selectable& button) {
  const engine::RectTransform* rt = button.rectTransform();
  if (rt == nullptr) return nullptr;
  const engine::Rect rect = rt->WorldRect();
  const glm::vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
  const engine::GameObject* hit = engine::UiService::Get().RaycastTopmost(centre);
  if (hit == nullptr) return nullptr;
  // The topmost graphic is often a child of the control, such as a button's label, so the nearest
  // enabled control at or above it decides. If that is another control, or there is none, the hit
  // counts as covering the button.
  for (const engine::Transform* t = hit->transform(); t != nullptr; t = t->parent()) {
    const engine::Selectable* control = t->gameObject()->GetComponent<engine::Selectable>();
    if (control != nullptr && control->enabled()) return control == &button ? nullptr : hit;
  }
  return hit;
}

// Names and texts come from scenes and outside replies; a byte that is not UTF-8 must not end the run.
std::string Dump(const nlohmann::ordered_json& value) {
  // An indent of -1 writes the value on a single line, so a STATE record or a failure message is
  // not broken up.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + Quoted(item);
  return out;
}

}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {}

engine::GameObject* ScriptRunner::Resolve(const std::string& name) {
  if (name == "hero") {
    // While the hero drives, the vehicle kit tags the car and its colliders "PlayerVehicle": the car
    // is the outermost of them, and it is what moves.
    for (engine::GameObject* tagged : engine::GameObject::FindGameObjectsWithTag("PlayerVehicle")) {
      engine::GameObject* car = tagged;
      // The walk goes on to the root and past untagged parents, so the last tagged ancestor found
      // is the outermost one.
      for (engine::Transform* t = car->transform()->parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject()->CompareTag("PlayerVehicle")) car = t->gameObject();
      }
      return car;
    }
    const FG::FGL_GameController* gc = LevelController();
    return gc != nullptr ? gc->MainPlayer.get() : nullptr;
  }
  if (name == "objective") {
    const FG::FGL_GameController* gc = LevelController();
    const FG::FGL_GameController::LevelData* level = gc != nullptr ? gc->ActiveLevel() : nullptr;
    if (level == nullptr) return nullptr;
    // The number of completed objectives doubles as the index of the current one: with 1 of 3
    // done, index 1 is the second. With all 3 done, index 3 is out of range and there is no
    // current objective.
    const int index = gc->CompletedObjectives;
    if (index < 0 || index >= static_cast<int>(level->Objectives.size())) return nullptr;
    return level->Objectives[static_cast<std::size_t>(index)].ObjectiveMarker.get();
  }
  const std::vector<engine::GameObject*> found = Candidates(name);
  return found.empty() ? nullptr : found.front();
}

engine::Selectable* ScriptRunner::Reachable(const std::string& name, std::string& failure) {
  // Holds the reason of the last candidate refused. It stays empty when no candidate has a control
  // at all, which gives the "no active control" message instead.
  std::string reason;
  for (engine::GameObject* go : Candidates(name)) {
    engine::Selectable* control = go->GetComponent<engine::Selectable>();
    if (control == nullptr) continue;
    // Two active buttons may call the same operation; the first one a player could press wins.
    if (!control->CanRespond()) {
      reason = Quoted(name) + " is not interactable";
      continue;
    }
    if (const engine::GameObject* blocker = Blocker(*control)) {
      const engine::Transform* root = blocker->transform();
      while (root->parent() != nullptr) root = root->parent();
      reason = Quoted(name) + " is covered by " + Quoted(blocker->name) + " of " + Quoted(root->gameObject()->name);
      continue;
    }
    return control;
  }
  failure = reason.empty() ? "no active control named " + Quoted(name) : reason;
  return nullptr;
}

ScriptRunner::Outcome ScriptRunner::RunFrames(std::int64_t frames, std::string& failure) {
  using Clock = std::chrono::steady_clock;
  // One frame's length in the clock's own ticks, so that it can be added to a time point below.
  const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
  for (std::int64_t i = 0; i < frames; ++i) {
    // Checked before each frame, so a quit requested during the last frame of one command is
    // noticed by the next command that steps frames. The failure text is left empty here, which is
    // how Run tells a quit from an error.
    if (engine::Application::quitRequested()) {
      gameQuit_ = true;
      return Outcome::Stop;
    }
    // Measured in unscaled time, so a game paused through its time scale still reaches the cap.
    if (limits_.capSeconds && engine::Time::unscaledTimeAsDouble >= *limits_.capSeconds) {
      failure = "the run reached its cap of " + std::to_string(*limits_.capSeconds) + " s (--seconds)";
      return Outcome::Stop;
    }
    if (beforeFrame_) beforeFrame_();
    const auto start = Clock::now();
    engine_.Step(kFrame);
    // Web requests time out by the wall clock: a frame that raced ahead would starve them.
    const engine::WebService* web = engine_.FindService<engine::WebService>();
    // Sleeps until a point counted from the frame's start, so the work already done is part of the
    // 1/60 s, and a frame that took longer is not delayed further. The request count is read after
    // the step, so a request begun in this frame already slows it.
    if (limits_.paced || (web != nullptr && web->activeCount() > 0)) std::this_thread::sleep_until(start + frameTime);
  }
  return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::Execute(const Command& c, std::string& failure) {
  const auto fail = [&failure](std::string why) {
    failure = std::move(why);
    return Outcome::Stop;
  };
  switch (c.kind) {
    case CommandKind::Wait:
      // Rounds up to whole frames: 0.5 s is 30 frames, and 0.02 s is 1.2, so 2 frames. The small
      // subtraction keeps a product that lands a rounding error above a whole number from costing
      // an extra frame.
      return RunFrames(static_cast<std::int64_t>(std::ceil(c.seconds * 60.0 - 1e-9)), failure);
    case CommandKind::Frames:
      return RunFrames(c.count, failure);
    case CommandKind::Click: {
      engine::Selectable* control = Reachable(c.args[0], failure);
      if (control == nullptr) return Outcome::Stop;
      if (auto* button = dynamic_cast<engine::Button*>(control)) {
        button->Click();
      } else if (auto* toggle = dynamic_cast<engine::Toggle*>(control)) {
        toggle->Click();
      } else {
        return fail(Quoted(c.args[0]) + " is a slider: move it with slide");
      }
      return Outcome::Next;
    }
    case CommandKind::Slide: {
      engine::Selectable* control = Reachable(c.args[0], failure);
      if (control == nullptr) return Outcome::Stop;
      auto* slider = dynamic_cast<engine::Slider*>(control);
      if (slider == nullptr) return fail(Quoted(c.args[0]) + " is not a slider");
      // For this command, seconds carries the slider value; the parser has already refused numbers
      // beyond the range of a float.
      slider->SetValue(static_cast<float>(c.seconds));
      return Outcome::Next;
    }
    case CommandKind::Alert: {
      const platform::native::DialogRecord* open = platform::native::OpenDialog();
      if (open == nullptr) return fail("no native dialogue is open");
      // Copied before answering, so the failure message does not depend on the record still being
      // there afterwards.
      const std::string title = open->title;
      const std::vector<std::string> buttons = open->buttons;
      if (!platform::native::AnswerOpenDialog(c.args[0])) {
        return fail("the open dialogue " + Quoted(title) + " has no button " + Quoted(c.args[0]) + " (it has " +
                    Join(buttons) + ")");
      }
      return Outcome::Next;
    }
    case CommandKind::Key:
      return keys_.Set(c.args[0], c.down, failure) ? Outcome::Next : Outcome::Stop;
    case CommandKind::Hold: {
      if (!keys_.Set(c.args[0], true, failure)) return Outcome::Stop;
      // The result is kept rather than returned at once, so the key is released even when the cap
      // or a quit cuts the hold short. The release has its own error string and leaves the reason
      // from RunFrames untouched.
      const Outcome held = RunFrames(static_cast<std::int64_t>(std::ceil(c.seconds * 60.0 - 1e-9)), failure);
      std::string ignored;
      keys_.Set(c.args[0], false, ignored);
      return held;
    }
    case CommandKind::Teleport: {
      engine::GameObject* object = Resolve(c.args[0]);
      if (object == nullptr) return fail("no active object " + Quoted(c.args[0]));
      const engine::GameObject* target = Resolve(c.args[1]);
      if (target == nullptr) return fail("no object " + Quoted(c.args[1]) + " to go to");
      // Sets the position alone; the object keeps its rotation. When "hero" names a car being
      // driven, the car is what moves.
      object->transform()->SetPosition(target->transform()->position());
      return Outcome::Next;
    }
    case CommandKind::ExpectScene: {
      const std::string scene = engine::SceneManager::GetActiveScene().name;
      if (scene != c.args[0]) return fail("the scene is " + Quoted(scene));
      return Outcome::Next;
    }
    case CommandKind::ExpectLog:
      if (!engine::Log::Contains(c.args[0])) return fail("no log line so far contains " + Quoted(c.args[0]));
      return Outcome::Next;
    case CommandKind::ExpectState: {
      // Kept in a local because FindPath returns a pointer that is still read in the lines after
      // it; a temporary would be gone by then.
      const nlohmann::ordered_json state = BuildState(journal_);
      const nlohmann::ordered_json* value = FindPath(state, c.args[0]);
      if (value == nullptr) return fail("the state has no " + c.args[0]);
      if (!ValueMatches(*value, c.args[1])) return fail(c.args[0] + " is " + Dump(*value));
      return Outcome::Next;
    }
    case CommandKind::State:
      // Ends with std::endl, which flushes, so a program reading the output gets the record while
      // the run goes on.
      out_ << "STATE " << Dump(BuildState(journal_)) << std::endl;
      return Outcome::Next;
    case CommandKind::Screenshot:
      if (!screenshotter_) return fail("screenshots need a window: run without --headless");
      return screenshotter_(c.args[0], failure) ? Outcome::Next : Outcome::Stop;
    case CommandKind::SetPref:
      engine::PlayerPrefs::SetInt(c.args[0], static_cast<int>(c.count));
      // The parser limits this integer to 32 bits, so the cast loses nothing.
      return Outcome::Next;
    case CommandKind::Quit:
      return Outcome::Quit;
  }
  return fail("unknown command");
}

int ScriptRunner::Run(const Script& script, const RunLimits& limits) {
  limits_ = limits;
  int status = 0;
  for (const Command& c : script.commands) {
    std::string failure;
    const Outcome outcome = Execute(c, failure);
    if (outcome == Outcome::Quit) break;
    if (outcome == Outcome::Stop) {
      // A quit by the game ends the run with status 0 and skips the remaining commands. It is
      // noticed in RunFrames, so commands that step no frames, such as an expectation right after
      // a click, still run and can still fail.
      if (gameQuit_ && failure.empty()) {
        engine::Log::Info("The game quit by itself at script line " + std::to_string(c.line) + ".");
        break;
      }
      // Prints the command as the script has it, without its comment, so the message can be
      // matched to the source line.
      err_ << "line " << c.line << ": " << c.text << ": " << failure << std::endl;
      status = 1;
      break;
    }
  }
  // Reached after success, failure and quit alike, so a "key ... down" without its "up" leaves
  // nothing held. The releases are queued for the input service; no frame is stepped here.
  keys_.ReleaseAll();
  return status;
}

}  // namespace game::automation
