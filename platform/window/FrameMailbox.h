#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/Message.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Surface.h"

#include <atomic>
#include <map>
#include <mutex>

namespace plat {

// Pictures for windows (the video) handed over from any thread to the UI
// thread: the latest one per window is kept, and one message wakes the UI
// thread however many arrive before it takes them. It also answers, on any
// thread, the size a window shows a picture at; the UI thread notes those
// sizes as windows are made, moved and destroyed.
class FrameMailbox {
public:
    // Any thread. Keeps `frame` for the window; the first picture since the
    // last take() posts `message` to `wake`. False when that post failed.
    bool submit(WindowId id, Surface frame, WindowId wake, MsgId message);
    // UI thread: the pictures kept, each window's latest; the next submit() posts again.
    std::map<WindowId, Surface> take();

    // UI thread: the window's client rect is now `rect`.
    void noteSize(WindowId id, const Rect& rect);
    // UI thread: the window is gone.
    void forget(WindowId id);
    // Any thread: empty when there is no such window.
    Size pictureSize(WindowId id) const;

    // Nearest-neighbour copy of `from` over the whole of `to`.
    static void scaleInto(const Surface& from, Surface& to);

private:
    mutable std::mutex m_mutex; // guards m_frames and m_sizes
    std::map<WindowId, Surface> m_frames;
    std::map<WindowId, Size> m_sizes;
    std::atomic<bool> m_posted{false};
};

} // namespace plat
