/*
 * Uses a file lock to decide which process is first in a folder, and a Unix socket to carry a
 * later copy's request to it. acquire() must come before the rest: listen() works only in the
 * first role, and a second copy calls activateFirst() instead. The listener thread sits in
 * serve(), waiting on the socket and on a pipe, and handles one client at a time in answer().
 * close() writes to the pipe and joins the thread before it closes the descriptors that thread
 * polls.
 */
#include "platform/window/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace plat {

namespace {
constexpr const char kRequest[] = "activate\n";
constexpr const char kReply[] = "ok\n";
constexpr int kClientReadMs = 1000;

// Makes the folder and missing parents, each new one owner-only.
bool makeFolder(const std::filesystem::path& folder)
{
    if (folder.empty())
        return false;
    std::filesystem::path built;
    // For /a/b this tries /, /a and /a/b in turn. EEXIST is normal for the parents, but a plain
    // file gives it too, so the directory check at the end decides.
    for (const auto& part : folder) {
        built /= part;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec);
}

bool socketAddress(const std::filesystem::path& path, sockaddr_un& addr)
{
    const std::string text = path.string();
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The closing zero must fit as well: with Linux's 108-byte sun_path the longest path is 107
    // bytes.
    if (text.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// Reads until a line feed, `limit` bytes or the time-out; answers what came.
std::string readLine(int fd, std::size_t limit, int timeoutMs)
{
    std::string got;
    // One deadline for the whole line, so that bytes trickling in cannot restart the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < limit && (got.empty() || got.back() != '\n')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buf[64];
        const ssize_t n = ::recv(fd, buf, std::min(sizeof buf, limit - got.size()), 0);
        if (n <= 0)
            break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}
} // namespace

SingleInstance::SingleInstance(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
}

SingleInstance::~SingleInstance() { close(); }

void SingleInstance::close()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        [[maybe_unused]] ssize_t n = ::write(m_stopPipe[1], &stop, 1);
        m_thread.join();
    }
    // Each descriptor becomes -1, so the destructor can run this again after an explicit close().
    for (int* fd : {&m_stopPipe[0], &m_stopPipe[1], &m_listenFd, &m_lockFd}) {
        // The lock file stays; closing it releases the lock.
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    // Only a copy that set up the listener removes the socket file; a second copy must leave the
    // first one's in place.
    if (m_bound)
        ::unlink(socketPath().c_str());
    m_bound = false;
}

SingleInstance::Role SingleInstance::acquire()
{
    // A lock already held is kept: opening the file again and locking that descriptor would
    // conflict with our own lock.
    if (m_lockFd >= 0)
        return m_role;
    if (!makeFolder(m_folder))
        return m_role = Role::Failed;
    const auto lockPath = m_folder / kLockName;
    m_lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
        return m_role = Role::Failed;
    // The kernel drops the lock when its holder dies, so a lock file left on disk does not stop
    // the next start.
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0)
        return m_role = Role::First;
    // Saved before close(), which may overwrite errno.
    const int error = errno;
    ::close(m_lockFd);
    m_lockFd = -1;
    // EWOULDBLOCK means another holder has the lock; any other error says nothing about a first
    // copy.
    return m_role = (error == EWOULDBLOCK ? Role::Second : Role::Failed);
}

bool SingleInstance::listen(std::function<void()> onActivate)
{
    if (m_role != Role::First || m_listenFd >= 0)
        return false;
    sockaddr_un addr;
    if (!socketAddress(socketPath(), addr)) {
        std::fprintf(stderr, "DravikTV: application folder path too long for the instance socket\n");
        return false;
    }
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    // The lock is ours, so a socket file left here belongs to a copy that died.
    ::unlink(addr.sun_path);
    const int bound = ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    if (bound == 0)
        ::chmod(addr.sun_path, 0600); // the folder is private already; this is the second fence
    if (bound != 0 || ::listen(m_listenFd, 4) != 0 || ::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        if (bound == 0)
            ::unlink(addr.sun_path);
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_bound = true;
    // Stored before the thread starts, because answer() reads it there without a lock.
    m_onActivate = std::move(onActivate);
    m_thread = std::thread([this] { serve(); });
    return true;
}

void SingleInstance::serve()
{
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The stop byte is never read, and it is looked at before a waiting client, so closing
        // does not depend on the queue being empty.
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                answer(client);
                ::close(client);
            }
        }
    }
}

void SingleInstance::answer(int client)
{
    // The kernel supplies the peer's user id, not the client. A peer of another user is dropped
    // without a reply.
    ucred peer{};
    socklen_t len = sizeof peer;
    if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != ::getuid())
        return;
    // sizeof counts the closing zero, hence the -1: the limit is the 9 bytes of the request.
    if (readLine(client, sizeof kRequest - 1, kClientReadMs) != kRequest)
        return;
    // The reply follows the callback, so "ok" means it has returned; a slow callback uses up the
    // time the other copy waits for its answer.
    if (m_onActivate)
        m_onActivate();
    ::send(client, kReply, sizeof kReply - 1, MSG_NOSIGNAL);
}

bool SingleInstance::activateFirst(std::chrono::milliseconds budget)
{
    sockaddr_un addr;
    if (!socketAddress(socketPath(), addr))
        return false;
    // The budget covers only the tries to connect, about 50 ms apart; the wait of up to 2000 ms
    // for the reply comes on top.
    const auto deadline = std::chrono::steady_clock::now() + budget;
    for (;;) {
        // A new socket for each try, since one whose connect failed cannot portably be used again.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            bool ok = ::send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kRequest - 1)
                && readLine(fd, sizeof kReply - 1, 2000) == kReply;
            ::close(fd);
            // Once connected the outcome is final: a missing or different reply is not retried.
            return ok;
        }
        const int error = errno;
        ::close(fd);
        // The first copy holds the lock but may not listen yet.
        if ((error != ENOENT && error != ECONNREFUSED) || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace plat
