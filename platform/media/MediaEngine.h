#pragma once

#include "platform/core/Message.h"
#include "platform/media/MediaEngineListener.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {

// A player of one stream address at a time, with its picture going into a
// window of the window system.
//
// Threads: every member is for the UI thread, except bufferingProgress().
// Events reach the listener on the UI thread through the loop; events of an
// address that was stopped, closed or replaced are dropped.
// The window gets exact black when an address is set and at stop and close,
// and the latest frame while playing.
class MediaEngine {
public:
    using Factory = std::function<std::unique_ptr<MediaEngine>()>;

    virtual ~MediaEngine() = default;

    // A new engine from the installed factory, else the GStreamer engine.
    static std::unique_ptr<MediaEngine> create();
    // Tests put in a fake; an empty function restores the default.
    static void setFactory(Factory factory);

    // Not owned; null detaches. Events are delivered only while attached.
    virtual void setListener(MediaEngineListener* listener) = 0;
    // Where frames go (scaled to it); 0: nowhere.
    virtual void setVideoWindow(WindowId window) = 0;

    // Loads and starts `url`; "" closes. An address of a scheme that is not
    // played (MediaUrl::isPlayable) closes what played and answers false.
    virtual bool setUrl(const std::string& url) = 0;
    virtual std::string url() const = 0;
    // Stops; the address stays, and resume() plays it again from the start.
    virtual bool stop() = 0;
    virtual bool pause() = 0;
    // Continues after pause, or starts again after stop.
    virtual bool resume() = 0;
    virtual bool canPause() const = 0;
    // Stops and forgets the address.
    virtual void close() = 0;

    // 0-100 (clamped); volume() answers exactly what was set.
    virtual void setVolume(int volume) = 0;
    virtual int volume() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool muted() const = 0;
    // Buffering progress in percent, 0-100. Any thread.
    virtual int bufferingProgress() const = 0;
};

} // namespace plat
