#pragma once

#include <optional>
#include <string_view>

namespace plat {

// How the network answers one attempt to open a connection.
enum class ConnectionAttempt {
    Connected,   // connected after the profile's delay (a delay beyond the caller's limit times out)
    Timeout,     // never connects: the caller waits its whole limit
    Unavailable, // answers at once that the connection is down
};

std::string_view connectionAttemptName(ConnectionAttempt attempt);
std::optional<ConnectionAttempt> connectionAttemptFromName(std::string_view name);

} // namespace plat
