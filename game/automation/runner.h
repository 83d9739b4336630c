#pragma once
// ScriptRunner: plays a parsed script against the live engine, one command after another, in frames
// of 1/60 s. Frames run as fast as the machine allows, except while a web request is in flight (its
// time-outs run on the wall clock) or when pacing is asked for: then each frame takes 1/60 s of real
// time, as the windowed game's would.
//
// Exit status of Run: 0 when the script ran to its end or to `quit` (or the game quit by itself);
// 1 when an expectation or a command failed, or the time cap was reached first. The failing line and
// the reason go to `err` as "line 7: click NextButton: no active button named \"NextButton\"".

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "game/automation/key_input.h"
#include "game/automation/script.h"
#include "game/automation/state_dump.h"

namespace engine {
class Engine;
class GameObject;
class Selectable;
}  // namespace engine

namespace game::automation {

struct RunLimits {
  std::optional<double> capSeconds;  // unscaled seconds since the engine started
  bool paced = false;                // every frame takes 1/60 s of wall-clock time
};

class ScriptRunner {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // A screenshot of the current frame into a PNG file; false with the reason when there is no window.
  using Screenshotter = std::function<bool(const std::string& file, std::string& error)>;

  ScriptRunner(engine::Engine& engine, std::ostream& out, std::ostream& err);

  void SetScreenshotter(Screenshotter screenshotter) { screenshotter_ = std::move(screenshotter); }
  // Runs before every frame the runner steps (a timed screenshot, for example).
  void SetBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }

  int Run(const Script& script, const RunLimits& limits);

  [[nodiscard]] const ShowJournal& journal() const { return journal_; }
  [[nodiscard]] KeyInput& keys() { return keys_; }

  // The object a script names: `hero` (the active hero, or the car the hero drives), `objective` (the current
  // objective's marker), an active object's name, or a path "A/B/C" from an active object named A. Null when none.
  [[nodiscard]] static engine::GameObject* Resolve(const std::string& name);

 private:
  enum class Outcome { Next, Quit, Stop };
  Outcome Execute(const Command& command, std::string& failure);
  // Runs `frames` frames; Stop when the cap or a quit of the game came first.
  Outcome RunFrames(std::int64_t frames, std::string& failure);
  // The control a player could press at `name` (a button, toggle or slider), or null with the reason.
  static engine::Selectable* Reachable(const std::string& name, std::string& failure);

  engine::Engine& engine_;
  std::ostream& out_;
  std::ostream& err_;
  ShowJournal journal_;
  KeyInput keys_;
  RunLimits limits_;
  Screenshotter screenshotter_;
  std::function<void()> beforeFrame_;
  bool gameQuit_ = false;
};

}  // namespace game::automation
