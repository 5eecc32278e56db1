#pragma once

#include "platform/core/Deadline.h"
#include "platform/net/HttpOptions.h"
#include "platform/net/HttpResult.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class HttpClient;
}

// The transport's state.
enum class NetworkStatus : int {
    Idle = 0,        // ready; set when the connection opened and when the body was taken
    Opening = 1,     // a request is being opened
    Sent = 2,        // handed to the worker; waiting for the answer
    Querying = 3,    // the answer's headers arrived
    Reading = 4,     // reading the answer's body
    Complete = 5,    // the whole answer is held; event 1044 posted
    Failed = 6,      // the exchange failed or was cancelled
    Constructed = 7, // made, but no connection could be set up
};

// One HTTP or HTTPS exchange at a time with the configured host. The worker
// of its HTTP client reads the answer and posts event 1044 (answer ready),
// 1075 (the exchange failed: connect, time-out, TLS, status not 2xx, missing,
// zero or wrong Content-Length, oversize) or, in measuring mode, 1052 with
// the bit rate; the UI thread then takes the body.
//
// Threads: post, get, getLastRequestBuffer, resetAfterFailure and shutdown
// belong to the UI thread; the status is an atomic that the worker moves
// while an exchange runs, and the body is handed over under bodyLock once the
// status says Complete.
class Network {
public:
    static constexpr std::string_view kServicePath = "/?action=kivotalk&pad=0";
    static constexpr std::uint16_t kSecurePort = 33443;
    // The one device whose requests name its user-agent profile.
    static constexpr std::string_view kProfileDevice = "VOGU100";
    static const char* const deviceProfileUrl;

    // After a POST leaves, the UI thread watches its queue this long for the
    // answer before it sleeps: about what a service on a fast line takes.
    static constexpr std::chrono::microseconds kQuickAnswer{300};

    // Measuring mode: the download is cut after this long or this many bytes.
    static constexpr long kMeasureMs = 5000;
    static constexpr std::size_t kMeasureBytes = 102400;

    // Results of post and get.
    enum FetchResult : int {
        Started = 0,
        Busy = 1,         // not idle
        NotConnected = 2, // no connection was set up, or it was shut down
        Refused = 3,      // the request could not be started (the transport stays idle)
    };

    struct HostPort {
        std::string host;
        std::uint16_t port = 0;
    };
    // Splits at the last ':'; the port is the decimal number after it (digits
    // up to the first other character, modulo 65536). Without ':' the whole
    // text is the host and the port is 0 (the scheme's default port).
    static HostPort parseHostAndPort(std::string_view text);

    // Connects at once (status 0) unless the host is not a valid host name
    // or address, or no HTTP client can be made (status 7 for ever). The user
    // agent is the device name; HTTPS exactly when the port is 33443.
    explicit Network(std::string hostAndPort);
    Network(std::string hostAndPort, plat::HttpOptions options);
    // Cancels a running exchange and joins the worker before anything goes.
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    NetworkStatus getStatus() const { return status.load(); }
    // Only when Complete: the answer's body (its c_str() is NUL-terminated),
    // and the transport becomes Idle. Otherwise none, and nothing changes.
    std::optional<std::string> getLastRequestBuffer();
    // A POST of `text` (copied) with the device headers. Busy unless idle.
    int post(const std::string& path, std::string_view text);
    // A GET without headers; in measuring mode the state is first forced to idle.
    int get(const std::string& path);
    // After a failed exchange: back to Idle so that the next request may
    // start. False in any other state.
    bool resetAfterFailure();
    // Cancels a running exchange (status Failed, no event), joins the worker;
    // later requests answer NotConnected.
    void shutdown();
    // Blocks until no exchange is under way (status not opening, sent,
    // querying or reading) or the deadline passes; true when none is.
    bool waitForExchangeEnd(const plat::Deadline& deadline);

    const std::string& getHostPort() const { return hostPort; }
    const std::string& getHost() const { return host; }
    std::uint16_t getPort() const { return port; }
    bool isConnected() const { return connected; }
    bool isSecure() const { return secure; }
    // How the last finished exchange ended (Ok before any).
    plat::HttpOutcome getLastOutcome() const { return lastOutcome.load(); }
    std::size_t getContentLength() const { return contentLength.load(); }
    std::size_t getReceived() const { return received.load(); }

    // The header lines of a POST for a device: the content type, and for
    // kProfileDevice its profile document.
    static std::vector<std::string> deviceHeaderLines(std::string_view deviceName);
    // The same as one text, each line ended by CR LF, for the current device.
    static std::string getDeviceHTTPHeader();

    static void setBitRateCheck(bool on) { bitRateCheck.store(on); }
    static bool isBitRateCheck() { return bitRateCheck.load(); }

private:
    bool openConnection(const std::string& hostName, std::uint16_t portNumber, plat::HttpOptions options);
    int fetch(const char* method, const std::string& path, std::string_view text);
    // On the worker.
    void finished(plat::HttpResult result);
    void settle(plat::HttpResult result);
    bool isExchangeRunning() const;
    bool measureChunk(std::size_t receivedSoFar);
    void closeConnection();

    std::string hostPort;
    std::string host;
    std::uint16_t port = 0;
    bool connected = false; // UI thread
    bool secure = false;
    std::atomic<NetworkStatus> status{NetworkStatus::Constructed};
    std::atomic<plat::HttpOutcome> lastOutcome{plat::HttpOutcome::Ok};
    std::atomic<std::size_t> contentLength{0};
    std::atomic<std::size_t> received{0};
    std::atomic<int> measuredRate{-1}; // bits per second of a measuring download; -1: none

    std::mutex bodyLock; // guards body
    std::optional<std::string> body;

    // Taken and released by the worker before it notifies `exchangeEnded`,
    // once an exchange settled, so that a waiter cannot miss the notice.
    std::mutex endLock;
    std::condition_variable exchangeEnded;

    // Shared by every transport, as the measuring mode is.
    static std::atomic<bool> bitRateCheck;
    static std::atomic<long> bitRateStart; // Utils::getTime of the first measured chunk; -1: none

    // Last: its worker is joined before the fields above go.
    std::unique_ptr<plat::HttpClient> client;
};
