#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// How a transport talks to its host. Times are milliseconds of real time.
//
// Trust: TLS peers are checked against the system's certificate store. A
// further CA (a test service's) is trusted only when named here or by
// $DRAVIKTV_CA_FILE; verification itself is never switched off.
struct HttpOptions {
    static constexpr const char* kCaFileVariable = "DRAVIKTV_CA_FILE";
    static constexpr const char* kConnectTimeoutVariable = "DRAVIKTV_HTTP_CONNECT_TIMEOUT_MS";
    static constexpr const char* kStallTimeoutVariable = "DRAVIKTV_HTTP_STALL_TIMEOUT_MS";
    static constexpr const char* kTotalTimeoutVariable = "DRAVIKTV_HTTP_TOTAL_TIMEOUT_MS";

    static constexpr std::size_t kDefaultMaxBody = 8 * 1024 * 1024;

    std::string userAgent;
    std::string caFile;                   // PEM file of an extra trusted CA; empty: system store only
    std::uint32_t connectTimeoutMs = 15000; // TCP and TLS handshake
    std::uint32_t stallTimeoutMs = 30000;   // no byte moved in either direction for this long
    std::uint32_t totalTimeoutMs = 120000;  // one whole exchange
    std::size_t maxBody = kDefaultMaxBody;  // bytes of an answer body
    std::string curlLibrary;              // file name of the libcurl to load; empty: the system's

    // The defaults with the environment's settings applied (read at every
    // call). A malformed or zero time in the environment is ignored.
    static HttpOptions fromEnvironment();
};

} // namespace plat
