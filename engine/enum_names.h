#pragma once
// Member-name tables for enumerations that become text (log lines, messages, records, files). One
// table per enumeration gives both directions, so the written name and the parsed name cannot drift
// apart, and every enumeration falls back the same way.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename E>
struct EnumMember {
  E value;
  std::string_view name;
};

// Specialise in namespace engine with `static constexpr std::array<EnumMember<E>, N> members{...}`.
template <typename E>
struct EnumNames;

// The member's name exactly as listed; a value outside the table gives its decimal number, so a bad
// value stays visible in a message instead of turning into another member's name (or nothing).
template <typename E, std::size_t N>
[[nodiscard]] std::string NameIn(const std::array<EnumMember<E>, N>& members, E value) {
  for (const auto& member : members) {
    if (member.value == value) return std::string(member.name);
  }
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// Exact, case-sensitive match on a member name; anything else is empty.
template <typename E, std::size_t N>
[[nodiscard]] std::optional<E> ValueIn(const std::array<EnumMember<E>, N>& members, std::string_view name) {
  for (const auto& member : members) {
    if (member.name == name) return member.value;
  }
  return std::nullopt;
}

template <typename E, std::size_t N>
[[nodiscard]] constexpr bool DefinedIn(const std::array<EnumMember<E>, N>& members, E value) {
  for (const auto& member : members) {
    if (member.value == value) return true;
  }
  return false;
}

template <typename E>
[[nodiscard]] std::string EnumToString(E value) {
  return NameIn(EnumNames<E>::members, value);
}

template <typename E>
[[nodiscard]] std::optional<E> EnumParse(std::string_view name) {
  return ValueIn(EnumNames<E>::members, name);
}

template <typename E>
[[nodiscard]] constexpr bool EnumIsDefined(E value) {
  return DefinedIn(EnumNames<E>::members, value);
}

}  // namespace engine
