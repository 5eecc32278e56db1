#pragma once

#include <string>

// One premium package of a lineup.
struct ChannelPackageMap {
    std::string name; // the key of subscribe and unsubscribe requests
    std::string displayName;
    std::string description;
    std::string channelIds; // decimal ids joined by ",", no blanks
    int previewChannelId = 0; // 0: none
};
