#pragma once
// Records as JSON: a record lists its fields once and can then be written (`ToJson`) and read over
// (`FromJsonOverwrite`).
//
//   namespace game {
//   struct PlayerData { bool isUnlocked = false; };
//   ENGINE_JSON_FIELDS(PlayerData, isUnlocked)
//   struct SaveData { float MusicVolume = 1; int Level = 1; std::vector<PlayerData> PlayersData; };
//   ENGINE_JSON_FIELDS(SaveData, MusicVolume, Level, PlayersData)
//   }
//
// The macro goes at namespace scope in the record's own namespace (it defines a function found by
// argument-dependent lookup). A derived record lists the base fields it wants in its own table. Fields
// that are not listed (handles, caches) are neither written nor read. When a JSON key must differ from
// the member name, write the table by hand instead of using the macro:
//
//   constexpr auto EngineJsonFields(engine::json::Tag<SaveData>) {
//     return std::make_tuple(engine::json::Field{"music volume", &SaveData::MusicVolume});
//   }
//
// Field types: bool, every integer type, float, double, std::string, enums (stored as their integer),
// std::optional<T> (empty is written as null), std::vector<T>, and other records — nested freely. A
// nlohmann::ordered_json field takes its value as it stands, for parts the caller reads by hand (a map
// keyed by name, say).
//
// Writing. The pretty form is what save digests are computed over, so it never changes: keys in table
// order, four spaces of indentation per level, `"key": value`, one array element per line, `[]` and `{}`
// for empty arrays and objects, `\n` line ends and no trailing newline. The compact form has no
// whitespace at all. Numbers are the shortest text that reads back to the same value of the field's own
// type (a float 0.7 is written `0.7`, never the digits of its widened double), and a float or double
// always carries a decimal point or exponent (`1.0`). Strings are escaped as JSON requires; non-ASCII
// UTF-8 passes through unchanged; bytes that are not valid UTF-8 are written as U+FFFD, one per bad
// sequence, so the text always reads back. JSON has no infinity or NaN: such a value is written as
// `null`, which reads back as "keep the field" (as an element of a float array: the default, 0).
// Arrays and objects nested deeper than kMaxNestingDepth are written as `null`, since the reader
// refuses deeper text.
//
// Reading over a record. Keys present overwrite the field, missing keys and `null` keep it, unknown keys
// are ignored, or, read with `UnknownKeys::Refuse` (files people write by hand, where a misspelt key
// would otherwise be dropped without a word), fail the read as `Status::UnknownKey` naming the key. Arrays replace the
// field's vector whole, each element read over a default-constructed element. A value of the wrong JSON type, or a
// number the field's type cannot hold (3000000000 for an int32, 1.5 for an int, -1 for an unsigned), fails the whole
// read and leaves the record exactly as it was. `null` as an element of a float or double array reads as 0, the
// element's default. `null` keeps even a std::optional field (an empty optional is written as null, so it reads back as
// "unchanged"). Text that is empty or only whitespace is "no record" (`Status::Empty`), told apart
// from text that is not JSON (`Status::Malformed`); so is text nested deeper than kMaxNestingDepth
// arrays and objects, which is refused before any tree is built. Nothing here throws.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine::json {

// The deepest nesting of arrays and objects the reader takes and the writer writes: `[[1]]` is 2.
inline constexpr int kMaxNestingDepth = 256;

// Names a record type in field-table lookups; carries no data.
template <class T>
struct Tag {};

// One entry of a field table: the JSON key and the member it maps to.
template <class Owner, class Member>
struct Field {
  const char* name;
  Member Owner::*member;
};
template <class Owner, class Member>
Field(const char*, Member Owner::*) -> Field<Owner, Member>;

struct ReadResult {
  enum class Status : std::int32_t {
    Ok = 0,
    Empty = 1,       // the text is empty or only whitespace: there is no record
    Malformed = 2,   // the text is not JSON
    WrongType = 3,   // JSON, but a value does not fit the field it is read into
    UnknownKey = 4,  // a strict read met a key its record does not list
  };
  Status status = Status::Ok;
  // Where a WrongType value sits, as "PlayersData[2].isUnlocked", or the record holding an UnknownKey;
  // "" for the top level.
  std::string key;
  std::string error;   // a readable message for the log ("<key>: <reason>"); empty when Ok
  std::string reason;  // the message without the place: "number out of range", "unknown key \"sead\""

  [[nodiscard]] bool ok() const { return status == Status::Ok; }
};

// What a read does with keys its record does not list.
enum class UnknownKeys : std::int32_t {
  Ignore = 0,
  Refuse = 1,
};

// --- writing ---

// The record (or any supported value) as JSON text in the fixed form described above.
template <class T>
[[nodiscard]] std::string ToJson(const T& value, bool pretty = false);

// The record as a JSON tree, keys in table order. Float fields are stored as the double nearest to the
// float's shortest text (0.7f becomes the double 0.7), so `Dump(ToOrderedJson(r), p) == ToJson(r, p)`
// and reading the tree back yields the same float. A float put into a tree by other code
// (`j["x"] = 0.7f`) is widened by the library and dumps as 0.699999988079071; use `FloatNumber`.
template <class T>
[[nodiscard]] nlohmann::ordered_json ToOrderedJson(const T& value);

// Any JSON tree in the same fixed form. Doubles print as the shortest text that reads back to the same
// double; infinities and NaN print as null.
[[nodiscard]] std::string Dump(const nlohmann::ordered_json& json, bool pretty = false);

// A float as a tree number that dumps as the float's own shortest text.
[[nodiscard]] double FloatNumber(float value);

// Shortest round-trip text of a float / a double, with ".0" added when the text would read as an
// integer ("1.0", "0.7", "1e+20"); "null" for infinities and NaN.
[[nodiscard]] std::string FormatFloat(float value);
[[nodiscard]] std::string FormatDouble(double value);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
[[nodiscard]] bool IsValidUtf8(std::string_view text);
// `text` with each ill-formed sequence replaced by U+FFFD, as the writer writes it.
[[nodiscard]] std::string ToValidUtf8(std::string_view text);

// --- reading ---

// Parses text (CRLF line ends and a leading UTF-8 byte-order mark are fine). On failure `out` is left
// as it was and the status says whether the text was empty or malformed.
[[nodiscard]] ReadResult Parse(std::string_view text, nlohmann::ordered_json& out);

// Reads text over `value` (a record, or a vector of records for a top-level array, or any supported
// type). On any failure `value` is unchanged.
template <class T>
[[nodiscard]] ReadResult FromJsonOverwrite(std::string_view text, T& value,
                                           UnknownKeys unknownKeys = UnknownKeys::Ignore);

// The same over an already-parsed tree. (`Json` is always nlohmann::ordered_json; spelling it as a
// template parameter keeps strings and literals from converting to a tree and picking this overload.)
template <class T, std::same_as<nlohmann::ordered_json> Json>
[[nodiscard]] ReadResult FromJsonOverwrite(const Json& json, T& value, UnknownKeys unknownKeys = UnknownKeys::Ignore);

}  // namespace engine::json

// ENGINE_JSON_FIELDS(Type, field, ...): the field table of `Type`, keys named after the members.
#define ENGINE_JSON_FIELDS(Type, first, ...)                                              \
  [[maybe_unused]] constexpr auto EngineJsonFields(::engine::json::Tag<Type>) {           \
    return ::std::make_tuple(ENGINE_JSON_DETAIL_FIELD(Type, first)                        \
                                 __VA_OPT__(ENGINE_JSON_DETAIL_EACH(Type, __VA_ARGS__))); \
  }

#include "engine/json/json_record_detail.h"
