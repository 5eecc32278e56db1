#pragma once

#include "platform/store/RegValue.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace plat {

// Delivers value-change notifications on its own thread, in the order they
// were posted. The thread starts with the first subscription.
class RegNotifier {
public:
    using Callback = std::function<void(const std::optional<RegValue>&)>;

    RegNotifier() = default;
    RegNotifier(const RegNotifier&) = delete;
    RegNotifier& operator=(const RegNotifier&) = delete;
    // Joins the thread; notifications still queued are dropped.
    ~RegNotifier();

    void subscribe(std::uint64_t id, Callback callback);
    // After this returns the callback is not running and is never called
    // again, unless called from that callback itself (then it only stops
    // later calls).
    void unsubscribe(std::uint64_t id);
    // Any thread; the callback of `id` gets `value` (no value: deleted).
    void post(std::uint64_t id, std::optional<RegValue> value);

private:
    struct State {
        // All fields guarded by lock.
        std::mutex lock;
        std::condition_variable wake;
        std::condition_variable idle;
        std::map<std::uint64_t, Callback> callbacks;
        std::deque<std::pair<std::uint64_t, std::optional<RegValue>>> queue;
        std::uint64_t running = 0; // id whose callback is being called; 0: none
        bool stop = false;
        std::thread::id threadId;
    };
    // Shared with the thread, which may outlive this object when the last
    // owner lets go of it from inside a callback.
    static void run(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::thread m_thread;
};

} // namespace plat
