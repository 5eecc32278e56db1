#pragma once

#include "platform/core/HeadlessPump.h"
#include "platform/window/WindowSystem.h"
#include "testing/rig/HeadlessRig.h"

#include <memory>
#include <string>

namespace harness {

// Where the media engine shows its picture without the application: a fresh
// event loop with a pump, and a headless window system holding the main
// window and a black video child window at its top left. One thread.
class VideoStage {
public:
    VideoStage() = default;
    ~VideoStage();
    VideoStage(const VideoStage&) = delete;
    VideoStage& operator=(const VideoStage&) = delete;

    // False with `error` set when the window system or a window does not open.
    bool open(plat::Size video, std::string& error);
    // Windows, then the pump, then the event loop's state (when open); an
    // engine showing in the video window must be gone first.
    void close();

    plat::HeadlessPump& pump() { return m_rig.pump(); }
    plat::WindowSystem& windows() { return m_rig.windows(); }
    plat::WindowId video() const { return m_video; }

private:
    rig::HeadlessRig m_rig;
    plat::WindowId m_video = 0;
};

} // namespace harness
