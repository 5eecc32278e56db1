/*
 * Runs callbacks on one worker thread, fed by a queue that other threads post to. The worker takes
 * one entry at a time, copies its callback and calls it with the lock released, so a callback may
 * itself subscribe, unsubscribe or post. `running` and `idle` let unsubscribe wait for a call in
 * progress.
 */
#include "platform/store/RegNotifier.h"

namespace plat {

RegNotifier::~RegNotifier()
{
    {
        std::lock_guard lock(m_state->lock);
        m_state->stop = true;
        m_state->queue.clear();
    }
    m_state->wake.notify_all();
    if (!m_thread.joinable())
        return;
    // The destructor can run inside a callback, and a thread cannot join itself. run holds its own
    // share of the state and leaves when it next sees stop.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void RegNotifier::subscribe(std::uint64_t id, Callback callback)
{
    std::lock_guard lock(m_state->lock);
    m_state->callbacks[id] = std::move(callback);
    if (!m_thread.joinable()) {
        m_thread = std::thread(run, m_state);
        m_state->threadId = m_thread.get_id();
    }
}

void RegNotifier::unsubscribe(std::uint64_t id)
{
    State& s = *m_state;
    std::unique_lock lock(s.lock);
    s.callbacks.erase(id);
    // Inside a callback, waiting for the running call to end would never finish.
    if (std::this_thread::get_id() == s.threadId)
        return;
    s.idle.wait(lock, [&] { return s.running != id; });
}

void RegNotifier::post(std::uint64_t id, std::optional<RegValue> value)
{
    State& s = *m_state;
    {
        std::lock_guard lock(s.lock);
        if (s.stop || !s.callbacks.count(id))
            return;
        s.queue.emplace_back(id, std::move(value));
    }
    s.wake.notify_one();
}

void RegNotifier::run(std::shared_ptr<State> state)
{
    State& s = *state;
    std::unique_lock lock(s.lock);
    while (true) {
        s.wake.wait(lock, [&] { return s.stop || !s.queue.empty(); });
        if (s.stop)
            return;
        auto [id, value] = std::move(s.queue.front());
        s.queue.pop_front();
        auto found = s.callbacks.find(id);
        if (found == s.callbacks.end())
            continue;
        Callback callback = found->second;
        s.running = id;
        lock.unlock();
        callback(value);
        callback = nullptr; // captures are released outside the lock as well
        lock.lock();
        s.running = 0;
        s.idle.notify_all();
    }
}

} // namespace plat
