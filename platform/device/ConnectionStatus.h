#pragma once

#include <cstdint>

namespace plat {

// What a connection request reports about its connection.
enum class ConnectionStatus : std::uint32_t {
    Unknown = 0x00,
    Connected = 0x10,
    Disconnected = 0x20,
    Waiting = 0x40, // still trying when the caller stopped waiting
};

} // namespace plat
