/*
 * Judges from a host's text alone, with no lookup, whether it means this machine: the localhost
 * name is tried first, then IPv4, then IPv6, and whatever fits none of them is refused.
 */
#include "engine/web/loopback_host.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace engine {

namespace {

std::string_view Unbracketed(std::string_view host) {
  // The size test comes first because front() and back() are undefined on an empty view.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return host;
}

bool IsLoopbackName(std::string_view host) {
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);  // "localhost." is the same name
  std::string lower(host);
  // The unsigned char parameter matters: tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "localhost";
}

}  // namespace

std::string LoopbackResolveEntry(std::string_view host, long port) {
  if (!IsLoopbackName(host)) return {};
  return std::string(host) + ":" + std::to_string(port) + ":127.0.0.1,[::1]";
}

bool IsLoopbackHost(std::string_view host) {
  if (IsLoopbackName(host)) return true;
  // Addresses only as written exactly: "127.0.0.1." would be a name to look up.
  const std::string address(Unbracketed(host));
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
  }
  return false;
}

}  // namespace engine
