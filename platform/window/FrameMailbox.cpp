/*
 * Passes pictures between threads through a map under a mutex, with an atomic flag that limits
 * wake-up messages to one per take().
 */
#include "platform/window/FrameMailbox.h"

#include <algorithm>
#include <cstdint>

namespace plat {

bool FrameMailbox::submit(WindowId id, Surface frame, WindowId wake, MsgId message)
{
    {
        std::lock_guard lock(m_mutex);
        m_frames[id] = std::move(frame);
    }
    // The frame is stored before the flag is tested, so when a message is already pending, the
    // take() it leads to finds this frame.
    if (m_posted.exchange(true))
        return true;
    if (EventLoop::instance().post(wake, message))
        return true;
    // Cleared so that the next submit() tries to post again; the frame stays in the map meanwhile.
    m_posted.store(false);
    return false;
}

std::map<WindowId, Surface> FrameMailbox::take()
{
    std::map<WindowId, Surface> frames;
    std::lock_guard lock(m_mutex);
    frames.swap(m_frames);
    m_posted.store(false);
    return frames;
}

void FrameMailbox::noteSize(WindowId id, const Rect& rect)
{
    std::lock_guard lock(m_mutex);
    m_sizes[id] = Size{std::max(rect.width(), 0), std::max(rect.height(), 0)};
}

void FrameMailbox::forget(WindowId id)
{
    std::lock_guard lock(m_mutex);
    m_sizes.erase(id);
}

Size FrameMailbox::pictureSize(WindowId id) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_sizes.find(id);
    return it == m_sizes.end() ? Size{} : it->second;
}

void FrameMailbox::scaleInto(const Surface& from, Surface& to)
{
    if (from.empty() || to.empty())
        return;
    for (int y = 0; y < to.height(); ++y) {
        // Widened to 64 bits so the product cannot overflow. Scaling 240 rows to 320, row 319
        // reads row 239, the last one.
        const std::uint32_t* src = from.row(static_cast<int>(static_cast<std::int64_t>(y) * from.height() / to.height()));
        std::uint32_t* dst = to.row(y);
        for (int x = 0; x < to.width(); ++x)
            dst[x] = src[static_cast<std::int64_t>(x) * from.width() / to.width()];
    }
}

} // namespace plat
