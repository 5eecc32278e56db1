#pragma once

#include <functional>
#include <optional>
#include <string>

// What the player host needs to know of the guide's current channel: its name
// for the usage log, and whether it is audio only (no picture to watch).
struct PlayerChannel {
    std::string name;
    bool audioOnly = false;
};

// Answers the guide's current channel, none when there is none. UI thread.
using PlayerChannelSource = std::function<std::optional<PlayerChannel>()>;
