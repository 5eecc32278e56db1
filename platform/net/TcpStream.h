#pragma once

#include "platform/net/TcpDeadline.h"
#include "platform/net/TcpStatus.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A blocking TCP connection. Every connect, read and write is bounded by
// the deadline it is given (its per-call time-out and its end); errors are
// returned, and writing to a closed peer raises no signal. One thread uses a
// stream at a time; it owns the socket and closes it when destroyed.
class TcpStream {
public:
    TcpStream() = default;
    ~TcpStream();
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;
    TcpStream(TcpStream&& other) noexcept;
    TcpStream& operator=(TcpStream&& other) noexcept;

    // Connects to the first of the host's addresses that accepts (an open
    // stream is closed first). The host name look-up is bounded by the
    // system resolver's own time-outs only.
    TcpStatus connect(const std::string& host, int port, const TcpDeadline& deadline);
    // Connects to the address `other` is connected to, at another port.
    TcpStatus connectToPeerOf(const TcpStream& other, int port, const TcpDeadline& deadline);

    bool isOpen() const { return m_fd >= 0; }
    // The peer is an IPv6 address.
    bool peerIsV6() const;

    // Sends all of `data`.
    TcpStatus write(std::string_view data, const TcpDeadline& deadline);
    // Appends what arrives in one read, at most `maxBytes` (at least one
    // byte when Ok and maxBytes is not 0); Closed when the peer ended the stream.
    TcpStatus read(std::string& out, std::size_t maxBytes, const TcpDeadline& deadline);
    void close();

private:
    // Opens a socket to the address in `address` and connects it.
    TcpStatus connectTo(const void* address, unsigned length, const TcpDeadline& deadline);
    // Sets the socket's time-outs for its next call.
    TcpStatus arm(const TcpDeadline& deadline) const;

    int m_fd = -1;
    std::vector<unsigned char> m_peer; // the peer's socket address, as connected
};

} // namespace plat
