#pragma once

#include <string>

class GuideChannel;

// One program of a channel's schedule. Times are epoch seconds.
struct GuideProgram {
    std::string title = "loading...";
    std::string description = "loading...";
    int start = -1;
    int duration = -1; // seconds
    GuideChannel* channel = nullptr; // the owner, not owned
};
