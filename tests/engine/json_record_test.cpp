/*
 * Fixes the JSON text written for records and the rules for reading it back. Record types name
 * their fields through ENGINE_JSON_FIELDS, and the tests go from record to text or tree and back
 * again. Write tests compare with exact expected text; read tests lay JSON over a record that
 * already holds values and compare the whole record, so a stray change shows. A refused read must
 * leave its target as it was. The later tests cover broken UTF-8, non-finite numbers and extreme
 * nesting, where the writer's output still has to be accepted by the reader.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_record.h"

// Records live in their own namespace, as game records do, so the field tables are found by lookup
// through the record's namespace.
namespace json_records {

// The values have a gap, which shows that an enum is stored by value: Fly is written as 2, not as
// its position 1.
enum class Mode : std::int32_t { Walk = 0, Fly = 2 };

struct PlayerData {
  bool isUnlocked = false;
  std::string name;
  // Compares every member, so one check covers the whole record. A new member joins the comparison
  // even if it is missing from the field list.
  bool operator==(const PlayerData&) const = default;
};
ENGINE_JSON_FIELDS(PlayerData, isUnlocked, name)

struct Settings {
  float volume = 0.5f;
  Mode mode = Mode::Fly;
  bool operator==(const Settings&) const = default;
};
ENGINE_JSON_FIELDS(Settings, volume, mode)

struct SaveData {
  // These defaults are also the data behind kGoldenPretty and kGoldenCompact, so a change here
  // must be made in both. They sit on edges: 0.7f has no exact binary form, 1.0f must keep its
  // point, Coins is too big for a signed 32-bit integer and Ticks needs 64 bits.
  float MusicVolume = 0.7f;
  float SfxVolume = 1.0f;
  float Half = 0.5f;
  float Distance = 100.25f;
  bool Sound = true;
  int Level = 3;
  int Offset = -42;
  std::uint32_t Coins = 4000000000u;
  std::int64_t Ticks = -9000000000;
  double Precise = 0.1;
  // Quotes, backslash, newline and the control byte 1 have to be escaped, while the accented
  // letter and the tick are written as they stand.
  std::string Title = "He said \"hi\" \\ caf\u00e9 \u2713\n\x01";
  std::vector<PlayerData> PlayersData{{true, "A"}, {false, ""}};
  std::vector<int> Empty;
  Settings settings;
  std::vector<float> Curve{1.0f, 0.25f};
  std::optional<int> Bonus;
  const void* handle = nullptr;  // not listed: never written or read
  std::string hashOfSaveData;
  bool operator==(const SaveData&) const = default;
};
// The order here is the order of keys in the written text, so moving a name breaks both golden
// strings.
ENGINE_JSON_FIELDS(SaveData, MusicVolume, SfxVolume, Half, Distance, Sound, Level, Offset, Coins, Ticks, Precise, Title,
                   PlayersData, Empty, settings, Curve, Bonus, hashOfSaveData)

struct Item {
  // Unusual defaults make a newly built element easy to tell from one that kept old contents.
  int id = -1;
  std::string tag = "new";
  bool operator==(const Item&) const = default;
};
ENGINE_JSON_FIELDS(Item, id, tag)

struct BaseRecord {
  int count = 5;
  bool operator==(const BaseRecord&) const = default;
};
// The target of the overwrite cases. It inherits count, which checks that a field list can name a
// base member. The string, array and optional start out filled, so a test can see whether a read
// kept, replaced or emptied them.
struct Small : BaseRecord {
  float ratio = 0.5f;
  bool on = true;
  std::string label = "keep";
  std::uint32_t big = 7;
  std::vector<Item> items{{1, "old"}};
  std::optional<int> extra = 9;
  Mode mode = Mode::Walk;
  bool operator==(const Small&) const = default;
};
ENGINE_JSON_FIELDS(Small, count, ratio, on, label, big, items, extra, mode)

}  // namespace json_records

namespace {

using engine::json::ReadResult;
using Status = ReadResult::Status;
using namespace json_records;

// Pins the layout: four spaces per level, no newline at the end, and an empty array closed on its
// own line. The enum appears as its integer and the unset optional as null.
constexpr const char* kGoldenPretty = R"({
    "MusicVolume": 0.7,
    "SfxVolume": 1.0,
    "Half": 0.5,
    "Distance": 100.25,
    "Sound": true,
    "Level": 3,
    "Offset": -42,
    "Coins": 4000000000,
    "Ticks": -9000000000,
    "Precise": 0.1,
    "Title": "He said \"hi\" \\ café ✓\n\u0001",
    "PlayersData": [
        {
            "isUnlocked": true,
            "name": "A"
        },
        {
            "isUnlocked": false,
            "name": ""
        }
    ],
    "Empty": [],
    "settings": {
        "volume": 0.5,
        "mode": 2
    },
    "Curve": [
        1.0,
        0.25
    ],
    "Bonus": null,
    "hashOfSaveData": ""
})";

// The same data as kGoldenPretty with no whitespace outside strings. The adjacent literals join
// into one line.
constexpr const char* kGoldenCompact =
    R"({"MusicVolume":0.7,"SfxVolume":1.0,"Half":0.5,"Distance":100.25,"Sound":true,"Level":3,)"
    R"("Offset":-42,"Coins":4000000000,"Ticks":-9000000000,"Precise":0.1,)"
    R"("Title":"He said \"hi\" \\ café ✓\n\u0001","PlayersData":[{"isUnlocked":true,"name":"A"},)"
    R"({"isUnlocked":false,"name":""}],"Empty":[],"settings":{"volume":0.5,"mode":2},)"
    R"("Curve":[1.0,0.25],"Bonus":null,"hashOfSaveData":""})";

TEST(JsonRecordWrite, PrettyAndCompactFormsAreFixed) {
  const SaveData data;
  EXPECT_EQ(engine::json::ToJson(data, true), kGoldenPretty);
  EXPECT_EQ(engine::json::ToJson(data, false), kGoldenCompact);
  // The tree path must give the very same text, floats included.
  EXPECT_EQ(engine::json::Dump(engine::json::ToOrderedJson(data), true), kGoldenPretty);
  EXPECT_EQ(engine::json::Dump(engine::json::ToOrderedJson(data), false), kGoldenCompact);
}

TEST(JsonRecordWrite, NumbersUseShortestTextWithAPoint) {
  struct FloatCase {
    float value;
    const char* text;
  };
  // Each text is a short form that still names the same float. Whole values get a ".0" so they
  // stay recognisable as floating numbers; 1e+20 has an exponent and needs none. Negative zero
  // keeps its sign.
  const FloatCase floats[] = {
      {0.7f, "0.7"},
      {1.0f, "1.0"},
      {-0.0f, "-0.0"},
      {0.1f, "0.1"},
      {1e20f, "1e+20"},
      {16777216.0f, "16777216.0"},
      {1e-7f, "1e-07"},
      {-3.5f, "-3.5"},
      {std::numeric_limits<float>::infinity(), "null"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const auto& c : floats) {
    EXPECT_EQ(engine::json::FormatFloat(c.value), c.text) << c.text;
  }
  EXPECT_EQ(engine::json::FormatDouble(0.1), "0.1");
  EXPECT_EQ(engine::json::FormatDouble(2.0), "2.0");
  EXPECT_EQ(engine::json::FormatDouble(0.7f), "0.699999988079071");  // a widened float is another number
  EXPECT_EQ(engine::json::Dump(nlohmann::ordered_json::array(), true), "[]");
  EXPECT_EQ(engine::json::Dump(nlohmann::ordered_json::object(), true), "{}");
}

TEST(JsonRecordWrite, EveryFloatReadsBackExactly) {
  // A spread of bit patterns over the whole finite range, through text and back.
  for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 0x7f800000u / 20011u) {
    for (const float sign : {1.0f, -1.0f}) {
      const float value = sign * std::bit_cast<float>(bits);
      Settings in;
      in.volume = value;
      Settings out;
      // A value unlike the default makes a read that skipped the field show up.
      out.volume = 12345.0f;
      ASSERT_TRUE(engine::json::FromJsonOverwrite(engine::json::ToJson(in), out).ok());
      // Bits are compared because == would accept 0.0 for -0.0.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(out.volume), std::bit_cast<std::uint32_t>(value))
          << engine::json::ToJson(in);
    }
  }
  // The steps above end short of the largest finite float, so it gets a check of its own.
  Settings largest;
  largest.volume = std::numeric_limits<float>::max();
  Settings back;
  ASSERT_TRUE(engine::json::FromJsonOverwrite(engine::json::ToJson(largest, true), back).ok());
  EXPECT_EQ(back.volume, std::numeric_limits<float>::max());
}

TEST(JsonRecordRead, RoundTripRestoresEveryListedField) {
  SaveData original;
  original.Bonus = 4;
  original.Empty = {1, -2};
  original.settings.mode = Mode::Walk;
  // The target is moved away from the original first, so a field the reader skipped would not
  // match by luck. Curve starts with three elements against the original's two, which shows that
  // the array is replaced rather than overlaid.
  SaveData read;
  read.MusicVolume = 0.0f;
  read.Title.clear();
  read.PlayersData.clear();
  read.Curve = {9.0f, 9.0f, 9.0f};
  read.Ticks = 0;
  read.Coins = 0;
  for (const bool pretty : {true, false}) {
    SaveData copy = read;
    const ReadResult result = engine::json::FromJsonOverwrite(engine::json::ToJson(original, pretty), copy);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(copy, original);
  }
  // The overload that takes a tree must give the same result without passing through text.
  SaveData fromTree = read;
  ASSERT_TRUE(engine::json::FromJsonOverwrite(engine::json::ToOrderedJson(original), fromTree).ok());
  EXPECT_EQ(fromTree, original);
}

struct ReadCase {
  const char* name;
  std::string text;
  Status status;
  std::string key;                    // reported key for WrongType
  std::function<void(Small&)> apply;  // the change expected over the defaults; none = unchanged
};

TEST(JsonRecordRead, OverwriteCases) {
  // Limits are tried on both sides: 4294967295 fits big, 4294967296 does not. A whole number
  // counts as an integer however it is spelt, so 2.0 goes into count and 1.5 is refused. Null
  // means "keep", even for the optional: extra stays 9 and is not cleared.
  const ReadCase cases[] = {
      {"missing keys keep", R"({"count": 8})", Status::Ok, "", [](Small& s) { s.count = 8; }},
      {"null keeps", R"({"count": null, "label": null, "extra": null, "items": null})", Status::Ok, "", {}},
      {"unknown ignored", R"({"nope": [1, {}], "count": 2})", Status::Ok, "", [](Small& s) { s.count = 2; }},
      {"wrong type leaves all unchanged", R"({"count": 9, "label": 12})", Status::WrongType, "label", {}},
      {"bool from number", R"({"on": 1})", Status::WrongType, "on", {}},
      {"int32 overflow", R"({"count": 3000000000})", Status::WrongType, "count", {}},
      {"int32 underflow", R"({"count": -2147483649})", Status::WrongType, "count", {}},
      {"int32 limits", R"({"count": -2147483648, "big": 4294967295})", Status::Ok, "",
       [](Small& s) {
         s.count = std::numeric_limits<std::int32_t>::min();
         s.big = std::numeric_limits<std::uint32_t>::max();
       }},
      {"uint32 overflow", R"({"big": 4294967296})", Status::WrongType, "big", {}},
      {"negative into unsigned", R"({"big": -1})", Status::WrongType, "big", {}},
      {"fraction into int", R"({"count": 1.5})", Status::WrongType, "count", {}},
      {"whole float into int", R"({"count": 2.0})", Status::Ok, "", [](Small& s) { s.count = 2; }},
      {"int into float", R"({"ratio": 2})", Status::Ok, "", [](Small& s) { s.ratio = 2.0f; }},
      {"float overflow", R"({"ratio": 1e39})", Status::WrongType, "ratio", {}},
      {"string into float", R"({"ratio": "0.5"})", Status::WrongType, "ratio", {}},
      {"enum as integer", R"({"mode": 2})", Status::Ok, "", [](Small& s) { s.mode = Mode::Fly; }},
      {"enum overflow", R"({"mode": 3000000000})", Status::WrongType, "mode", {}},
      {"optional set", R"({"extra": 3})", Status::Ok, "", [](Small& s) { s.extra = 3; }},
      {"array replaced whole over default elements", R"({"items": [{"tag": "n"}, {"id": 4}]})", Status::Ok, "",
       [](Small& s) {
         // Elements are built anew and not laid over the old ones. The first has no id and gets
         // Item's -1, not the 1 that stood there; the second gets the tag "new".
         s.items = {{-1, "n"}, {4, "new"}};
       }},
      {"empty array empties", R"({"items": []})", Status::Ok, "", [](Small& s) { s.items.clear(); }},
      {"bad element names its path",
       R"({"items": [{"id": 1}, {"id": "x"}], "count": 1})",
       Status::WrongType,
       "items[1].id",
       {}},
      {"object where array expected", R"({"items": {}})", Status::WrongType, "items", {}},
      {"CRLF line ends", "{\r\n    \"count\": 4,\r\n    \"label\": \"x\"\r\n}\r\n", Status::Ok, "",
       [](Small& s) {
         s.count = 4;
         s.label = "x";
       }},
      {"byte-order mark", "\xEF\xBB\xBF{\"count\": 3}", Status::Ok, "", [](Small& s) { s.count = 3; }},
      {"empty text", "", Status::Empty, "", {}},
      {"whitespace only", " \r\n\t ", Status::Empty, "", {}},
      {"garbage", "<html>502</html>", Status::Malformed, "", {}},
      {"truncated", R"({"count": 1)", Status::Malformed, "", {}},
      {"trailing comma", R"({"count": 1,})", Status::Malformed, "", {}},
      {"top-level array", R"([{"count": 1}])", Status::WrongType, "", {}},
      {"top-level null", "null", Status::WrongType, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Small record;
    const ReadResult result = engine::json::FromJsonOverwrite(c.text, record);
    EXPECT_EQ(result.status, c.status) << result.error;
    EXPECT_EQ(result.ok(), c.status == Status::Ok);
    if (c.status == Status::Ok) {
      EXPECT_TRUE(result.error.empty());
    } else {
      EXPECT_FALSE(result.error.empty());
      EXPECT_EQ(result.key, c.key);
      EXPECT_THAT(result.error, testing::HasSubstr(c.key));
    }
    // The expected record starts from the defaults for refused reads too. That catches a partial
    // change, such as count becoming 9 before the wrong label is met.
    Small expected;
    if (c.apply) {
      c.apply(expected);
    }
    EXPECT_EQ(record, expected);
  }
}

TEST(JsonRecordRead, TopLevelArrayOfRecords) {
  std::vector<Item> items{{7, "old"}};
  ASSERT_TRUE(engine::json::FromJsonOverwrite(std::string(R"([{"id": 3}, {"tag": "b"}])"), items).ok());
  // The old element leaves no trace: the first new one has the default tag, not "old", and the
  // second has the default id.
  EXPECT_EQ(items, (std::vector<Item>{{3, "new"}, {-1, "b"}}));

  const ReadResult notArray = engine::json::FromJsonOverwrite(R"({"id": 3})", items);
  EXPECT_EQ(notArray.status, Status::WrongType);
  EXPECT_EQ(items, (std::vector<Item>{{3, "new"}, {-1, "b"}}));

  // The first element is valid but must not get through, because the second fails the whole read.
  // With no field name above it, the path is just the index.
  const ReadResult badElement = engine::json::FromJsonOverwrite(R"([{"id": 1}, 5])", items);
  EXPECT_EQ(badElement.status, Status::WrongType);
  EXPECT_EQ(badElement.key, "[1]");
  EXPECT_EQ(items.size(), 2u);
}

// Hand-written files read strictly: a misspelt key, at any depth, fails the read by name and changes
// nothing; the same text read leniently just skips it.
TEST(JsonRecordRead, StrictReadRefusesAnUnknownKeyByName) {
  using engine::json::UnknownKeys;
  const SaveData before;
  struct Case {
    const char* json;
    const char* key;  // the record holding the unknown key
    const char* reason;
  };
  // The first text sets a valid Level before the misspelt key, so it also shows that values read
  // ahead of the error are dropped.
  const Case cases[] = {
      {R"({"Level": 9, "Levle": 9})", "", "unknown key \"Levle\""},
      {R"({"settings": {"volume": 1.0, "volum": 1.0}})", "settings", "unknown key \"volum\""},
      {R"({"PlayersData": [{"name": "A"}, {"isUnlocked": true, "unlocked": true}]})", "PlayersData[1]",
       "unknown key \"unlocked\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    SaveData strict;
    const ReadResult refused = engine::json::FromJsonOverwrite(std::string(c.json), strict, UnknownKeys::Refuse);
    EXPECT_EQ(refused.status, Status::UnknownKey);
    EXPECT_EQ(refused.key, c.key);
    EXPECT_EQ(refused.reason, c.reason);
    EXPECT_THAT(refused.error, testing::HasSubstr(c.reason));
    EXPECT_EQ(strict, before);

    SaveData lenient;
    EXPECT_TRUE(engine::json::FromJsonOverwrite(std::string(c.json), lenient).ok());
  }
  // Strict reading refuses unknown keys but still allows missing ones: only two of the record's
  // keys are given here.
  SaveData known;
  EXPECT_TRUE(engine::json::FromJsonOverwrite(std::string(R"({"Level": 9, "settings": {"mode": 0}})"), known,
                                              UnknownKeys::Refuse)
                  .ok());
  EXPECT_EQ(known.Level, 9);
}

TEST(JsonRecordRead, ParseKeepsTreeOnFailure) {
  // nlohmann turns a list of pairs that start with a string into an object, so this is an object
  // with one key and not an array.
  nlohmann::ordered_json tree = {{"kept", true}};
  EXPECT_EQ(engine::json::Parse("{oops", tree).status, Status::Malformed);
  EXPECT_EQ(engine::json::Parse("", tree).status, Status::Empty);
  EXPECT_EQ(tree, (nlohmann::ordered_json{{"kept", true}}));
  ASSERT_TRUE(engine::json::Parse(R"({"Data": [{"id": 2}]})", tree).ok());
  std::vector<Item> items;
  // Part of a parsed tree can be read on its own, without turning it back into text.
  ASSERT_TRUE(engine::json::FromJsonOverwrite(tree["Data"], items).ok());
  EXPECT_EQ(items, (std::vector<Item>{{2, "new"}}));
}

}  // namespace

namespace {

struct Utf8Case {
  const char* name;
  // A \x escape takes in every hex digit that follows it, so ordinary text right after one has to
  // begin with some other character, as the z and v below do.
  std::string raw;
  std::string written;  // what reads back after a round trip
};

// Strings that are not valid UTF-8 come back with U+FFFD for each bad sequence instead of making the
// whole record unreadable; valid text passes through byte for byte.
TEST(JsonRecordWrite, InvalidUtf8IsReplacedSoTheTextAlwaysReadsBack) {
  const std::string fffd = "\xEF\xBF\xBD";
  // The number of replacements depends on where a sequence breaks. E2 82 is a proper start that is
  // merely cut off and gives one. In ED A0 80 the second byte may not follow ED, so each of the
  // three bytes is replaced by itself.
  const Utf8Case cases[] = {
      {"valid", "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80"},
      {"lone continuation", "a\x80z", "a" + fffd + "z"},
      {"bytes never used", "\xFF\xFE", fffd + fffd},
      {"overlong slash", "\xC0\xAF", fffd + fffd},
      {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
      {"cut short at the end", "ok\xE2\x82", "ok" + fffd},
      {"cut short before ASCII", "\xE2\x82z", fffd + "z"},
      {"latin-1 text", "na\xEFve", "na" + fffd + "ve"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData in{true, c.raw};
    for (const bool pretty : {true, false}) {
      const std::string text = engine::json::ToJson(in, pretty);
      PlayerData out;
      const ReadResult result = engine::json::FromJsonOverwrite(text, out);
      ASSERT_TRUE(result.ok()) << result.error;
      EXPECT_EQ(out.name, c.written);
    }
    // Keys of trees built by other code get the same treatment.
    nlohmann::ordered_json tree;
    tree[c.raw] = 1;
    nlohmann::ordered_json back;
    ASSERT_TRUE(engine::json::Parse(engine::json::Dump(tree), back).ok());
    // The tree holds a single key, so the first entry is the one to compare.
    EXPECT_EQ(back.begin().key(), c.written);
  }
}

}  // namespace

namespace json_records {
// The nested field shows that the rule for null elements reaches arrays inside arrays.
struct Curves {
  std::vector<float> floats;
  std::vector<double> doubles;
  std::vector<std::vector<float>> nested;
  bool operator==(const Curves&) const = default;
};
ENGINE_JSON_FIELDS(Curves, floats, doubles, nested)
}  // namespace json_records

namespace {

// JSON has no infinity or NaN, so the writer puts null in their place; in an array that null takes
// the element's default instead of failing the whole record.
TEST(JsonRecordRead, NonFiniteArrayElementsReadBackAsTheDefault) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Curves in;
  // This is written as [1.0, null, null, 0.5]. The sign of the infinity is lost on the way, and
  // both nulls come back as 0.
  in.floats = {1.0f, nan, -inf, 0.5f};
  in.doubles = {std::numeric_limits<double>::quiet_NaN(), 2.0};
  in.nested = {{inf}, {0.25f, nan}};
  const std::string text = engine::json::ToJson(in, true);
  Curves out;
  const ReadResult result = engine::json::FromJsonOverwrite(text, out);
  ASSERT_TRUE(result.ok()) << result.error << "\n" << text;
  // A null element has no earlier value to keep, since the array is built anew, so it becomes 0.
  // That differs from a null field of a record, which leaves the old value in place.
  EXPECT_EQ(out.floats, (std::vector<float>{1.0f, 0.0f, 0.0f, 0.5f}));
  EXPECT_EQ(out.doubles, (std::vector<double>{0.0, 2.0}));
  EXPECT_EQ(out.nested, (std::vector<std::vector<float>>{{0.0f}, {0.25f, 0.0f}}));

  // Only floating elements: a null where an integer or a record belongs is still a wrong type.
  std::vector<Item> items;
  // The first element is fine in both texts, so the refusal comes from the null alone.
  EXPECT_EQ(engine::json::FromJsonOverwrite(R"([{"id": 1}, null])", items).status, Status::WrongType);
  std::vector<int> ints;
  EXPECT_EQ(engine::json::FromJsonOverwrite(R"([1, null])", ints).status, Status::WrongType);
}

// Wraps inner in depth pairs of brackets: a depth of 2 around "7" gives [[7]].
std::string Nested(std::size_t depth, const std::string& inner = "") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Nesting is bounded while parsing: deep text is malformed input, never a stack overflow in the
// parser, the tree copy or the record reader.
TEST(JsonRecordRead, NestingDeeperThanTheBoundIsMalformed) {
  struct DepthCase {
    const char* name;
    std::string text;
    Status status;
  };
  // The enclosing object is a level itself, so 255 arrays inside it reach 256, the deepest text
  // accepted, and 256 arrays go one too far. Small has no field called deep, so the reader would
  // skip that value; the bound applies all the same.
  const DepthCase cases[] = {
      {"at the bound", R"({"count": 4, "deep": )" + Nested(255) + "}", Status::Ok},
      {"one past the bound", R"({"count": 4, "deep": )" + Nested(256) + "}", Status::Malformed},
      {"objects one past the bound",
       R"({"count": 4, "deep": )" +
           [] {
             std::string text;
             // These 256 objects and the one around them make 257 levels.
             for (int i = 0; i < 256; ++i) text += R"({"a": )";
             text += "1";
             for (int i = 0; i < 256; ++i) text += "}";
             return text;
           }() +
           "}",
       Status::Malformed},
      {"brackets inside strings do not count", R"({"count": 4, "label": ")" + std::string(100000, '[') + R"("})",
       Status::Ok},
      {"escaped quote keeps the string open", R"({"count": 4, "label": "\")" + std::string(1000, '[') + R"("})",
       Status::Ok},
      {"a hundred thousand levels", R"({"deep": )" + Nested(100000) + R"(, "k0": 1})", Status::Malformed},
      {"unclosed and deep", std::string(100000, '['), Status::Malformed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Small record;
    const ReadResult result = engine::json::FromJsonOverwrite(c.text, record);
    // Cutting the message at 200 characters keeps the output of a failing case short.
    EXPECT_EQ(result.status, c.status) << result.error.substr(0, 200);
    if (c.status == Status::Malformed) {
      // The last case is unclosed as well as too deep. It must be reported for its nesting, which
      // means the bound is met before the end of the text.
      EXPECT_THAT(result.error, testing::HasSubstr("nested")) << result.error.substr(0, 200);
      EXPECT_EQ(record, Small{});
    }
    // Parse on its own has to reach the same verdict, so the bound cannot be left to the record
    // reader.
    nlohmann::ordered_json tree = {{"kept", true}};
    EXPECT_EQ(engine::json::Parse(c.text, tree).status, c.status);
  }
}

// A tree built by code can be nested arbitrarily deep; dumping it neither recurses without bound
// nor writes what the reader would refuse.
TEST(JsonRecordWrite, DumpOfADeepTreeStaysWithinTheReadersBound) {
  nlohmann::ordered_json tree = nlohmann::ordered_json::array();
  // Points at the innermost array so far. Each array receives exactly one element, and tip moves
  // into it right away, so no later push can relocate what tip points to.
  nlohmann::ordered_json* tip = &tree;
  for (int i = 0; i < 100000; ++i) {
    tip->push_back(nlohmann::ordered_json::array());
    tip = &tip->back();
  }
  tip->push_back(1);
  for (const bool pretty : {true, false}) {
    // The tree has 100,001 arrays inside one another and the reader takes 256, so the text cannot
    // hold all of them. What is checked is that it still parses.
    const std::string text = engine::json::Dump(tree, pretty);
    nlohmann::ordered_json back;
    const ReadResult result = engine::json::Parse(text, back);
    EXPECT_TRUE(result.ok()) << result.error;
  }
  // A tree within the bound is written whole.
  nlohmann::ordered_json shallow;
  // With no object around them, 256 arrays sit exactly at the bound. The 7 inside is a plain value
  // and adds no level.
  ASSERT_TRUE(engine::json::Parse(Nested(256, "7"), shallow).ok());
  EXPECT_EQ(engine::json::Dump(shallow), Nested(256, "7"));
}

}  // namespace
