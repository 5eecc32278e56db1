#pragma once

namespace plat {

// How a call of a TcpStream ended.
enum class TcpStatus {
    Ok,
    BadAddress,    // the host name did not resolve, or the port is out of range
    ConnectFailed, // no address accepted (refused, unreachable)
    TimedOut,      // the call's time-out or the deadline's end came first
    Closed,        // the peer ended the stream, or the stream is not open
    Failed,        // any other error of the socket
};

} // namespace plat
