#include "Framework/updater/FtpClient.h"

#include "Framework/updater/FtpReplyParser.h"
#include "Framework/updater/FtpText.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <string_view>
#include <utility>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd(fd) {}
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    Socket(Socket&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Socket& operator=(Socket&& other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    int get() const { return fd; }
    explicit operator bool() const { return fd >= 0; }

private:
    int fd = -1;
};

// The end of one exchange. Every blocking call is bounded by the per-call
// time-out and by the time left, so a server that trickles, or never ends a
// reply, cannot hold the exchange past its end.
class Deadline {
public:
    Deadline(int perCallMs, int exchangeMs)
        : perCallMs(std::max(1, perCallMs)),
          end(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, exchangeMs)))
    {
    }
    // Sets the socket's time-outs for its next call; false when no time is left.
    bool arm(const Socket& s) const
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        // Never 0, which would mean no time-out at all.
        const int ms = static_cast<int>(std::max<long long>(1, std::min<long long>(perCallMs, left)));
        timeval tv{ms / 1000, (ms % 1000) * 1000};
        return ::setsockopt(s.get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0 &&
               ::setsockopt(s.get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) == 0; // also bounds connect
    }

private:
    int perCallMs;
    std::chrono::steady_clock::time_point end;
};

Socket connectTo(const sockaddr* address, socklen_t length, const Deadline& deadline)
{
    Socket s(::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s || !deadline.arm(s))
        return {};
    if (::connect(s.get(), address, length) != 0)
        return {};
    return s;
}

bool sendAll(const Socket& s, std::string_view data, const Deadline& deadline)
{
    while (!data.empty()) {
        if (!deadline.arm(s))
            return false;
        const ssize_t n = ::send(s.get(), data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The control connection: commands out, replies (the last line's code and text) in.
class FtpControl {
public:
    FtpControl(Socket s, const Deadline& deadline) : socket(std::move(s)), deadline(deadline) {}

    using Reply = FtpReplyParser::Reply;

    std::optional<Reply> read()
    {
        for (;;) {
            if (!pending.empty()) {
                std::size_t used = 0;
                const FtpReplyParser::State state = parser.feed(pending, used);
                pending.erase(0, used);
                if (state == FtpReplyParser::State::Done)
                    return parser.reply();
                if (state == FtpReplyParser::State::Bad)
                    return std::nullopt;
            }
            char chunk[1024];
            if (!deadline.arm(socket))
                return std::nullopt;
            const ssize_t n = ::recv(socket.get(), chunk, sizeof chunk, 0);
            if (n <= 0)
                return std::nullopt;
            pending.assign(chunk, static_cast<std::size_t>(n));
        }
    }

    std::optional<Reply> command(const std::string& text)
    {
        if (!sendAll(socket, text + "\r\n", deadline))
            return std::nullopt;
        return read();
    }

private:
    Socket socket;
    const Deadline& deadline;
    FtpReplyParser parser;
    std::string pending; // received, not yet parsed
};

bool isCode(const std::optional<FtpControl::Reply>& reply, int low, int high)
{
    return reply && reply->code >= low && reply->code <= high;
}

} // namespace

bool FtpClient::isValidHost(const std::string& host)
{
    if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.')
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
}

bool FtpClient::list(const Login& login, const std::string& directory, const std::string& suffix,
                     std::vector<FtpFileEntry>& out)
{
    out.clear();
    if (!isValidHost(login.host) || login.port <= 0 || login.port > 65535 || FtpText::hasControl(login.user) ||
        FtpText::hasControl(login.password) || FtpText::hasControl(directory))
        return false;
    const Deadline deadline(timeoutMs, exchangeMs);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(login.port);
    if (::getaddrinfo(login.host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        return false;
    Socket socket;
    for (addrinfo* a = found; a && !socket; a = a->ai_next)
        socket = connectTo(a->ai_addr, a->ai_addrlen, deadline);
    ::freeaddrinfo(found);
    if (!socket)
        return false;

    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(socket.get(), reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
        return false;

    FtpControl control(std::move(socket), deadline);
    if (!isCode(control.read(), 220, 220))
        return false;
    auto reply = control.command("USER " + login.user);
    if (isCode(reply, 331, 332))
        reply = control.command("PASS " + login.password);
    if (!isCode(reply, 200, 299))
        return false;
    if (!isCode(control.command("CWD " + directory), 200, 299))
        return false;
    if (!isCode(control.command("TYPE I"), 200, 299))
        return false;

    const bool v6 = peer.ss_family == AF_INET6;
    auto passive = control.command(v6 ? "EPSV" : "PASV");
    if (!isCode(passive, v6 ? 229 : 227, v6 ? 229 : 227))
        return false;
    const std::optional<int> dataPort = FtpText::passivePort(passive->code, passive->text);
    if (!dataPort)
        return false;
    sockaddr_storage dataAddress = peer;
    if (v6)
        reinterpret_cast<sockaddr_in6*>(&dataAddress)->sin6_port = htons(static_cast<std::uint16_t>(*dataPort));
    else
        reinterpret_cast<sockaddr_in*>(&dataAddress)->sin_port = htons(static_cast<std::uint16_t>(*dataPort));
    Socket data = connectTo(reinterpret_cast<sockaddr*>(&dataAddress), peerLength, deadline);
    if (!data)
        return false;
    if (!isCode(control.command("NLST"), 125, 150))
        return false;
    std::string listing;
    char chunk[4096];
    for (;;) {
        if (!deadline.arm(data))
            return false;
        const ssize_t n = ::recv(data.get(), chunk, sizeof chunk, 0);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        listing.append(chunk, static_cast<std::size_t>(n));
        if (listing.size() > kMaxListingBytes)
            return false;
    }
    data = Socket();
    if (!isCode(control.read(), 200, 299))
        return false;

    for (std::string& name : FtpText::listingNames(listing, suffix, kMaxEntries))
        out.push_back({std::move(name), 0});
    for (FtpFileEntry& entry : out) {
        auto size = control.command("SIZE " + entry.name);
        if (isCode(size, 213, 213)) {
            if (const auto value = FtpText::size(size->text))
                entry.size = *value;
        } else if (!size) {
            out.clear();
            return false;
        }
    }
    control.command("QUIT");
    return true;
}
