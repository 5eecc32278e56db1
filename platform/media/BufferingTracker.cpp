#include "platform/media/BufferingTracker.h"

#include <algorithm>

namespace plat {

void BufferingTracker::startLocked()
{
    m_active = true;
    m_levelled = false;
    if (m_emit)
        m_emit(true);
}

void BufferingTracker::endLocked()
{
    m_active = false;
    m_ended = true;
    m_progress.store(100);
    if (m_emit)
        m_emit(false);
}

void BufferingTracker::sourceConnected()
{
    std::lock_guard lock(m_mutex);
    if (!m_active && !m_ended)
        startLocked();
}

void BufferingTracker::level(int percent)
{
    percent = std::clamp(percent, 0, 100);
    std::lock_guard lock(m_mutex);
    if (percent < 100) {
        m_progress.store(percent);
        if (!m_active)
            startLocked();
        m_levelled = true;
        return;
    }
    if (m_active)
        endLocked();
    else
        m_progress.store(100);
}

void BufferingTracker::firstBuffer()
{
    std::lock_guard lock(m_mutex);
    if (m_fed)
        return;
    m_fed = true;
    // A buffer that went through while the source still reports filling
    // (audio prerolls before the level is reached) leaves the end to the level.
    if (m_ended || (m_active && m_levelled))
        return;
    if (!m_active)
        startLocked();
    endLocked();
}

bool BufferingTracker::buffering() const
{
    std::lock_guard lock(m_mutex);
    return m_active;
}

} // namespace plat
