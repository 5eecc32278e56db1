#pragma once

#include "platform/media/MediaStates.h"

#include <string>

namespace plat {

// What a media engine reports. Every call arrives on the UI thread, from the
// loop, never from inside an engine call.
class MediaEngineListener {
public:
    virtual ~MediaEngineListener() = default;
    virtual void openStateChange(MediaOpenState state) = 0;
    virtual void playStateChange(MediaPlayState state) = 0;
    // `start`: buffering began; otherwise it ended (progress is then 100).
    virtual void buffering(bool start) = 0;
    virtual void endOfStream() = 0;
    // The address could not be played; `message` is for logs only.
    virtual void mediaError(const std::string& message) {}
};

} // namespace plat
