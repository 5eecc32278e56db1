#pragma once

#include <optional>
#include <string_view>

namespace plat {

// The steps of the data-connection simulation that can be told to fail.
enum class ConnectionStep {
    Enumerate, // list the destinations
    Establish, // open a connection (the call itself fails at once)
    Release,   // give a connection back
};

// The names used in the profile file ("enumerate", "establish", "release").
std::string_view connectionStepName(ConnectionStep step);
std::optional<ConnectionStep> connectionStepFromName(std::string_view name);

} // namespace plat
