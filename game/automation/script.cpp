/*
 * Turns script text into a list of commands, or into one error that names the line. ParseScript
 * cuts the text into lines, strips comments and blanks, and gives what is left to ParseLine, which
 * looks up the first word in kWords and reads the rest by the rules of that command. LineParser
 * supplies the shared pieces: words, names, numbers and error messages. Ranges are checked here,
 * so the code that executes a Command can convert its numbers without checking again.
 */
#include "game/automation/script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/enum_names.h"

namespace game::automation {
namespace {

// A run longer than a day of frames is a typing mistake, not a test.
constexpr double kMaxSeconds = 86400.0;
// 86400 s at 60 frames a second, so 5184000 frames.
constexpr std::int64_t kMaxFrames = static_cast<std::int64_t>(kMaxSeconds) * 60;

// Read in both directions: ParseLine finds the kind for a word and ToString the word for a kind. A
// new command needs a row here and a case in ParseLine; with the row alone it ends in "is not
// handled".
constexpr std::array<engine::EnumMember<CommandKind>, 15> kWords{{
    {CommandKind::Wait, "wait"},
    {CommandKind::Frames, "frames"},
    {CommandKind::Click, "click"},
    {CommandKind::Alert, "alert"},
    {CommandKind::Key, "key"},
    {CommandKind::Hold, "hold"},
    {CommandKind::Teleport, "teleport"},
    {CommandKind::ExpectScene, "expect-scene"},
    {CommandKind::ExpectLog, "expect-log"},
    {CommandKind::ExpectState, "expect-state"},
    {CommandKind::State, "state"},
    {CommandKind::Screenshot, "screenshot"},
    {CommandKind::SetPref, "set-pref"},
    {CommandKind::Quit, "quit"},
    {CommandKind::Slide, "slide"},
}};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The line without its comment: `#` starting a word outside quotes.
std::string_view StripComment(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    // "click Item#2" keeps its name, since the # follows a letter, while "click Item # second" is
    // cut to "click Item ". An unclosed quote makes a later # part of the text, and the quote is
    // then left for the command's own parsing to judge.
    if (line[i] == '#' && !quoted && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

// Keeps a view of the command word, not a copy, so it must not outlive the script text. Errors are
// built as owned strings and can.
class LineParser {
 public:
  LineParser(int line, std::string_view word) : line_(line), word_(word) {}

  [[nodiscard]] ParseError Fail(const std::string& what) const {
    return ParseError{line_, "line " + std::to_string(line_) + ": " + std::string(word_) + " " + what};
  }

  // Blank-separated words; "a b" is one word. False on an unterminated quote.
  bool Split(std::string_view rest, std::vector<std::string>& out) const {
    // Words are appended to out as they are found, so after a false return it may hold the words
    // before the bad one. An empty pair of quotes gives an empty word, which the callers refuse
    // where a name is needed.
    std::size_t i = 0;
    while (i < rest.size()) {
      if (IsBlank(rest[i])) {
        ++i;
        continue;
      }
      std::string token;
      if (rest[i] == '"') {
        // There are no escapes: the next quote closes the word, so a quoted word cannot contain a
        // quote.
        const std::size_t close = rest.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        token = std::string(rest.substr(i + 1, close - i - 1));
        i = close + 1;
        if (i < rest.size() && !IsBlank(rest[i])) return false;  // "a"b is no word
      } else {
        const std::size_t start = i;
        while (i < rest.size() && !IsBlank(rest[i])) ++i;
        token = std::string(rest.substr(start, i - start));
      }
      out.push_back(std::move(token));
    }
    return true;
  }

  // The rest of the line as one name: as written, or one quoted word.
  std::optional<std::string> Name(std::string_view rest) const {
    rest = Trim(rest);
    if (rest.empty()) return std::nullopt;
    // An unquoted name keeps its inner blanks, so "click Hero 1 Controls/TaskComplete" needs no
    // quotes. A rest that starts with a quote must be exactly one quoted word, so anything after
    // the closing quote is refused.
    if (rest.front() != '"') return std::string(rest);
    std::vector<std::string> words;
    if (!Split(rest, words) || words.size() != 1 || words[0].empty()) return std::nullopt;
    return words[0];
  }

  static std::optional<double> Number(std::string_view text) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text, so "5s" is refused rather than read as 5. from_chars
    // also accepts "inf" and "nan", hence the finite check.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
  }

  static std::optional<double> Seconds(std::string_view text) {
    const auto value = Number(text);
    if (!value || *value < 0.0 || *value > kMaxSeconds) return std::nullopt;
    return value;
  }

  static std::optional<std::int64_t> Integer(std::string_view text, std::int64_t min, std::int64_t max) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1.5" stops at the point and is refused, not truncated. Digits that overflow 64 bits come
    // back as an error code.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
  }

 private:
  int line_;
  std::string_view word_;
};

// Splits "NAME ... LAST" into the name (as written, or quoted) and the last word.
bool NameAndLast(const LineParser& p, std::string_view rest, std::string& name, std::string& last) {
  rest = Trim(rest);
  // Searches from the end, because the name may contain blanks: "Left Shift 2" is cut before "2",
  // and Name trims what remains to "Left Shift". A single word leaves cut at 0, meaning that the
  // name or the last word is missing.
  std::size_t cut = rest.size();
  while (cut > 0 && !IsBlank(rest[cut - 1])) --cut;
  if (cut == 0) return false;
  last = std::string(rest.substr(cut));
  const std::optional<std::string> n = p.Name(rest.substr(0, cut));
  if (!n) return false;
  name = *n;
  return true;
}

std::variant<Command, ParseError> ParseLine(int lineNumber, std::string_view line) {
  std::size_t wordEnd = 0;
  while (wordEnd < line.size() && !IsBlank(line[wordEnd])) ++wordEnd;
  const std::string_view word = line.substr(0, wordEnd);
  const std::string_view rest = Trim(line.substr(wordEnd));
  const LineParser p(lineNumber, word);

  Command c;
  c.line = lineNumber;
  // The line after trimming and comment removal, kept for messages when the command fails.
  c.text = std::string(line);
  const std::optional<CommandKind> kind = engine::ValueIn(kWords, word);
  if (!kind) {
    return ParseError{lineNumber,
                      "line " + std::to_string(lineNumber) + ": unknown command \"" + std::string(word) + "\""};
  }
  c.kind = *kind;

  switch (c.kind) {
    case CommandKind::Wait: {
      const auto s = LineParser::Seconds(rest);
      if (!s) return p.Fail("needs seconds from 0 to 86400, got \"" + std::string(rest) + "\"");
      c.seconds = *s;
      return c;
    }
    case CommandKind::Frames: {
      const auto n = LineParser::Integer(rest, 0, kMaxFrames);
      if (!n)
        return p.Fail("needs a frame count from 0 to " + std::to_string(kMaxFrames) + ", got \"" + std::string(rest) +
                      "\"");
      c.count = *n;
      return c;
    }
    case CommandKind::Click:
    case CommandKind::Alert:
    case CommandKind::ExpectScene:
    case CommandKind::ExpectLog:
    case CommandKind::Screenshot: {
      const auto name = p.Name(rest);
      if (!name) return p.Fail(rest.empty() ? "needs an argument" : "has an unterminated or empty quote");
      c.args.push_back(*name);
      return c;
    }
    case CommandKind::Key: {
      std::string name, direction;
      if (!NameAndLast(p, rest, name, direction)) return p.Fail("needs a key name and down or up");
      if (direction != "down" && direction != "up") return p.Fail("needs down or up, got \"" + direction + "\"");
      c.args.push_back(name);
      c.down = direction == "down";
      return c;
    }
    case CommandKind::Hold: {
      std::string name, seconds;
      if (!NameAndLast(p, rest, name, seconds)) return p.Fail("needs a key name and seconds");
      const auto s = LineParser::Seconds(seconds);
      if (!s) return p.Fail("needs seconds from 0 to 86400, got \"" + seconds + "\"");
      c.args.push_back(name);
      c.seconds = *s;
      return c;
    }
    case CommandKind::Slide: {
      std::string name, value;
      if (!NameAndLast(p, rest, name, value)) return p.Fail("needs a slider name and a value");
      const auto v = LineParser::Number(value);
      // Compared as a double before any narrowing, since converting a value outside the float
      // range is undefined behaviour.
      if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) {
        return p.Fail("needs a number, got \"" + value + "\"");
      }
      c.args.push_back(name);
      c.seconds = *v;
      return c;
    }
    case CommandKind::Teleport: {
      // Two names in a row need a clear boundary, so here blanks separate words and a name
      // containing one must be quoted, unlike the single-name commands.
      if (!p.Split(rest, c.args)) return p.Fail("has an unterminated quote");
      if (c.args.size() != 2 || c.args[0].empty() || c.args[1].empty()) {
        return p.Fail("needs two names (quote a name with blanks: teleport \"Hero 2\" objective)");
      }
      return c;
    }
    case CommandKind::ExpectState: {
      std::size_t cut = 0;
      while (cut < rest.size() && !IsBlank(rest[cut])) ++cut;
      // Everything after the path is the value, inner blanks included and quotes kept as written,
      // so "expect-state a.b New York" compares with "New York".
      const std::string_view value = Trim(rest.substr(cut));
      if (cut == 0 || value.empty()) return p.Fail("needs a path and a value (expect-state save.Coins 150)");
      c.args = {std::string(rest.substr(0, cut)), std::string(value)};
      return c;
    }
    case CommandKind::SetPref: {
      if (!p.Split(rest, c.args)) return p.Fail("has an unterminated quote");
      if (c.args.size() != 2 || c.args[0].empty()) return p.Fail("needs a key and an integer");
      const auto n = LineParser::Integer(c.args[1], std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max());
      if (!n) return p.Fail("needs a 32-bit integer, got \"" + c.args[1] + "\"");
      c.count = *n;
      // The number now travels in count, so args is left with the key alone.
      c.args.pop_back();
      return c;
    }
    case CommandKind::State:
    case CommandKind::Quit:
      if (!rest.empty()) return p.Fail("takes no argument, got \"" + std::string(rest) + "\"");
      return c;
  }
  return p.Fail("is not handled");
}

}  // namespace

std::string ToString(CommandKind kind) { return engine::NameIn(kWords, kind); }

std::variant<Script, ParseError> ParseScript(std::string_view text) {
  Script script;
  int lineNumber = 0;
  // The test on lineNumber lets empty text through once, giving a script without commands instead
  // of an error. After a final newline the remaining text is empty and the loop ends without
  // counting another line.
  while (!text.empty() || lineNumber == 0) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Drops the carriage return of a CRLF line ending, which IsBlank does not cover and which
    // would otherwise become part of the last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A NUL would cut a key name short where it is passed on as a C string. The test comes before
    // comments are stripped, so a NUL inside a comment is refused too.
    if (line.find('\0') != std::string_view::npos) {
      return ParseError{lineNumber, "line " + std::to_string(lineNumber) + ": holds a NUL byte"};
    }
    line = Trim(StripComment(line));
    if (line.empty()) {
      if (text.empty()) break;
      continue;
    }
    auto parsed = ParseLine(lineNumber, line);
    // The first bad line ends the parse and the commands gathered so far are dropped, so the
    // caller gets a complete script or none.
    if (auto* error = std::get_if<ParseError>(&parsed)) return std::move(*error);
    script.commands.push_back(std::move(std::get<Command>(parsed)));
  }
  return script;
}

}  // namespace game::automation
