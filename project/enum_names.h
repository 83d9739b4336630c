#pragma once
// Member-name tables for the enumerations that become text: scene names to load, placement names in
// messages, values sent to the project server or written into records. One table per enumeration gives
// both directions, so the written name and the parsed name can never drift apart. The table rules are
// the engine's (engine/enum_names.h); the project's tables live in this namespace.

#include <optional>
#include <string>
#include <string_view>

#include "engine/enum_names.h"

namespace LumoraInteractive::Shared {

using ::engine::EnumMember;

// Specialise with `static constexpr std::array<EnumMember<E>, N> members{...}`.
template <typename E>
struct EnumNames;

// The member's name exactly as listed; a value outside the enumeration gives its decimal number.
template <typename E>
[[nodiscard]] std::string EnumToString(E value) {
  return ::engine::NameIn(EnumNames<E>::members, value);
}

// Exact, case-sensitive match on a member name; anything else is empty.
template <typename E>
[[nodiscard]] std::optional<E> EnumParse(std::string_view name) {
  return ::engine::ValueIn(EnumNames<E>::members, name);
}

template <typename E>
[[nodiscard]] constexpr bool EnumIsDefined(E value) {
  return ::engine::DefinedIn(EnumNames<E>::members, value);
}

}  // namespace LumoraInteractive::Shared

// Declares ToString(E) and Parse<E>-style helpers for one enumeration next to its table.
#define LUMORA_ENUM_TEXT(E, ParseName)                                                                            \
  [[nodiscard]] inline std::string ToString(E value) { return ::LumoraInteractive::Shared::EnumToString(value); } \
  [[nodiscard]] inline std::optional<E> ParseName(std::string_view name) {                                        \
    return ::LumoraInteractive::Shared::EnumParse<E>(name);                                                       \
  }
