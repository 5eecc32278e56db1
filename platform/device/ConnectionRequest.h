#pragma once

#include <cstdint>
#include <string>

namespace plat {

// One request for a data connection.
struct ConnectionRequest {
    static constexpr std::uint32_t kPriorityUserInteractive = 0x8000;

    std::string destination;  // GUID text of the network asked for
    bool viaProxy = false;    // a connection that uses the carrier's HTTP proxy
    std::uint32_t priority = kPriorityUserInteractive;
    bool exclusive = false;
    bool disabled = false;

    bool operator==(const ConnectionRequest&) const = default;
};

} // namespace plat
