#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// One exchange for HttpClient. The body is copied into the request, so the
// caller's text need not outlive the call that starts it.
struct HttpRequest {
    // Called for each piece of the answer body with the bytes received so
    // far; answering false stops the exchange (HttpOutcome::Stopped).
    using ChunkObserver = std::function<bool(std::string_view chunk, std::size_t received)>;
    // Called once the final answer's headers were accepted.
    using HeadersObserver = std::function<void()>;
    // Both run on the worker, or, for an answer already there while start()
    // sends the request, within start() on the caller's thread; never two at
    // the same time, and never after the completion.

    std::string method = "GET"; // "GET" or "POST"
    std::string path = "/";     // starts with '/'; no blanks or control characters
    std::vector<std::string> headers; // whole lines without CR/LF, such as "Content-Type: application/xml"
    std::string body;           // sent with a POST
    // The answer must state a Content-Length above 0 that its body matches.
    bool requireLength = true;
    HeadersObserver onHeaders;
    ChunkObserver onChunk;
};

} // namespace plat
