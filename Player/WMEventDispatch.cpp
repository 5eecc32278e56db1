/*
 * Passes engine reports on: buffering and errors step PlayerWatchdogs, and the end of a clip is
 * posted as MediaEnded. That end can come from the play state or from the end of stream;
 * deviceFlag, set once at construction, picks which one counts and the other is ignored. Logging
 * depends on the "wmplayer" debug switch and does not affect what is posted.
 */
#include "Player/WMEventDispatch.h"

#include "Debug/Debug.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Player/PlayerWatchdogs.h"

#include <array>

namespace {

// Indexed by the numeric value of the open state, so an entry's position matters: 13 prints "Media
// Open".
constexpr std::array<const char*, 22> kOpenStates{
    "Undefined",          "Playlist Changing",        "Playlist Locating",         "Playlist Connecting",
    "Playlist Loading",   "Playlist Opening",         "Playlist OpenNoMedia",      "Playlist Changed",
    "Media Changing",     "Media Locating",           "Media Connecting",          "Media Loading",
    "Media Opening",      "Media Open",               "Begin Codec Acquisition",   "End Codec Acquistion",
    "Begin Lincense Acquistion", "End Lincense Acquistion", "Begin Individualization", "End Individualization",
    "Media Waiting",      "Opening Uknown URL"};

// Indexed by the play state in the same way: 3 prints "Playing", 8 "Media Ended".
constexpr std::array<const char*, 13> kPlayStates{"Undefined",    "Stopped",      "Paused",   "Playing",
                                                  "Scan Forward", "Scan Reverse", "Buffering", "Waiting",
                                                  "Media Ended",  "Transitioning", "Ready",   "Reconnecting",
                                                  "Last"};

bool logging() { return Utils::isDebugEnabled("wmplayer"); }

// The stamp the "wmplayer" lines start with: month, day, year, hour, minute, second.
#define WM_STAMP "%02d/%02d/%02d %02d:%02d:%02d: "
// Gives the six arguments in the order of the six fields in WM_STAMP; the two must change
// together.
#define WM_NOW(t) t.month, t.day, t.year, t.hour, t.minute, t.second

} // namespace

WMEventDispatch::WMEventDispatch() : deviceFlag(Utils::getDeviceName() == kEndOfStreamDevice) {}

const char* WMEventDispatch::openStateName(int state)
{
    // States outside the table give an empty string, not null, so the result can go straight to
    // %s.
    return state >= 0 && state < static_cast<int>(kOpenStates.size()) ? kOpenStates[state] : "";
}

const char* WMEventDispatch::playStateName(int state)
{
    return state >= 0 && state < static_cast<int>(kPlayStates.size()) ? kPlayStates[state] : "";
}

void WMEventDispatch::openStateChange(plat::MediaOpenState state)
{
    if (!logging())
        return;
    const Debug::LocalTime t = Debug::now();
    Debug::writeLog(WM_STAMP "WMEventDispatch::OpenStateChange => NewState = %s", WM_NOW(t),
                    openStateName(static_cast<int>(state)));
}

void WMEventDispatch::playStateChange(plat::MediaPlayState state)
{
    const int s = static_cast<int>(state);
    if (logging()) {
        const Debug::LocalTime t = Debug::now();
        Debug::writeLog(WM_STAMP "WMEventDispatch::PlayStateChange => NewState = %s", WM_NOW(t), playStateName(s));
    }
    // Buffering is not stored, so lastState keeps the state it interrupted. With Playing followed
    // by Buffering it remains Playing, which is what buffering() tests.
    if (state != plat::MediaPlayState::Buffering)
        lastState = s;
    if (state == plat::MediaPlayState::MediaEnded && !deviceFlag)
        Events::postEvent(KivoEvent::MediaEnded);
}

void WMEventDispatch::buffering(bool start)
{
    if (logging()) {
        const Debug::LocalTime t = Debug::now();
        // The number counts only starts that were logged, beginning at 0.
        if (start)
            Debug::writeLog(WM_STAMP "WMEventDispatch::Buffering STARTED - alert (%d)", WM_NOW(t), loggedStarts++);
        else
            Debug::writeLog(WM_STAMP "WMEventDispatch::Buffering DONE", WM_NOW(t));
    }
    // Must run whether or not logging is on, as it moves the playback phase. Only its result is
    // used just for the log.
    const bool bitRateStep = PlayerWatchdogs::onBuffering(start);
    if (bitRateStep && lastState == static_cast<int>(plat::MediaPlayState::Playing) && logging()) {
        const Debug::LocalTime t = Debug::now();
        Debug::writeLog(WM_STAMP "WMEventDispatch::BITRATE calculation started!", WM_NOW(t));
    }
}

void WMEventDispatch::endOfStream()
{
    // The counterpart of the MediaEnded test in playStateChange: exactly one of the two posts for
    // a given device.
    if (deviceFlag)
        Events::postEvent(KivoEvent::MediaEnded);
}

void WMEventDispatch::mediaError(const std::string& message)
{
    if (logging()) {
        const Debug::LocalTime t = Debug::now();
        Debug::writeLog(WM_STAMP "WMEventDispatch::Error => %s", WM_NOW(t), message.c_str());
    }
    PlayerWatchdogs::onError();
}
