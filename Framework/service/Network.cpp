/*
 * Drives one HTTP exchange at a time as a state machine over the platform's HTTP client. A request
 * is accepted in Idle, fetch resets the leftovers of the previous exchange and hands the new one
 * over, and the client's callbacks move the status on until settle makes it Complete or Failed.
 * Taking the body leads back to Idle; after a failure resetAfterFailure does, or a measuring get,
 * which forces it. The measuring flag and its start time are static, so one measurement at a time
 * is shared by every transport.
 */
#include "Framework/service/Network.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "platform/core/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpEndpoint.h"

#include <algorithm>
#include <cctype>

#ifndef DRAVIK_DEVICE_PROFILE_URL
#define DRAVIK_DEVICE_PROFILE_URL "http://profiles.draviktv.example/VOGU100.xml"
#endif

const char* const Network::deviceProfileUrl = DRAVIK_DEVICE_PROFILE_URL;

std::atomic<bool> Network::bitRateCheck{false};
std::atomic<long> Network::bitRateStart{-1};

// White space and one sign are skipped before the digits. "h:33443" gives 33443, "h: 70000" gives
// 4464 and "h:-1" gives 65535; a text without digits after the colon gives 0.
Network::HostPort Network::parseHostAndPort(std::string_view text)
{
    HostPort out;
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        out.host = text;
        return out;
    }
    out.host = text.substr(0, colon);
    std::string_view number = text.substr(colon + 1);
    while (!number.empty() && std::isspace(static_cast<unsigned char>(number.front())))
        number.remove_prefix(1);
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    std::uint32_t value = 0;
    for (char c : number) {
        if (c < '0' || c > '9')
            break;
        // Reducing at each digit gives the same result as reducing once at the end, and keeps the
        // value below 65536, so the multiplication cannot overflow 32 bits however long the number
        // is.
        value = (value * 10 + static_cast<std::uint32_t>(c - '0')) % 65536;
    }
    // The outer modulo matters for "-0": 65536 - 0 must become 0 again.
    if (negative)
        value = (65536 - value) % 65536;
    out.port = static_cast<std::uint16_t>(value);
    return out;
}

Network::Network(std::string hostAndPort)
    : Network(std::move(hostAndPort), plat::HttpOptions::fromEnvironment())
{
}

Network::Network(std::string hostAndPort, plat::HttpOptions options)
    : hostPort(std::move(hostAndPort))
{
    HostPort parsed = parseHostAndPort(hostPort);
    host = std::move(parsed.host);
    port = parsed.port;
    // Must be set before openConnection, which reads it for the endpoint.
    secure = port == kSecurePort;
    openConnection(host, port, std::move(options));
}

Network::~Network()
{
    closeConnection();
}

bool Network::openConnection(const std::string& hostName, std::uint16_t portNumber, plat::HttpOptions options)
{
    if (client) {
        connected = true;
        return true;
    }
    // A false return from here on leaves the status at Constructed and connected unset.
    if (!plat::HttpEndpoint::isValidHost(hostName))
        return false;
    // Replaces whatever user agent the caller's options carried.
    options.userAgent = Utils::getDeviceName();
    auto made = std::make_unique<plat::HttpClient>(plat::HttpEndpoint{hostName, portNumber, secure}, std::move(options));
    if (!made->isValid())
        return false;
    client = std::move(made);
    status.store(NetworkStatus::Idle);
    connected = true;
    return true;
}

std::vector<std::string> Network::deviceHeaderLines(std::string_view deviceName)
{
    std::vector<std::string> lines{"Content-Type: application/xml"};
    if (deviceName == kProfileDevice)
        lines.push_back(std::string("x-wap-profile: ") + deviceProfileUrl);
    return lines;
}

std::string Network::getDeviceHTTPHeader()
{
    std::string text;
    for (const std::string& line : deviceHeaderLines(Utils::getDeviceName()))
        text += line + "\r\n";
    return text;
}

std::optional<std::string> Network::getLastRequestBuffer()
{
    NetworkStatus expected = NetworkStatus::Complete;
    // Checks and leaves Complete in one step, so a second call finds Idle and gets none.
    if (!status.compare_exchange_strong(expected, NetworkStatus::Idle))
        return std::nullopt;
    std::lock_guard guard(bodyLock);
    std::string out = body ? std::move(*body) : std::string();
    body.reset();
    return out;
}

int Network::post(const std::string& path, std::string_view text)
{
    if (status.load() != NetworkStatus::Idle)
        return Busy;
    return fetch("POST", path, text);
}

int Network::get(const std::string& path)
{
    if (bitRateCheck.load()) {
        // A measuring download may start over whatever this transport was doing.
        if (client && client->isBusy())
            return Busy;
        // Also leaves Complete or Failed behind; an answer nobody took is dropped when fetch
        // resets the body.
        status.store(NetworkStatus::Idle);
    }
    if (status.load() != NetworkStatus::Idle)
        return Busy;
    return fetch("GET", path, {});
}

// The worker sets Failed from inside the client's callback, so the client can still count as busy
// then. In that case this answers false and the caller has to ask again.
bool Network::resetAfterFailure()
{
    NetworkStatus expected = NetworkStatus::Failed;
    if (!client || client->isBusy())
        return false;
    return status.compare_exchange_strong(expected, NetworkStatus::Idle);
}

void Network::shutdown()
{
    closeConnection();
}

int Network::fetch(const char* method, const std::string& path, std::string_view text)
{
    // Both are checked because closeConnection keeps the client object and only clears the flag.
    if (!connected || !client)
        return NotConnected;
    status.store(NetworkStatus::Opening);

    plat::HttpRequest request;
    request.method = method;
    request.path = path;
    const bool isPost = request.method == "POST";
    if (isPost) {
        request.headers = deviceHeaderLines(Utils::getDeviceName());
        request.body = std::string(text);
    }
    request.onHeaders = [this] { status.store(NetworkStatus::Querying); };
    // Fixed for the whole exchange: the chunk callback captures this copy, so a later change of
    // the shared flag does not turn a normal download into a measured one.
    const bool measuring = !isPost && bitRateCheck.load();
    if (measuring) {
        request.requireLength = false;
        // Clears an earlier rate, so that settle cannot report it for this download.
        measuredRate.store(-1);
    }
    request.onChunk = [this, measuring](std::string_view, std::size_t receivedSoFar) {
        status.store(NetworkStatus::Reading);
        received.store(receivedSoFar);
        return measuring ? measureChunk(receivedSoFar) : true;
    };
    // Counters and body are reset before the start, because the worker may write them as soon as
    // the client has the request.
    contentLength.store(0);
    received.store(0);
    {
        std::lock_guard guard(bodyLock);
        body.reset();
    }
    // Sent before the hand-over, so that an answer arriving at once finds it.
    status.store(NetworkStatus::Sent);
    if (!client->start(std::move(request), [this](plat::HttpResult result) { finished(std::move(result)); })) {
        status.store(NetworkStatus::Idle);
        return Refused;
    }
    if (isPost)
        plat::EventLoop::instance().expectPost(kQuickAnswer);
    return Started;
}

// The clock starts at the first chunk, not at the request, and the limits are checked only when a
// chunk arrives. Returning false ends the download. With 102400 bytes after 800 ms the rate is
// 102400 * 8000 / 800 = 1024000 bits per second; the 8000 is 8 bits times 1000 ms.
bool Network::measureChunk(std::size_t receivedSoFar)
{
    const long now = Utils::getTime();
    long start = bitRateStart.load();
    if (start < 0) {
        bitRateStart.store(now);
        start = now;
    }
    const long elapsed = now - start;
    if (elapsed <= kMeasureMs && receivedSoFar < kMeasureBytes)
        return true;
    // At least 1 ms, so that a burst read at once still gives a finite rate.
    const double ms = static_cast<double>(std::max(elapsed, 1L));
    const double rate = static_cast<double>(receivedSoFar) * 8000.0 / ms;
    // The cap comes before the cast, since converting a double beyond the int range is undefined:
    // 300000 bytes in 1 ms would be 2.4 billion.
    measuredRate.store(static_cast<int>(std::min(rate, 2147483647.0)));
    bitRateCheck.store(false);
    bitRateStart.store(-1);
    return false;
}

void Network::finished(plat::HttpResult result)
{
    // Settled first, so that a woken waiter already sees the final status.
    settle(std::move(result));
    { std::lock_guard guard(endLock); }
    exchangeEnded.notify_all();
}

bool Network::isExchangeRunning() const
{
    const NetworkStatus s = status.load();
    return s == NetworkStatus::Opening || s == NetworkStatus::Sent || s == NetworkStatus::Querying ||
           s == NetworkStatus::Reading;
}

bool Network::waitForExchangeEnd(const plat::Deadline& deadline)
{
    std::unique_lock guard(endLock);
    return deadline.wait(guard, exchangeEnded, [this] { return !isExchangeRunning(); });
}

void Network::settle(plat::HttpResult result)
{
    lastOutcome.store(result.outcome);
    received.store(result.received);
    contentLength.store(result.contentLength > 0 ? static_cast<std::size_t>(result.contentLength) : 0);
    switch (result.outcome) {
    case plat::HttpOutcome::Ok: {
        {
            // The body is stored before Complete is published, and Complete before the event is
            // posted, so whoever handles the event finds both.
            std::lock_guard guard(bodyLock);
            body = std::move(result.body);
        }
        status.store(NetworkStatus::Complete);
        Events::postEvent(KivoEvent::ServiceResponse);
        return;
    }
    case plat::HttpOutcome::Stopped: {
        status.store(NetworkStatus::Failed);
        // Takes the rate and clears it in one step. A stop without a rate posts nothing.
        const int rate = measuredRate.exchange(-1);
        if (rate >= 0)
            Events::postEvent(KivoEvent::BitRate, rate);
        return;
    }
    case plat::HttpOutcome::Cancelled:
        status.store(NetworkStatus::Failed);
        return;
    default:
        status.store(NetworkStatus::Failed);
        Events::postEvent(KivoEvent::NetworkError);
        return;
    }
}

void Network::closeConnection()
{
    if (client)
        client->shutdown();
    connected = false;
}
