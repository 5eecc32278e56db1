#pragma once

namespace testservice {

// How the service spoils one HTTP answer.
enum class Misbehaviour {
    None,
    ShortBody,   // Content-Length of the whole answer, one byte less sent, then the connection closes
    NoLength,    // the answer in chunked form, without Content-Length
    ZeroLength,  // 200 with Content-Length 0 and no body
    ServerError, // status 500 with a well-formed answer as its body
    Stall,       // nothing is sent until release() or stop(); then the connection is reset
    Reset,       // the connection is reset without any answer
    Close,       // the connection is closed (FIN) without any answer
    RawAnswer,   // the script's rawBody goes out as the whole HTTP answer, status line included; then the connection closes
};

} // namespace testservice
