#pragma once

#include <string>

namespace plat {

// A network the connection manager knows: its description, its GUID text
// and, for a carrier network, the HTTP proxy its connection entry uses.
struct ConnectionDestination {
    std::string description;
    std::string guid;
    std::string proxy; // "host:port"; empty: none

    bool operator==(const ConnectionDestination&) const = default;
};

} // namespace plat
