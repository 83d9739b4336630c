#pragma once
// Whether a URL's host names this machine's loopback interface: 127.0.0.0/8 written as a dotted
// address, ::1 (bracketed or not, also as an IPv4-mapped 127.x address) or the name localhost.
// Numeric shorthands such as 2130706433 or 0x7f.1, and an address with a trailing dot, are not loopback
// here: refusing is the safe side.

#include <string>
#include <string_view>

namespace engine {

[[nodiscard]] bool IsLoopbackHost(std::string_view host);

// For a loopback name ("localhost", "LOCALHOST." …) the libcurl resolve entry that answers it with
// 127.0.0.1 and ::1, so no lookup ever goes to the system resolver (which may ask a nameserver off
// the machine, as it does for "localhost."); empty for an address literal, which needs no lookup.
[[nodiscard]] std::string LoopbackResolveEntry(std::string_view host, long port);

}  // namespace engine
