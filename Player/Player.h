#pragma once

#include "Framework/ui/Control.h"
#include "Player/PlayerChannel.h"

#include <string>

class Container;
class EventHandler;
class PlayerHost;
class PlayerScreen;

// The video as a control of the toolkit, and the static API of the one
// player host behind every such control. The first Player created fixes the
// video window's size; later ones share that window and only move it when
// drawn. Members that find no host (before init, after cleanup) do nothing
// and answer false, -1 or 0. UI thread only.
class Player : public Control {
public:
    static constexpr int kTapSource = 256;

    Player();
    ~Player() override;

    // True at once when the video window exists; otherwise makes it at this
    // control's place and size.
    bool create() override;
    // Moves the video window to this control's position; draws nothing.
    long render(DrawContext* dc, unsigned long bits) override;

    static bool init();
    static void cleanup();
    // A new Player in `container` (when given, which owns it), sized, placed,
    // created and given `handler`; null on any failure (a control already in
    // the container stays there).
    static Player* createPlayer(const std::string& name, int x, int y, int width, int height, Container* container,
                                EventHandler* handler);

    // Loads `url` unless it is the one loaded (then false, nothing happens),
    // and starts the connect countdown.
    static bool play(const std::string& url);
    static bool stop();
    static bool pause();
    static bool resume();
    static bool show(bool visible);
    // Steps of 20 within 0-100.
    static void increaseVolume();
    static void decreaseVolume();
    // The engine's volume; -1 without one.
    static int getVolume();
    static void muteVolume(bool mute);
    static bool isMute();
    static void toggleMute();
    static void enableStalledCheck(bool on);
    // Buffering progress in percent.
    static long getProgress();
    // Plays the alternate address under a bandwidth cap; nothing without one.
    static void setCurrentBitRate(long bitsPerSecond);

    // The host, null without one (tests, the watchdogs).
    static PlayerHost* host();
    // The guide's current channel as the watchdogs see it; none by default.
    static void setChannelSource(PlayerChannelSource source);
    static std::optional<PlayerChannel> currentChannel();
    // The screen the picture checks read; null restores the window system's.
    static void setScreen(PlayerScreen* screen);
    static PlayerScreen& screen();
};
