#pragma once

#include <functional>
#include <thread>

namespace plat {

// Turns SIGTERM, SIGINT and SIGHUP into a call of `onSignal` (with the signal
// number) on a thread of its own, so that the process can close its window
// and end through its loop. Make it before any other thread starts: threads
// inherit the blocked signals. The signals are blocked when it is made; its
// thread starts at start(), and a signal that came before waits for it.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void(int)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool active() const { return m_signalFd >= 0; }
    // Starts the thread that calls `onSignal`; once, later calls do nothing.
    // Until then the process can stay single-threaded, which spares the
    // window system's start-up a lock around every character it reads.
    void start();

private:
    void run();

    std::function<void(int)> m_onSignal;
    int m_signalFd = -1;
    int m_stopFd = -1;
    std::thread m_thread;
};

} // namespace plat
