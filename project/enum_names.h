#pragma once
// Member-name tables for the enumerations that become text: scene names to load, placement names in
// messages, values sent to the project server or written into records. One table per enumeration gives
// both directions, so the written name and the parsed name can never drift apart.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace LumoraInteractive::Shared {

template <typename E>
struct EnumMember {
  E value;
  std::string_view name;
};

// Specialise with `static constexpr std::array<EnumMember<E>, N> members{...}`.
template <typename E>
struct EnumNames;

// The member's name exactly as listed; a value outside the enumeration gives its decimal number, so a
// bad value stays visible in a message instead of turning into another member's name.
template <typename E>
[[nodiscard]] std::string EnumToString(E value) {
  for (const auto& member : EnumNames<E>::members) {
    if (member.value == value) return std::string(member.name);
  }
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// Exact, case-sensitive match on a member name; anything else is empty.
template <typename E>
[[nodiscard]] std::optional<E> EnumParse(std::string_view name) {
  for (const auto& member : EnumNames<E>::members) {
    if (member.name == name) return member.value;
  }
  return std::nullopt;
}

template <typename E>
[[nodiscard]] constexpr bool EnumIsDefined(E value) {
  for (const auto& member : EnumNames<E>::members) {
    if (member.value == value) return true;
  }
  return false;
}

}  // namespace LumoraInteractive::Shared

// Declares ToString(E) and Parse<E>-style helpers for one enumeration next to its table.
#define LUMORA_ENUM_TEXT(E, ParseName)                                                                            \
  [[nodiscard]] inline std::string ToString(E value) { return ::LumoraInteractive::Shared::EnumToString(value); } \
  [[nodiscard]] inline std::optional<E> ParseName(std::string_view name) {                                        \
    return ::LumoraInteractive::Shared::EnumParse<E>(name);                                                       \
  }
