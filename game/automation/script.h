#pragma once
// The automation script: one command per line, read in full before anything runs, so a mistake on
// line 40 stops the run before line 1 has touched the game.
//
//   wait S                 frames of 1/60 s until S seconds have passed
//   frames N               N such frames
//   click NAME             the button on the active object NAME, or at the hierarchy path A/B/C
//                          (a toggle there flips, as a tap would)
//   slide NAME VALUE       drags the slider NAME to VALUE (clamped to its range)
//   alert LABEL            answers the open native dialogue with the button LABEL
//   key NAME down|up       a keyboard key by SDL key name ("w", "Left Shift", "Space")
//   hold NAME S            the key held for S seconds of frames, then released
//   teleport OBJECT TARGET moves OBJECT to TARGET's position ("hero", "objective" are the active
//                          hero and the current objective's marker)
//   expect-scene NAME      the active scene
//   expect-log TEXT        some log line so far contains TEXT
//   expect-state PATH VAL  a field of the state dump ("save.Coins 150", "alert null")
//   state                  prints "STATE {json}"
//   screenshot FILE        the current frame as PNG (needs a window)
//   set-pref KEY INT       a persisted integer setting
//   quit                   ends the run with status 0
//
// `#` starts a comment where it begins a word (at the line's start or after a blank), outside
// quotes; blank lines are ignored. A name with blanks may stand as it is where it is the command's
// only or last argument; elsewhere (teleport, the key of set-pref) it is written in double quotes:
//   teleport "Hero 2" "Marker 1"
//   key Left Shift down

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game::automation {

enum class CommandKind : std::int32_t {
  Wait = 0,
  Frames = 1,
  Click = 2,
  Alert = 3,
  Key = 4,
  Hold = 5,
  Teleport = 6,
  ExpectScene = 7,
  ExpectLog = 8,
  ExpectState = 9,
  State = 10,
  Screenshot = 11,
  SetPref = 12,
  Quit = 13,
  Slide = 14,
};
std::string ToString(CommandKind kind);  // the command's word, "expect-state"

struct Command {
  CommandKind kind = CommandKind::State;
  int line = 0;                   // 1-based line of the script
  std::string text;               // the line as written, without its comment
  std::vector<std::string> args;  // names, labels, paths, texts (quotes removed)
  double seconds = 0.0;           // wait, hold; slide's value
  std::int64_t count = 0;         // frames; set-pref's value
  bool down = false;              // key
};

struct Script {
  std::vector<Command> commands;
};

struct ParseError {
  int line = 0;
  std::string message;  // "line 3: wait needs a number of seconds, got \"soon\""
};

// The whole script, or the first line that does not parse.
[[nodiscard]] std::variant<Script, ParseError> ParseScript(std::string_view text);

}  // namespace game::automation
