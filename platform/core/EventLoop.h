#pragma once

#include "platform/core/Message.h"
#include "platform/core/Waiter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace plat {

using WindowProc = std::function<LResult(WindowId, MsgId, WParam, LParam)>;

// The UI thread's message queue, window procedures and window timers.
//
// Ordering: posted messages are FIFO across all posters. A due timer is
// appended behind what is already queued, in due order, so it never jumps
// ahead of earlier posts and is never starved by later ones. Paint comes when
// the queue is empty and a window is invalid; quit only once the queue is
// empty. post() is safe from any thread; everything else is for the UI thread.
class EventLoop {
public:
    static constexpr std::size_t kQueueLimit = 10000;
    static constexpr std::uint32_t kMinTimerMs = 1;

    static EventLoop& instance();

    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    WindowId createWindow(WindowProc proc);
    // Drops the window's queued messages and timers.
    void destroyWindow(WindowId window);
    bool isWindow(WindowId window) const;
    void setWindowProc(WindowId window, WindowProc proc);

    // False for an unknown window or a full queue.
    bool post(WindowId window, MsgId id, WParam wParam = 0, LParam lParam = 0);
    void postQuit(int code);
    bool quitPosted() const { return m_quit.load(); }
    int quitCode() const { return m_quitCode.load(); }
    // Direct call of the window procedure; 0 for an unknown window.
    LResult send(WindowId window, MsgId id, WParam wParam = 0, LParam lParam = 0);

    // Blocks until a message is available. False (and a Quit message) once
    // quit was posted and nothing else is queued; the quit stays posted, so
    // an outer loop sees it too.
    bool getMessage(Message& out);
    // Non-blocking. Answers Quit (true) when only the quit remains.
    bool peekMessage(Message& out, bool remove);
    LResult dispatch(const Message& m);
    // A key-down of a character key posts its Char message. True when posted.
    bool translate(const Message& m);

    // Replaces a timer with the same window and id. Periodic until killed,
    // never early, at most one delivery queued. Answers id, 0 on failure.
    TimerId setTimer(WindowId window, TimerId id, std::uint32_t ms, TimerProc proc = nullptr);
    bool killTimer(WindowId window, TimerId id);
    bool hasTimer(WindowId window, TimerId id) const;
    // Milliseconds until the earliest timer not already queued is due (0 when due now).
    std::optional<std::uint32_t> msUntilNextTimer() const;

    void invalidate(WindowId window);
    void validate(WindowId window);

    // Null restores the built-in waiter (a real-time condition wait).
    void setWaiter(Waiter* waiter);
    void wakeUp();
    // Waits for a post from another thread, at most `ms` of real time.
    void waitForPost(std::uint32_t ms);
    // Another thread is expected to post within `window` of real time (at
    // most kMaxExpectedWindow), such as an answer on a fast line: until then
    // a wait first watches the queue for that post before it sleeps, since
    // waking a sleeping thread costs about as long as such an answer takes.
    // The first post seen that way ends the window. Any thread.
    void expectPost(std::chrono::microseconds window);
    static constexpr std::chrono::microseconds kMaxExpectedWindow{1000};

    // Dispatches what is due now, at most `budget` messages; never waits.
    // Stops before a quit. Answers how many were dispatched.
    std::size_t runPending(std::size_t budget);
    std::size_t queuedCount() const;

    // Tests: forget every window, message, timer and the quit.
    void reset();

private:
    struct Timer {
        WindowId window;
        TimerId id;
        std::uint32_t interval;
        std::uint32_t due;
        TimerProc proc;
        bool queued;
    };
    struct WindowEntry {
        std::shared_ptr<WindowProc> proc;
    };

    void queueDueTimers();
    void markTimerTaken(const Message& m);
    static void noteKey(const Message& m);
    std::shared_ptr<WindowProc> procFor(WindowId window) const;
    // Before a wait: spins while a post is expected; true when one came (or the quit).
    bool watchForExpectedPost();

    mutable std::mutex m_mutex; // guards m_queue, m_windows; m_postSerial is written under it
    std::condition_variable m_posted;
    std::deque<Message> m_queue;
    std::map<WindowId, WindowEntry> m_windows;
    std::atomic<std::uint64_t> m_postSerial{0}; // posts so far; read without the lock
    WindowId m_nextWindow = 1;

    std::vector<Timer> m_timers; // UI thread only
    std::set<WindowId> m_invalid; // UI thread only

    std::atomic<bool> m_quit{false};
    std::atomic<int> m_quitCode{0};
    std::atomic<Waiter*> m_waiter{nullptr};
    // End of the window of expectPost, steady-clock nanoseconds; 0: none. Any thread.
    std::atomic<std::int64_t> m_expectedBy{0};
    // m_postSerial when the window opened. Any thread.
    std::atomic<std::uint64_t> m_expectedAfter{0};
};

} // namespace plat
