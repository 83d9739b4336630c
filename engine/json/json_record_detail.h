/*
 * Converts C++ values to JSON trees and reads trees back into them, choosing a branch by type at
 * compile time. The macros build a record's field table, and ToValue and ReadValue walk that
 * table, calling themselves for members, elements and enums until they reach plain values. Readers
 * return false at the first bad value, and one ReadContext, passed by reference all the way down,
 * holds the place and reason that Finish turns into a result. Tag, Field and ReadResult must
 * already be declared, which is why json_record.h includes this at its end.
 */
#pragma once
// Template machinery behind json_record.h; include that header, not this one.

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Applies ENGINE_JSON_DETAIL_FIELD to every name after the first, each preceded by a comma. The
// rescanning depth allows a few hundred fields.
#define ENGINE_JSON_DETAIL_FIELD(Type, name) \
  ::engine::json::Field { #name, &Type::name }
// Stands for the parentheses in EACH_STEP, so that EACH_AGAIN is not yet followed by real ones
// when it is first scanned and its call waits for the next rescan.
#define ENGINE_JSON_DETAIL_PARENS ()
#define ENGINE_JSON_DETAIL_EXPAND(...) \
  ENGINE_JSON_DETAIL_EXPAND3(ENGINE_JSON_DETAIL_EXPAND3(ENGINE_JSON_DETAIL_EXPAND3(__VA_ARGS__)))
#define ENGINE_JSON_DETAIL_EXPAND3(...) \
  ENGINE_JSON_DETAIL_EXPAND2(ENGINE_JSON_DETAIL_EXPAND2(ENGINE_JSON_DETAIL_EXPAND2(__VA_ARGS__)))
#define ENGINE_JSON_DETAIL_EXPAND2(...) \
  ENGINE_JSON_DETAIL_EXPAND1(ENGINE_JSON_DETAIL_EXPAND1(ENGINE_JSON_DETAIL_EXPAND1(__VA_ARGS__)))
#define ENGINE_JSON_DETAIL_EXPAND1(...) \
  ENGINE_JSON_DETAIL_EXPAND0(ENGINE_JSON_DETAIL_EXPAND0(ENGINE_JSON_DETAIL_EXPAND0(__VA_ARGS__)))
#define ENGINE_JSON_DETAIL_EXPAND0(...) __VA_ARGS__
// For names b and c this yields `, Field{"b", &Type::b}, Field{"c", &Type::c}`, and nothing for an
// empty list. The leading comma lets it follow the first field directly.
#define ENGINE_JSON_DETAIL_EACH(Type, ...) \
  __VA_OPT__(ENGINE_JSON_DETAIL_EXPAND(ENGINE_JSON_DETAIL_EACH_STEP(Type, __VA_ARGS__)))
// Emits one field, then leaves a postponed call for the remaining names. A macro cannot expand
// inside its own expansion, so EACH_AGAIN brings this one back on a later rescan, and EXPAND
// supplies the rescans.
#define ENGINE_JSON_DETAIL_EACH_STEP(Type, name, ...) \
  , ENGINE_JSON_DETAIL_FIELD(Type, name)              \
        __VA_OPT__(ENGINE_JSON_DETAIL_EACH_AGAIN ENGINE_JSON_DETAIL_PARENS(Type, __VA_ARGS__))
#define ENGINE_JSON_DETAIL_EACH_AGAIN() ENGINE_JSON_DETAIL_EACH_STEP

namespace engine::json::detail {

// True when a field table can be found for T. Tag<T> makes T's own namespace part of the lookup,
// so the table must be declared there, before T is first converted.
template <class T>
concept Record = requires {
  EngineJsonFields(Tag<T>{});
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Depends on T so that the static_assert using it fires only when an unsupported type reaches that
// branch, not whenever the template is parsed.
template <class T>
inline constexpr bool kAlwaysFalse = false;

// Where the reader is in the tree, for the error message; extended on the way down and cut back on
// the way up, so on failure it names the offending value.
struct ReadContext {
  std::string path;
  std::string reason;
  // Set once before the read starts and checked at every record on the way down, so nested records
  // are as strict as the outer one.
  bool refuseUnknownKeys = false;
  // Makes Finish report UnknownKey instead of WrongType.
  bool unknownKey = false;

  // Stores the reason and returns false, so a reader can record the failure and leave in one
  // return statement.
  bool Fail(std::string_view what);
  bool WrongType(std::string_view expected, const nlohmann::ordered_json& found);
  bool UnknownKey(const std::string& key);
  std::size_t PushKey(const char* key);
  std::size_t PushIndex(std::size_t index);
  // Takes the length that the matching push returned. With the path at "PlayersData[2]",
  // PushKey("isUnlocked") returns 14, and Pop(14) cuts the path back to that element.
  void Pop(std::size_t length) { path.resize(length); }
};

// Integer range checks live out of line; `min`/`max` are the field type's limits.
bool ReadSigned(const nlohmann::ordered_json& json, std::int64_t min, std::int64_t max, std::int64_t& out,
                ReadContext& context);
bool ReadUnsigned(const nlohmann::ordered_json& json, std::uint64_t max, std::uint64_t& out, ReadContext& context);
bool ReadFloat(const nlohmann::ordered_json& json, float& out, ReadContext& context);
bool ReadDouble(const nlohmann::ordered_json& json, double& out, ReadContext& context);
ReadResult Finish(const ReadContext& context);

// The order of the branches matters: bool also counts as an integral type, so it has to be caught
// before the integer branches or it would be written as a number.
template <class T>
nlohmann::ordered_json ToValue(const T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                std::is_same_v<T, nlohmann::ordered_json>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return ToValue(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return static_cast<std::int64_t>(value);
  } else if constexpr (std::is_integral_v<T>) {
    // Kept unsigned so that values above the int64 maximum do not turn negative.
    return static_cast<std::uint64_t>(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatNumber(value);
  } else if constexpr (IsOptional<T>::value) {
    return value ? ToValue(*value) : nlohmann::ordered_json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& element : value) {
      // The cast matters for std::vector<bool>, whose elements come out as proxy objects; it turns
      // each into a real bool that ToValue can match.
      array.push_back(ToValue(static_cast<const typename T::value_type&>(element)));
    }
    return array;
  } else if constexpr (Record<T>) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // The fold runs left to right and an ordered_json object keeps insertion order, which gives
    // keys in table order.
    std::apply([&](const auto&... field) { ((object[field.name] = ToValue(value.*field.member)), ...); },
               EngineJsonFields(Tag<T>{}));
    return object;
  } else {
    static_assert(kAlwaysFalse<T>, "type has no JSON form: list its fields with ENGINE_JSON_FIELDS");
  }
}

template <class T>
bool ReadValue(const nlohmann::ordered_json& json, T& out, ReadContext& context);

// Owner is separate from T because a derived record may list a base member, whose pointer type
// names the base class.
template <class T, class Owner, class Member>
bool ReadField(const nlohmann::ordered_json& object, T& record, const Field<Owner, Member>& field,
               ReadContext& context) {
  const auto found = object.find(field.name);
  if (found == object.end() || found->is_null()) {
    return true;
  }
  const std::size_t mark = context.PushKey(field.name);
  // A failure returns without Pop, so the path still points at the offending value when Finish
  // reads it.
  if (!ReadValue(*found, record.*field.member, context)) {
    return false;
  }
  context.Pop(mark);
  return true;
}

template <class T>
bool ReadValue(const nlohmann::ordered_json& json, T& out, ReadContext& context) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) {
      return context.WrongType("boolean", json);
    }
    out = json.get<bool>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadValue(json, raw, context)) {
      return false;
    }
    // The number was checked against the underlying type's range only, not against the list of
    // enumerators.
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    std::int64_t raw = 0;
    // The limits are those of T itself, so the cast below loses nothing: 200 read into an int8
    // field fails here, since its maximum is 127.
    if (!ReadSigned(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), raw, context)) {
      return false;
    }
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    std::uint64_t raw = 0;
    if (!ReadUnsigned(json, std::numeric_limits<T>::max(), raw, context)) {
      return false;
    }
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_same_v<T, float>) {
    return ReadFloat(json, out, context);
  } else if constexpr (std::is_same_v<T, double>) {
    return ReadDouble(json, out, context);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) {
      return context.WrongType("string", json);
    }
    out = json.get_ref<const std::string&>();
    return true;
  } else if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
    out = json;
    return true;
  } else if constexpr (IsOptional<T>::value) {
    if (json.is_null()) {  // only reached inside arrays: a null field is skipped before this
      return true;
    }
    // Starts from the value already held, so a record inside an optional keeps the members its
    // JSON leaves out.
    typename T::value_type inner = out ? *out : typename T::value_type{};
    if (!ReadValue(json, inner, context)) {
      return false;
    }
    out = std::move(inner);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!json.is_array()) {
      return context.WrongType("array", json);
    }
    // Built apart from `out`, so old elements never mix with new ones: a shorter array also
    // shortens the field.
    T elements;
    elements.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      typename T::value_type element{};
      if constexpr (std::is_floating_point_v<typename T::value_type>) {
        if (json[i].is_null()) {  // how the writer spells infinity and NaN
          elements.push_back(element);
          continue;
        }
      }
      const std::size_t mark = context.PushIndex(i);
      if (!ReadValue(json[i], element, context)) {
        return false;
      }
      context.Pop(mark);
      elements.push_back(std::move(element));
    }
    out = std::move(elements);
    return true;
  } else if constexpr (Record<T>) {
    // Without this check a plain number would pass as a record with every key missing and read as
    // a success.
    if (!json.is_object()) {
      return context.WrongType("object", json);
    }
    if (context.refuseUnknownKeys) {
      for (auto it = json.begin(); it != json.end(); ++it) {
        // Runs before any field is read, so an unlisted key is reported ahead of a bad value in
        // the same record. The key is not pushed, which leaves the path at the record that holds
        // it.
        const bool listed = std::apply([&](const auto&... field) { return ((it.key() == field.name) || ...); },
                                       EngineJsonFields(Tag<T>{}));
        if (!listed) {
          return context.UnknownKey(it.key());
        }
      }
    }
    // The && fold stops at the first field that fails, so later fields cannot overwrite its path
    // or reason.
    return std::apply([&](const auto&... field) { return (ReadField(json, out, field, context) && ...); },
                      EngineJsonFields(Tag<T>{}));
  } else {
    static_assert(kAlwaysFalse<T>, "type has no JSON form: list its fields with ENGINE_JSON_FIELDS");
  }
}

}  // namespace engine::json::detail

namespace engine::json {

template <class T>
std::string ToJson(const T& value, bool pretty) {
  return Dump(detail::ToValue(value), pretty);
}

template <class T>
nlohmann::ordered_json ToOrderedJson(const T& value) {
  return detail::ToValue(value);
}

template <class T, std::same_as<nlohmann::ordered_json> Json>
ReadResult FromJsonOverwrite(const Json& json, T& value, UnknownKeys unknownKeys) {
  // Read into a copy and commit only on success, so a bad value never leaves a half-read record.
  T copy = value;
  detail::ReadContext context;
  context.refuseUnknownKeys = unknownKeys == UnknownKeys::Refuse;
  if (!detail::ReadValue(json, copy, context)) {
    return detail::Finish(context);
  }
  value = std::move(copy);
  return {};
}

template <class T>
ReadResult FromJsonOverwrite(std::string_view text, T& value, UnknownKeys unknownKeys) {
  nlohmann::ordered_json json;
  ReadResult parsed = Parse(text, json);
  if (!parsed.ok()) {
    return parsed;
  }
  // The argument is an ordered_json, so this picks the tree overload above, which does the copying
  // and committing.
  return FromJsonOverwrite(json, value, unknownKeys);
}

}  // namespace engine::json
