#pragma once

#include "platform/media/MediaEngineListener.h"

#include <string>

// The player host's event sink: turns what the media engine reports into
// application events and watchdog steps, and writes the "wmplayer" lines of
// the debug log. Events arrive on the UI thread.
class WMEventDispatch final : public plat::MediaEngineListener {
public:
    // The device whose clip end is taken from the end of stream instead of
    // the play state.
    static constexpr const char* kEndOfStreamDevice = "PA10A1";

    WMEventDispatch();

    void openStateChange(plat::MediaOpenState state) override;
    void playStateChange(plat::MediaPlayState state) override;
    void buffering(bool start) override;
    void endOfStream() override;
    void mediaError(const std::string& message) override;

    int lastPlayState() const { return lastState; }
    bool endsOnEndOfStream() const { return deviceFlag; }

    // The names the debug log prints; "" outside the tables.
    static const char* openStateName(int state);
    static const char* playStateName(int state);

private:
    int lastState = -1;
    bool deviceFlag = false;
    int loggedStarts = 0;
};
