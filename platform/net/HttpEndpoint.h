#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The one host a transport talks to.
struct HttpEndpoint {
    std::string host;       // a DNS name, an IPv4 address or a bracketed IPv6 address
    std::uint16_t port = 0; // 0: the scheme's default port
    bool secure = false;    // HTTPS

    // True for a host text that can stand in a URL as it is: letters, digits,
    // '-', '.', '_' (at most 253 characters), or "[" hex digits, ':' and '.' "]".
    static bool isValidHost(std::string_view host);
    // "http://host:port" (no port when 0).
    std::string origin() const;
};

} // namespace plat
