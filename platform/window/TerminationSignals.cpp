/*
 * Blocks the termination signals and reads them from a signalfd, so the callback runs as ordinary
 * thread code, free of the limits of a signal handler. The constructor prepares the mask and
 * descriptors, start() launches run(), and the destructor wakes it through an eventfd and joins it
 * before closing both.
 */
#include "platform/window/TerminationSignals.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace plat {

namespace {
sigset_t terminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}
} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal)
    : m_onSignal(std::move(onSignal))
{
    // Blocking comes before the descriptor: an unblocked signal would take its default action
    // instead of waiting to be read.
    const sigset_t set = terminationSet();
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        return;
    m_signalFd = ::signalfd(-1, &set, SFD_CLOEXEC);
    m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_signalFd < 0 || m_stopFd < 0) {
        if (m_signalFd >= 0)
            ::close(m_signalFd);
        if (m_stopFd >= 0)
            ::close(m_stopFd);
        // Both at -1 makes active() false, so start() does nothing, and unblocking lets the
        // signals end the process as usual.
        m_signalFd = m_stopFd = -1;
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return;
    }
}

void TerminationSignals::start()
{
    if (active() && !m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

TerminationSignals::~TerminationSignals()
{
    if (m_thread.joinable()) {
        // An eventfd takes its value as 8 bytes.
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_signalFd >= 0)
        ::close(m_signalFd);
    if (m_stopFd >= 0)
        ::close(m_stopFd);
    // The signals stay blocked: one arriving now would otherwise kill the
    // process in the middle of its orderly end.
}

void TerminationSignals::run()
{
    for (;;) {
        pollfd fds[2] = {{m_signalFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Stop wins over a signal that is ready at the same time.
        if (fds[1].revents != 0)
            return;
        signalfd_siginfo info;
        if (::read(m_signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info) && m_onSignal)
            m_onSignal(static_cast<int>(info.ssi_signo));
    }
}

} // namespace plat
