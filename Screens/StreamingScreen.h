#pragma once

#include "Framework/base/OrientationType.h"
#include "Framework/ui/Screen.h"
#include "platform/gfx/Rect.h"

#include <memory>

struct ChannelInfo;

// The screen that plays video: the channel handed in with the switch (owned),
// or else the guide's current channel; one layout per orientation with the
// player, the now-playing strip and its mini guide; full screen, mute and the
// navigation menus on the soft keys; and the break timer, which asks whether
// anyone is still watching after a time without keys and then returns to the
// guide. UI thread only: keys, the timer table's callbacks and screen
// switches all reach it there, so the break-timer fields need no lock.
class StreamingScreen : public Screen {
public:
    enum class SoftKeyType : int { Live = 0, VideoOnDemand = 1, Ok = 2 };

    static constexpr const char* kBreakWarning =
        "Are you still there? Press the CENTER SELECT key to continue watching.";
    static constexpr const char* kBreakWarningTwoLines =
        "Are you still there?\nPress the CENTER SELECT key to continue watching.";

    StreamingScreen();
    ~StreamingScreen() override;

    bool create() override;
    Layout* createLayout(OrientationType orientation) override;
    void screenSwitch(bool entering, long parameter) override;

    void configureSoftkeys(SoftKeyType type);
    void setMuted(bool on);
    bool isMuted() const { return muted; }
    // Always true except when leaving from an orientation other than 0 and 2.
    bool showFullscreen(bool on);
    bool restoreFullscreen();
    bool isFullscreen() const { return fullScreen; }
    bool isFullScreenByDefault() const { return fullScreenByDefault; }
    OrientationType getFullscreenOrientation() const { return fullScreenOrientation; }
    void setFullscreenOrientation(OrientationType o) { fullScreenOrientation = o; }

    void resetBreakTimer(bool dismiss);
    void stopBreakTimer();
    bool isBreakWarningShown() const { return breakWarningShown; }
    // The break timer's run; `screen` is the screen.
    static void breakTimerCallback(void* screen);

    ChannelInfo* getStaticChannelInfo() const { return staticChannelInfo.get(); }
    bool isChannelInfoFinalized() const { return channelInfoFinalized; }
    bool isVODPlayback() const;
    bool isWelcomeDone() const { return welcomeDone; }
    void setWelcomeDone(bool on) { welcomeDone = on; }
    // Media end, "Done" and leaving full-screen-by-default playback.
    void doneStep();
    // A key or tap that ends full screen: with full screen by default it
    // leaves the screen, otherwise only full screen.
    void handleFullScreenExit();

    // A stream stopped for a call or deactivation stays stopped until it is
    // resumed; drawing does not restart it.
    bool isPlaybackPaused() const { return playbackPaused; }
    void setPlaybackPaused(bool on) { playbackPaused = on; }

    static void onMuteToggle(void* screen);
    static void onVodDoneSoftkey(void* screen);
    static void onOkSoftkey(void* screen);

private:
    void armBreakTimer();
    void showBreakWarning();

    bool channelInfoFinalized = false;
    bool muted = false;
    std::unique_ptr<ChannelInfo> staticChannelInfo;
    bool welcomeDone;
    bool fullScreen = false;
    bool breakWarningShown = false;
    bool fullScreenByDefault = false;
    long lastActivity = -1;
    long activityAtCheck = -1;
    plat::Rect savedPortrait = plat::Rect::fromSize(0, 26, 240, 294);
    plat::Rect savedLandscape = plat::Rect::fromSize(0, 26, 320, 214);
    OrientationType fullScreenOrientation = OrientationType::Portrait;
    SoftKeyType softKeyType = SoftKeyType::Live;
    bool playbackPaused = false;
    // The warning and shutdown intervals of this visit, in ms; 0 means off.
    long warningMs = 0;
    long shutdownMs = 0;

    static bool breakShutdownPending;
};
