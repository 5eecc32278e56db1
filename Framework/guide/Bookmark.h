#pragma once

#include <string>

// One main-menu entry.
struct Bookmark {
    int lineupId = -1;
    int channelId = 0;
    std::string name;
    std::string description; // "" when read from the cache
};
