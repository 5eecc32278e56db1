#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

enum class HttpOutcome {
    Ok,             // a 2xx answer whose body matched its Content-Length
    InvalidRequest, // the request was not sent: bad method, path or header
    ConnectFailed,  // no connection to the host (resolve, refuse, unreachable)
    TimedOut,       // connect, stall or whole-exchange time limit
    TlsFailed,      // handshake or certificate verification
    BadStatus,      // the status was not 2xx (redirects included)
    NoLength,       // no Content-Length (for instance a chunked answer)
    ZeroLength,     // Content-Length 0
    WrongLength,    // fewer or more bytes than the Content-Length said
    TooLarge,       // the body was above the transport's limit
    ConnectionLost, // the host closed or reset the connection mid-exchange
    Stopped,        // the request's chunk observer ended it
    Cancelled,      // cancel() or shut-down
    Failed,         // any other failure of the HTTP library
};

std::string_view httpOutcomeName(HttpOutcome outcome);

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::Failed;
    long status = 0;              // HTTP status of the final answer; 0 when none arrived
    std::int64_t contentLength = -1; // -1: not stated
    std::size_t received = 0;     // body bytes received
    std::string body;             // the whole body when outcome is Ok
    std::string detail;           // the HTTP library's message, for logs

    bool ok() const { return outcome == HttpOutcome::Ok; }
};

} // namespace plat
