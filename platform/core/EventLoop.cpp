/*
 * Merges four sources into one message stream for the UI thread: the posted queue, due timers,
 * invalid windows and a pending quit. peekMessage fixes their precedence, and both getMessage and
 * runPending are built on it; dispatch then hands a taken message to its timer procedure or,
 * through send, to the window's procedure. Posters on other threads change the queue under m_mutex
 * and then call wakeUp, which reaches the UI thread whether it sleeps on m_posted or in an
 * installed Waiter. The timers and the invalid set have no lock, so whatever touches them must
 * stay on the UI thread.
 */
#include "platform/core/EventLoop.h"

#include "platform/core/Clock.h"
#include "platform/core/KeyState.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace plat {

EventLoop& EventLoop::instance()
{
    static EventLoop loop;
    return loop;
}

EventLoop::EventLoop() = default;
EventLoop::~EventLoop() = default;

WindowId EventLoop::createWindow(WindowProc proc)
{
    std::lock_guard lock(m_mutex);
    WindowId id = m_nextWindow++;
    // Skips 0 when the counter wraps, since 0 means no window: the id after 0xFFFFFFFF is 1.
    if (m_nextWindow == 0)
        m_nextWindow = 1;
    m_windows[id] = WindowEntry{std::make_shared<WindowProc>(std::move(proc))};
    return id;
}

void EventLoop::destroyWindow(WindowId window)
{
    {
        // One lock covers both erasures: a post from another thread either lands before it and is
        // erased here, or finds no window and fails.
        std::lock_guard lock(m_mutex);
        m_windows.erase(window);
        std::erase_if(m_queue, [window](const Message& m) { return m.window == window; });
    }
    std::erase_if(m_timers, [window](const Timer& t) { return t.window == window; });
    m_invalid.erase(window);
}

bool EventLoop::isWindow(WindowId window) const
{
    std::lock_guard lock(m_mutex);
    return m_windows.count(window) != 0;
}

void EventLoop::setWindowProc(WindowId window, WindowProc proc)
{
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(window);
    if (it != m_windows.end())
        it->second.proc = std::make_shared<WindowProc>(std::move(proc));
}

std::shared_ptr<WindowProc> EventLoop::procFor(WindowId window) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : it->second.proc;
}

bool EventLoop::post(WindowId window, MsgId id, WParam wParam, LParam lParam)
{
    {
        std::lock_guard lock(m_mutex);
        // The window check and the push share one lock, so nothing is queued for a window already
        // destroyed. The limit binds posts only; queueDueTimers appends even to a full queue.
        if (m_windows.count(window) == 0 || m_queue.size() >= kQueueLimit)
            return false;
        m_queue.push_back(Message{window, id, wParam, lParam, Clock::current().tickMs()});
        // Counted under the lock, so a watcher that sees the new serial and then locks the queue
        // finds the message there.
        m_postSerial.fetch_add(1);
    }
    wakeUp();
    return true;
}

void EventLoop::postQuit(int code)
{
    // The code is stored before the flag, so a thread that sees the quit also reads its code.
    m_quitCode.store(code);
    m_quit.store(true);
    wakeUp();
}

LResult EventLoop::send(WindowId window, MsgId id, WParam wParam, LParam lParam)
{
    // Holds a share of the procedure during the call and calls it with m_mutex released. The
    // procedure may therefore post, replace itself or destroy its own window without deadlock and
    // without freeing the function that is running.
    auto proc = procFor(window);
    if (!proc || !*proc)
        return 0;
    return (*proc)(window, id, wParam, lParam);
}

void EventLoop::wakeUp()
{
    m_posted.notify_all();
    if (Waiter* w = m_waiter.load())
        w->wake();
}

void EventLoop::queueDueTimers()
{
    const std::uint32_t now = Clock::current().tickMs();
    std::vector<Timer*> due;
    for (auto& t : m_timers) {
        if (!t.queued && tickReached(now, t.due))
            due.push_back(&t);
    }
    if (due.empty())
        return;
    // Sorts by signed distance from now, which keeps the order across a tick wrap: with now 5, a
    // due tick of 0xFFFFFFFE gives -7 and one of 3 gives -2, so the older goes first. Equal ticks
    // keep the order of m_timers.
    std::stable_sort(due.begin(), due.end(), [now](const Timer* a, const Timer* b) {
        return static_cast<std::int32_t>(a->due - now) < static_cast<std::int32_t>(b->due - now);
    });
    std::lock_guard lock(m_mutex);
    for (Timer* t : due) {
        t->queued = true;
        // Counts from now, not from the old due tick, so missed periods collapse into one message:
        // interval 100, due 1000, handled at 1350, next due 1450.
        t->due = now + t->interval;
        m_queue.push_back(Message{t->window, msg::Timer, t->id, reinterpret_cast<LParam>(t->proc), now});
    }
}

void EventLoop::noteKey(const Message& m)
{
    if (m.id == msg::KeyDown || m.id == msg::SysKeyDown)
        KeyState::setDownAtMessage(static_cast<int>(m.wParam), true);
    else if (m.id == msg::KeyUp || m.id == msg::SysKeyUp)
        KeyState::setDownAtMessage(static_cast<int>(m.wParam), false);
}

// Clears the queued flag once the delivery has left the queue; until then queueDueTimers passes
// the timer over, so without this it would fire only once.
void EventLoop::markTimerTaken(const Message& m)
{
    if (m.id != msg::Timer)
        return;
    for (auto& t : m_timers) {
        if (t.window == m.window && t.id == m.wParam) {
            t.queued = false;
            return;
        }
    }
}

bool EventLoop::peekMessage(Message& out, bool remove)
{
    // Timers go into the queue before it is examined, so a timer that is due comes ahead of Paint
    // and Quit.
    queueDueTimers();
    bool found = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_queue.empty()) {
            out = m_queue.front();
            found = true;
            if (remove)
                m_queue.pop_front();
        }
    }
    if (found) {
        // A message that is only looked at changes neither the timer flags nor the key state; both
        // follow removal.
        if (remove) {
            markTimerTaken(out);
            noteKey(out);
        }
        return true;
    }
    if (!m_invalid.empty()) {
        // Paint is made up here and never stored in the queue. The lowest window id goes first,
        // and the window leaves the set before its procedure runs, so invalidating it again while
        // painting yields another Paint.
        WindowId w = *m_invalid.begin();
        if (remove)
            m_invalid.erase(m_invalid.begin());
        out = Message{w, msg::Paint, 0, 0, Clock::current().tickMs()};
        return true;
    }
    if (m_quit.load()) {
        out = Message{0, msg::Quit, static_cast<WParam>(m_quitCode.load()), 0, Clock::current().tickMs()};
        return true;
    }
    return false;
}

namespace {

std::int64_t steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void relaxCpu()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

void EventLoop::expectPost(std::chrono::microseconds window)
{
    window = std::clamp(window, std::chrono::microseconds(0), kMaxExpectedWindow);
    // The serial is the baseline for the watch, so call this before the post can arrive. It is
    // stored ahead of the deadline because the watcher reads them the other way round: seeing the
    // new deadline implies seeing the new serial.
    m_expectedAfter.store(m_postSerial.load());
    m_expectedBy.store(steadyNowNs() + std::chrono::duration_cast<std::chrono::nanoseconds>(window).count());
}

bool EventLoop::watchForExpectedPost()
{
    std::int64_t until = m_expectedBy.load();
    if (until == 0)
        return false;
    // The watch is for the first post after expectPost: one that came before
    // this wait (already queued, perhaps already handled) ends the window at
    // once, so no later wait spins for a post that has been.
    const std::uint64_t serial = m_expectedAfter.load();
    bool posted = m_postSerial.load() != serial || m_quit.load();
    if (!posted && queuedCount() != 0)
        return true; // older messages first; the window stays open
    // Round 0 reads the clock at once, so an expired window ends without spinning; after that it
    // is read once in 64 rounds.
    for (unsigned round = 0; !posted; ++round) {
        // The clock is read now and then, and the processor given up, so
        // that a poster waiting for this one's processor gets it.
        if (round % 64 == 0) {
            if (steadyNowNs() >= until)
                break;
            std::this_thread::yield();
        }
        relaxCpu();
        posted = m_postSerial.load() != serial || m_quit.load();
    }
    // A later expectPost keeps its own window.
    m_expectedBy.compare_exchange_strong(until, 0);
    return posted;
}

bool EventLoop::getMessage(Message& out)
{
    // Each return from a wait leads back to a full peek, because a wake may mean a post, a due
    // timer, a quit or nothing.
    for (;;) {
        if (peekMessage(out, true))
            return out.id != msg::Quit;
        if (watchForExpectedPost())
            continue;
        std::optional<std::uint32_t> timeout = msUntilNextTimer();
        if (Waiter* w = m_waiter.load()) {
            w->wait(timeout);
        } else {
            std::unique_lock lock(m_mutex);
            // Only what other threads can change needs testing: timers and invalid windows change
            // on the UI thread, which is waiting here. A due timer ends the wait through the
            // timeout.
            auto ready = [this] { return !m_queue.empty() || m_quit.load(); };
            if (timeout)
                m_posted.wait_for(lock, std::chrono::milliseconds(*timeout), ready);
            else
                m_posted.wait(lock, ready);
        }
    }
}

void EventLoop::waitForPost(std::uint32_t ms)
{
    if (watchForExpectedPost())
        return;
    // Waits on m_posted directly and bypasses the installed Waiter, so a Waiter may call this from
    // its own wait, as HeadlessPump does.
    std::unique_lock lock(m_mutex);
    m_posted.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !m_queue.empty() || m_quit.load(); });
}

LResult EventLoop::dispatch(const Message& m)
{
    // A timer's procedure travels in lParam, put there by queueDueTimers. With none given lParam
    // is 0, and the window procedure gets the message.
    if (m.id == msg::Timer && m.lParam != 0) {
        auto proc = reinterpret_cast<TimerProc>(m.lParam);
        proc(m.window, msg::Timer, m.wParam, Clock::current().tickMs());
        return 0;
    }
    return send(m.window, m.id, m.wParam, m.lParam);
}

namespace {
// Answers 0 for a key without a character. Shift changes only two digits, so Shift with 5 still
// gives '5'; letter codes are upper case, so A without Shift is 65 + 32, 'a'.
int charForKey(int key, bool shift)
{
    if (key >= vk::Digit0 && key <= vk::Digit9) {
        if (shift && key == vk::Digit3)
            return '#';
        if (shift && key == vk::Digit8)
            return '*';
        return '0' + (key - vk::Digit0);
    }
    if (key >= vk::A && key <= 'Z')
        return shift ? key : key + ('a' - 'A');
    switch (key) {
    case vk::Space:
        return ' ';
    case vk::Return:
        return '\r';
    case vk::Back:
        return '\b';
    case vk::Escape:
        return 0x1B;
    default:
        return 0;
    }
}
} // namespace

bool EventLoop::translate(const Message& m)
{
    if (m.id != msg::KeyDown && m.id != msg::SysKeyDown)
        return false;
    if (KeyState::isDownAtMessage(vk::Control))
        return false;
    int ch = charForKey(static_cast<int>(m.wParam), KeyState::isDownAtMessage(vk::Shift));
    if (ch == 0)
        return false;
    // The Char goes to the back of the queue, behind messages already waiting, and is lost with a
    // false answer when the queue is full.
    return post(m.window, msg::Char, static_cast<WParam>(ch), m.lParam);
}

TimerId EventLoop::setTimer(WindowId window, TimerId id, std::uint32_t ms, TimerProc proc)
{
    if (!isWindow(window))
        return 0;
    // The floor turns 0 into 1; with an interval of 0 a timer would be due again on the tick it
    // was queued, and runPending would deliver it until the budget ran out.
    const std::uint32_t interval = std::max(ms, kMinTimerMs);
    const std::uint32_t due = Clock::current().tickMs() + interval;
    for (auto& t : m_timers) {
        if (t.window == window && t.id == id) {
            t.interval = interval;
            t.due = due;
            t.proc = proc;
            return id;
        }
    }
    m_timers.push_back(Timer{window, id, interval, due, proc, false});
    wakeUp();
    return id;
}

bool EventLoop::killTimer(WindowId window, TimerId id)
{
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == m_timers.end())
        return false;
    // Removes the delivery still waiting in the queue, so the timer procedure is not called after
    // the kill.
    if (it->queued) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_queue, [&](const Message& m) {
            return m.id == msg::Timer && m.window == window && m.wParam == id;
        });
    }
    m_timers.erase(it);
    return true;
}

bool EventLoop::hasTimer(WindowId window, TimerId id) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.window == window && t.id == id; });
}

std::optional<std::uint32_t> EventLoop::msUntilNextTimer() const
{
    const std::uint32_t now = Clock::current().tickMs();
    std::optional<std::uint32_t> best;
    for (const auto& t : m_timers) {
        if (t.queued)
            continue;
        // The signed difference copes with tick wrap and overdue timers: due 100 at now 130 gives
        // -30, reported as 0.
        std::int32_t left = static_cast<std::int32_t>(t.due - now);
        std::uint32_t ms = left > 0 ? static_cast<std::uint32_t>(left) : 0;
        if (!best || ms < *best)
            best = ms;
    }
    return best;
}

void EventLoop::invalidate(WindowId window)
{
    if (isWindow(window)) {
        // A set, so repeated invalidations before the next Paint merge into one.
        m_invalid.insert(window);
        wakeUp();
    }
}

void EventLoop::validate(WindowId window)
{
    m_invalid.erase(window);
}

void EventLoop::setWaiter(Waiter* waiter)
{
    m_waiter.store(waiter);
}

std::size_t EventLoop::runPending(std::size_t budget)
{
    std::size_t n = 0;
    Message m;
    while (n < budget) {
        if (!peekMessage(m, false) || m.id == msg::Quit)
            break;
        // Fills m afresh, so what is dispatched is what was removed, even if a post from another
        // thread has meanwhile come ahead of the Paint seen first.
        peekMessage(m, true);
        dispatch(m);
        ++n;
    }
    return n;
}

std::size_t EventLoop::queuedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

// m_nextWindow keeps counting, so an id from before the reset does not name the next window
// created. The waiter is dropped as well, so construct a HeadlessPump after the reset.
void EventLoop::reset()
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.clear();
        m_windows.clear();
        m_postSerial.store(0);
    }
    m_timers.clear();
    m_invalid.clear();
    m_quit.store(false);
    m_quitCode.store(0);
    m_waiter.store(nullptr);
    m_expectedBy.store(0);
    m_expectedAfter.store(0);
}

} // namespace plat
