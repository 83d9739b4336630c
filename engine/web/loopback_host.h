#pragma once
// Whether a URL's host names this machine's loopback interface: 127.0.0.0/8 written as a dotted
// address, ::1 (bracketed or not, also as an IPv4-mapped 127.x address) or the name localhost.
// Numeric shorthands such as 2130706433 or 0x7f.1 are not loopback here: refusing is the safe side.

#include <string_view>

namespace engine {

[[nodiscard]] bool IsLoopbackHost(std::string_view host);

}  // namespace engine
