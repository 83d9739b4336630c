#pragma once
// Where the region lookup placed the player. Unknown (the lookup failed or said nothing) is treated as
// outside the EEA.

#include <cstdint>

#include "project/enum_names.h"

namespace LumoraInteractive::Coinwell {

enum class EEARegionStatus : std::int32_t { Unknown = 0, InEEA = 1, NotInEEA = 2 };

}  // namespace LumoraInteractive::Coinwell

namespace LumoraInteractive::Shared {
template <>
struct EnumNames<::LumoraInteractive::Coinwell::EEARegionStatus> {
  using E = ::LumoraInteractive::Coinwell::EEARegionStatus;
  static constexpr std::array<EnumMember<E>, 3> members{{
      {E::Unknown, "Unknown"},
      {E::InEEA, "InEEA"},
      {E::NotInEEA, "NotInEEA"},
  }};
};
}  // namespace LumoraInteractive::Shared

namespace LumoraInteractive::Coinwell {
[[nodiscard]] inline std::string ToString(EEARegionStatus status) {
  return ::LumoraInteractive::Shared::EnumToString(status);
}
}  // namespace LumoraInteractive::Coinwell
