/*
 * Feeds script text to ParseScript and checks what comes back, without running any command. The
 * result is a variant, either a Script or a ParseError, and the tests cover both sides: one table
 * of accepted lines is unwrapped into single commands and compared field by field, another of
 * refused scripts is checked for line number and message. Separate cases cover line counting and a
 * NUL byte in the text. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "game/automation/script.h"

namespace {

using game::automation::Command;
using game::automation::CommandKind;
using game::automation::ParseError;
using game::automation::ParseScript;
using game::automation::Script;

// ASSERT macros need a function that returns void, so a parse error is recorded with ADD_FAILURE
// and a default Command is returned; the caller's loop then goes on to its next line.
Command One(const std::string& line) {
  auto parsed = ParseScript(line);
  if (const auto* error = std::get_if<ParseError>(&parsed)) {
    ADD_FAILURE() << line << " -> " << error->message;
    return {};
  }
  const Script& script = std::get<Script>(parsed);
  EXPECT_EQ(script.commands.size(), 1u) << line;
  // The size check above does not stop the function, so an empty list is guarded against before
  // indexing.
  return script.commands.empty() ? Command{} : script.commands[0];
}

// The defaults are what a command must hold in the fields it does not use. Initialisation is by
// position, so a case that sets count or down has to spell out the fields before it: {"w"}, 0.0,
// 0, true.
struct Good {
  const char* line;
  CommandKind kind;
  std::vector<std::string> args;
  double seconds = 0.0;
  std::int64_t count = 0;
  bool down = false;
};

TEST(ScriptParse, EveryCommandWithItsArguments) {
  // Commands with one text argument take the rest of the line, blanks included, and drop the
  // quotes around it. The value of expect-state keeps its quotes, since they tell a string from a
  // number when it is compared. A # starts a comment after a blank, but not inside a word
  // (Level#1) or in quotes. The slider value travels in seconds and the pref value in count.
  const std::vector<Good> cases = {
      {"wait 2.5", CommandKind::Wait, {}, 2.5},
      {"wait 0", CommandKind::Wait, {}, 0.0},
      {"frames 30", CommandKind::Frames, {}, 0.0, 30},
      {"click PlayLevelsMode", CommandKind::Click, {"PlayLevelsMode"}},
      {"click Hero 1 Controls/TaskComplete", CommandKind::Click, {"Hero 1 Controls/TaskComplete"}},
      {"click \"LevelFailed/LoadCurrentLevel\"", CommandKind::Click, {"LevelFailed/LoadCurrentLevel"}},
      {"click 1", CommandKind::Click, {"1"}},
      {"alert Purchase", CommandKind::Alert, {"Purchase"}},
      {"alert Not Now", CommandKind::Alert, {"Not Now"}},
      {"key w down", CommandKind::Key, {"w"}, 0.0, 0, true},
      {"key Left Shift up", CommandKind::Key, {"Left Shift"}, 0.0, 0, false},
      {"hold Space 0.5", CommandKind::Hold, {"Space"}, 0.5},
      {"hold \"Left Shift\" 1", CommandKind::Hold, {"Left Shift"}, 1.0},
      {"teleport hero objective", CommandKind::Teleport, {"hero", "objective"}},
      {"teleport \"Hero 2\" \"Level 1/Marker 1\"", CommandKind::Teleport, {"Hero 2", "Level 1/Marker 1"}},
      {"expect-scene GamePlay", CommandKind::ExpectScene, {"GamePlay"}},
      {"expect-log Level status already decided", CommandKind::ExpectLog, {"Level status already decided"}},
      {"expect-state save.Coins 150", CommandKind::ExpectState, {"save.Coins", "150"}},
      {"expect-state alert.title \"Confirm your purchase\"",
       CommandKind::ExpectState,
       {"alert.title", "\"Confirm your purchase\""}},
      {"state", CommandKind::State, {}},
      {"screenshot out/level 1.png", CommandKind::Screenshot, {"out/level 1.png"}},
      {"set-pref ConsentGiven 1", CommandKind::SetPref, {"ConsentGiven"}, 0.0, 1},
      {"set-pref \"Music On\" -2147483648", CommandKind::SetPref, {"Music On"}, 0.0, -2147483648LL},
      {"quit", CommandKind::Quit, {}},
      {"slide MusicSlider 0.25", CommandKind::Slide, {"MusicSlider"}, 0.25},
      {"slide Settings Panel/SFXSlider -3", CommandKind::Slide, {"Settings Panel/SFXSlider"}, -3.0},
      {"  \twait 1   # let the fade finish", CommandKind::Wait, {}, 1.0},
      {"expect-log Level#1 loaded", CommandKind::ExpectLog, {"Level#1 loaded"}},
      {"alert \"#1 choice\"", CommandKind::Alert, {"#1 choice"}},
  };
  // All five fields are compared for each line, so a value that lands in the wrong field fails
  // too.
  for (const Good& g : cases) {
    const Command c = One(g.line);
    EXPECT_EQ(c.kind, g.kind) << g.line;
    EXPECT_EQ(c.args, g.args) << g.line;
    EXPECT_DOUBLE_EQ(c.seconds, g.seconds) << g.line;
    EXPECT_EQ(c.count, g.count) << g.line;
    EXPECT_EQ(c.down, g.down) << g.line;
  }
}

TEST(ScriptParse, CommentsBlankLinesAndLineEndsKeepLineNumbers) {
  // Counting by hand: 1 comment, 2 blank, 3 wait, 4 blanks only, 5 comment, 6 click, 7 state. A
  // carriage return plus newline counts as one line end, and the last line needs none.
  auto parsed = ParseScript("# first launch\r\n\r\nwait 1\r\n   \n  # nothing\nclick NextButton\nstate");
  ASSERT_TRUE(std::holds_alternative<Script>(parsed));
  const auto& commands = std::get<Script>(parsed).commands;
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].line, 3);
  EXPECT_EQ(commands[1].line, 6);
  EXPECT_EQ(commands[1].args, std::vector<std::string>{"NextButton"});
  EXPECT_EQ(commands[2].line, 7);
  // Empty text is a valid script with no commands, not an error.
  EXPECT_TRUE(std::get<Script>(ParseScript("")).commands.empty());
  EXPECT_TRUE(std::get<Script>(ParseScript("\n\n# only a comment\n")).commands.empty());
}

TEST(ScriptParse, TheFirstBadLineIsReportedWithItsNumber) {
  struct Bad {
    const char* script;
    int line;
    const char* fragment;
  };
  const std::vector<Bad> cases = {
      {"wait 1\njump 3", 2, "unknown command \"jump\""},
      {"wait", 1, "wait needs seconds"},
      {"wait soon", 1, "\"soon\""},
      {"wait -1", 1, "wait needs seconds"},
      {"wait nan", 1, "wait needs seconds"},
      {"wait inf", 1, "wait needs seconds"},
      {"wait 1e9", 1, "from 0 to 86400"},
      {"wait 1 2", 1, "wait needs seconds"},
      {"frames 1.5", 1, "frames needs a frame count"},
      {"frames -3", 1, "frames needs a frame count"},
      {"\n\nclick", 3, "click needs an argument"},
      {"click \"unterminated", 1, "unterminated"},
      {"alert \"\"", 1, "alert has an unterminated or empty quote"},
      {"key w", 1, "key needs a key name and down or up"},
      {"key w sideways", 1, "needs down or up, got \"sideways\""},
      {"hold w", 1, "hold needs a key name and seconds"},
      {"hold w long", 1, "\"long\""},
      {"teleport hero", 1, "teleport needs two names"},
      {"teleport Hero 1 Marker 1", 1, "quote a name with blanks"},
      {"teleport \"Hero 1 objective", 1, "unterminated"},
      {"expect-state save.Coins", 1, "expect-state needs a path and a value"},
      {"expect-scene", 1, "expect-scene needs an argument"},
      {"set-pref ConsentGiven yes", 1, "needs a 32-bit integer"},
      {"set-pref ConsentGiven 2147483648", 1, "needs a 32-bit integer"},
      {"set-pref ConsentGiven", 1, "set-pref needs a key and an integer"},
      {"state now", 1, "state takes no argument"},
      {"quit please", 1, "quit takes no argument"},
      {"slide MusicSlider loud", 1, "slide needs a number, got \"loud\""},
      {"slide MusicSlider 1e39", 1, "slide needs a number"},
      {"slide 0.5", 1, "slide needs a slider name and a value"},
      {"Wait 1", 1, "unknown command \"Wait\""},
      {"state\nwait 1\nwait x\nclick", 3, "line 3"},
  };
  for (const Bad& b : cases) {
    auto parsed = ParseScript(b.script);
    ASSERT_TRUE(std::holds_alternative<ParseError>(parsed)) << b.script;
    const ParseError& error = std::get<ParseError>(parsed);
    EXPECT_EQ(error.line, b.line) << b.script;
    EXPECT_NE(error.message.find(b.fragment), std::string::npos) << b.script << " -> " << error.message;
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with its line prefix.
    EXPECT_EQ(error.message.rfind("line " + std::to_string(b.line) + ": ", 0), 0u) << error.message;
  }
}

TEST(ScriptParse, ANulByteInsideTheTextIsRefused) {
  // The length is given because a plain C string would end at the NUL and leave a valid script. It
  // counts 7 bytes for the first line and 10 for the second: "click A", the NUL, B and the
  // newline.
  const std::string text("wait 1\nclick A\0B\n", 17);
  auto parsed = ParseScript(text);
  ASSERT_TRUE(std::holds_alternative<ParseError>(parsed));
  EXPECT_EQ(std::get<ParseError>(parsed).line, 2);
}

}  // namespace
