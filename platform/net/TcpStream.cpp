/*
 * Holds one socket descriptor together with the raw address it connected to. connect() resolves a
 * host name, while connectToPeerOf() reuses the address stored by another stream; both end in
 * connectTo(), which opens the socket and records the peer. arm() runs before each connect, send
 * and receive, so the socket's time-outs shrink with the time left. A descriptor of -1 means
 * closed, and close() resets both fields.
 */
#include "platform/net/TcpStream.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace plat {

namespace {

bool timedOut(int error)
{
    // An expired socket time-out shows up as EAGAIN or EWOULDBLOCK on send and receive, and as
    // EINPROGRESS on connect.
    return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS || error == ETIMEDOUT;
}

} // namespace

TcpStream::~TcpStream()
{
    close();
}

TcpStream::TcpStream(TcpStream&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_peer(std::move(other.m_peer))
{
}

TcpStream& TcpStream::operator=(TcpStream&& other) noexcept
{
    // Swapping hands this stream's old connection to `other`, which closes it when it is closed or
    // destroyed.
    std::swap(m_fd, other.m_fd);
    std::swap(m_peer, other.m_peer);
    return *this;
}

void TcpStream::close()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    m_peer.clear();
}

TcpStatus TcpStream::arm(const TcpDeadline& deadline) const
{
    const std::optional<int> ms = deadline.nextCallMs();
    if (!ms)
        return TcpStatus::TimedOut;
    // 2500 ms becomes 2 s and 500000 us.
    timeval tv{*ms / 1000, (*ms % 1000) * 1000};
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0 ||
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) != 0) // also bounds connect
        return TcpStatus::Failed;
    return TcpStatus::Ok;
}

TcpStatus TcpStream::connectTo(const void* address, unsigned length, const TcpDeadline& deadline)
{
    close();
    const auto* a = static_cast<const sockaddr*>(address);
    m_fd = ::socket(a->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return TcpStatus::Failed;
    if (const TcpStatus armed = arm(deadline); armed != TcpStatus::Ok) {
        close();
        return armed;
    }
    if (::connect(m_fd, a, static_cast<socklen_t>(length)) != 0) {
        // Saved before close(), which may overwrite errno.
        const int error = errno;
        close();
        return timedOut(error) ? TcpStatus::TimedOut : TcpStatus::ConnectFailed;
    }
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
        close();
        return TcpStatus::Failed;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(&peer);
    // Kept as raw bytes so that connectToPeerOf() can reach the same host without another name
    // look-up.
    m_peer.assign(bytes, bytes + peerLength);
    return TcpStatus::Ok;
}

TcpStatus TcpStream::connect(const std::string& host, int port, const TcpDeadline& deadline)
{
    close();
    if (port <= 0 || port > 65535)
        return TcpStatus::BadAddress;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found)
        return TcpStatus::BadAddress;
    TcpStatus status = TcpStatus::ConnectFailed;
    // Stops at the first address that accepts. If none does, the caller gets the status of the
    // last one tried; all tries share the one deadline.
    for (addrinfo* a = found; a && status != TcpStatus::Ok; a = a->ai_next)
        status = connectTo(a->ai_addr, a->ai_addrlen, deadline);
    ::freeaddrinfo(found);
    return status;
}

TcpStatus TcpStream::connectToPeerOf(const TcpStream& other, int port, const TcpDeadline& deadline)
{
    if (other.m_peer.empty())
        return TcpStatus::Closed;
    if (port <= 0 || port > 65535)
        return TcpStatus::BadAddress;
    sockaddr_storage address{};
    // The copy is taken before connectTo() closes this stream and clears its stored peer, so
    // `other` may be this very stream.
    std::memcpy(&address, other.m_peer.data(), other.m_peer.size());
    // The port sits in the socket address in network byte order, in a field that depends on the
    // address family.
    const auto portBytes = htons(static_cast<std::uint16_t>(port));
    if (address.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&address)->sin6_port = portBytes;
    else
        reinterpret_cast<sockaddr_in*>(&address)->sin_port = portBytes;
    return connectTo(&address, static_cast<unsigned>(other.m_peer.size()), deadline);
}

bool TcpStream::peerIsV6() const
{
    if (m_peer.size() < sizeof(sa_family_t))
        return false;
    sockaddr_storage address{};
    std::memcpy(&address, m_peer.data(), m_peer.size());
    return address.ss_family == AF_INET6;
}

// send() may take only part of the data, so the loop drops what was taken and arms again for the
// rest. On a result other than Ok, a first part may already have been sent.
TcpStatus TcpStream::write(std::string_view data, const TcpDeadline& deadline)
{
    if (m_fd < 0)
        return TcpStatus::Closed;
    while (!data.empty()) {
        if (const TcpStatus armed = arm(deadline); armed != TcpStatus::Ok)
            return armed;
        const ssize_t n = ::send(m_fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0) {
            const int error = errno;
            if (timedOut(error))
                return TcpStatus::TimedOut;
            return error == EPIPE || error == ECONNRESET ? TcpStatus::Closed : TcpStatus::Failed;
        }
        if (n == 0)
            return TcpStatus::Failed;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return TcpStatus::Ok;
}

TcpStatus TcpStream::read(std::string& out, std::size_t maxBytes, const TcpDeadline& deadline)
{
    if (m_fd < 0)
        return TcpStatus::Closed;
    if (maxBytes == 0)
        return TcpStatus::Ok;
    if (const TcpStatus armed = arm(deadline); armed != TcpStatus::Ok)
        return armed;
    const std::size_t before = out.size();
    // Room for the largest read is added first and cut back afterwards: with 10 bytes held,
    // maxBytes 100 and 30 received, the size goes from 10 to 110 to 40. On an error or at the end
    // of the stream it returns to 10.
    out.resize(before + maxBytes);
    const ssize_t n = ::recv(m_fd, out.data() + before, maxBytes, 0);
    const int error = errno;
    out.resize(before + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n < 0)
        return timedOut(error) ? TcpStatus::TimedOut : TcpStatus::Failed; // a reset is no orderly end
    // Zero bytes can only mean the peer's orderly end here, because a maxBytes of 0 returned
    // earlier.
    return n == 0 ? TcpStatus::Closed : TcpStatus::Ok;
}

} // namespace plat
