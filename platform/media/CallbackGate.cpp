/*
 * Counts callers under one mutex, and the last to leave wakes a close() that waits for the count
 * to reach zero.
 */
#include "platform/media/CallbackGate.h"

namespace plat {

bool CallbackGate::enter()
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    ++m_inside;
    return true;
}

void CallbackGate::leave()
{
    std::lock_guard lock(m_mutex);
    if (--m_inside == 0)
        m_left.notify_all();
}

void CallbackGate::close()
{
    std::unique_lock lock(m_mutex);
    m_closed = true;
    // Waiting releases the mutex, without which leave() could not lower the count.
    m_left.wait(lock, [this] { return m_inside == 0; });
}

bool CallbackGate::closed() const
{
    std::lock_guard lock(m_mutex);
    return m_closed;
}

int CallbackGate::inside() const
{
    std::lock_guard lock(m_mutex);
    return m_inside;
}

} // namespace plat
