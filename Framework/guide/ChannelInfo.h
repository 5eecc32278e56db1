#pragma once

#include <string>

class Image;

// A tuned or selected channel, as handed to screens and to the player.
struct ChannelInfo {
    std::string name;
    std::string description;
    std::string url; // stream address
    Image* icon = nullptr; // the image manager's, not owned
    int number = 0;
    bool audioOnly = false;
    bool vod = false; // a clip that is not a guide channel
    bool clip = false;
    int channelId = -1;
    int lineupId = -1;
    int parentLineupId = -1;
    int index = -1; // position in its lineup
    bool folderFlag = false;
};
