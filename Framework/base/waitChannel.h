#pragma once

#include <string>

// The channel whose stream address is awaited.
struct waitChannel {
    int id = -1; // -1: none
    std::string url;
    bool received = false;
};
