#pragma once

#include "Framework/ui/Layout.h"

#include <string>

class ActivityZone;
class GuideView;
class Player;
class StreamingScreen;
struct ChannelInfo;

// What every orientation of the streaming screen shares: it finds the channel
// to play, fills the now-playing strip, shapes the stream address for the
// screen size and the device, and plays, stops, mutes and sets the volume of
// the one player. The leaves place the controls and draw them; drawing is
// what starts playback (the player ignores the address already playing).
class StreamingScreenLayout : public Layout {
public:
    // Per leaf: names, rectangles and the differences in drawing.
    struct Rect {
        int x, y, w, h;
    };
    struct Parts {
        const char* miniGuide;
        Rect miniGuideRect;
        const char* zone;
        Rect zoneRect;
        const char* player;
        Rect playerRect;
        bool zoneAlwaysShown;
        int miniGuideVariant; // 0: 240 wide, 1: 320x240, 2: 320x320
    };

    StreamingScreenLayout(int width, int height) : Layout(width, height) {}

    ChannelInfo* getChannelInfo();
    void pausePlay();
    void resumePlay();
    void setPlayerMuteState();
    void setScreenMuteState(bool muted);
    void increaseVolume();
    void reduceVolume();
    bool isActivityZoneActive() const;
    bool isBuffering() const;
    void closeActivityZone();

    // The address shaping; `large` is the full-screen or 320x320 variant.
    std::string formatURL(const std::string& url) const;
    static std::string formatTVURL(const std::string& url, bool add, bool large);
    static std::string formatJBVodURL(const std::string& url, bool add, bool large);
    static std::string insertVIDParam(const std::string& url);
    bool isLargeVariant() const;

    ActivityZone* getActivityZone() const { return zone; }
    Player* getPlayer() const { return player; }
    GuideView* getMiniGuide() const { return miniGuide; }
    const std::string& getStreamAddress() const { return streamAddress; }
    StreamingScreen* getStreamingScreen() const;

protected:
    bool build(const Parts& parts);
    // One frame: the player at (playerX, playerY), the strip at (zoneX, zoneY)
    // with `warning` while the break warning shows, then playback.
    long draw(const Parts& parts, DrawContext* dc, unsigned long bits, int playerX, int playerY, int zoneX, int zoneY,
              const char* warning);
    void switchLayout(bool activate, bool exiting);

    ActivityZone* zone = nullptr;     // the container's
    Player* player = nullptr;         // the container's
    GuideView* miniGuide = nullptr;   // the container's
    std::string streamAddress;
};
