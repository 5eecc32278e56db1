#include "Framework/updater/FtpClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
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

bool hasControl(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
}

Socket connectTo(const sockaddr* address, socklen_t length, int timeoutMs)
{
    Socket s(::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s)
        return {};
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(s.get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(s.get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv); // also bounds connect
    if (::connect(s.get(), address, length) != 0)
        return {};
    return s;
}

bool sendAll(const Socket& s, std::string_view data)
{
    while (!data.empty()) {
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
    explicit FtpControl(Socket s) : socket(std::move(s)) {}

    struct Reply {
        int code = 0;
        std::string text;
    };

    std::optional<Reply> read()
    {
        std::optional<std::string> first = line();
        if (!first || first->size() < 3)
            return std::nullopt;
        int code = 0;
        auto [end, error] = std::from_chars(first->data(), first->data() + 3, code);
        if (error != std::errc() || end != first->data() + 3)
            return std::nullopt;
        std::string last = *first;
        if (first->size() > 3 && (*first)[3] == '-') {
            const std::string close = first->substr(0, 3) + " ";
            do {
                auto next = line();
                if (!next)
                    return std::nullopt;
                last = *next;
            } while (last.compare(0, 4, close) != 0);
        }
        return Reply{code, last.size() > 4 ? last.substr(4) : std::string()};
    }

    std::optional<Reply> command(const std::string& text)
    {
        if (!sendAll(socket, text + "\r\n"))
            return std::nullopt;
        return read();
    }

    const Socket& get() const { return socket; }

private:
    std::optional<std::string> line()
    {
        for (;;) {
            const auto eol = buffer.find('\n');
            if (eol != std::string::npos) {
                std::string text = buffer.substr(0, eol);
                buffer.erase(0, eol + 1);
                if (!text.empty() && text.back() == '\r')
                    text.pop_back();
                return text;
            }
            if (buffer.size() > 8192)
                return std::nullopt;
            char chunk[1024];
            const ssize_t n = ::recv(socket.get(), chunk, sizeof chunk, 0);
            if (n <= 0)
                return std::nullopt;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    Socket socket;
    std::string buffer;
};

bool isCode(const std::optional<FtpControl::Reply>& reply, int low, int high)
{
    return reply && reply->code >= low && reply->code <= high;
}

// The data port of a passive reply: "227 ... (h1,h2,h3,h4,p1,p2)" or "229 ... (|||port|)".
std::optional<int> passivePort(const FtpControl::Reply& reply)
{
    const std::string& t = reply.text;
    const auto open = t.find('(');
    const auto close = t.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos)
        return std::nullopt;
    std::string_view inside(t.data() + open + 1, close - open - 1);
    if (reply.code == 229) {
        const auto bar = inside.find_last_not_of('|');
        const auto start = inside.find_first_not_of('|');
        if (start == std::string_view::npos || bar == std::string_view::npos)
            return std::nullopt;
        int port = 0;
        auto [end, error] = std::from_chars(inside.data() + start, inside.data() + bar + 1, port);
        if (error != std::errc() || end != inside.data() + bar + 1 || port <= 0 || port > 65535)
            return std::nullopt;
        return port;
    }
    int numbers[6] = {};
    const char* p = inside.data();
    const char* stop = inside.data() + inside.size();
    for (int i = 0; i < 6; ++i) {
        auto [end, error] = std::from_chars(p, stop, numbers[i]);
        if (error != std::errc() || numbers[i] < 0 || numbers[i] > 255)
            return std::nullopt;
        p = end;
        if (i < 5) {
            if (p == stop || *p != ',')
                return std::nullopt;
            ++p;
        }
    }
    const int port = numbers[4] * 256 + numbers[5];
    return port > 0 ? std::optional<int>(port) : std::nullopt;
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
    if (!isValidHost(login.host) || login.port <= 0 || login.port > 65535 || hasControl(login.user) ||
        hasControl(login.password) || hasControl(directory))
        return false;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(login.port);
    if (::getaddrinfo(login.host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        return false;
    Socket socket;
    for (addrinfo* a = found; a && !socket; a = a->ai_next)
        socket = connectTo(a->ai_addr, a->ai_addrlen, timeoutMs);
    ::freeaddrinfo(found);
    if (!socket)
        return false;

    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(socket.get(), reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
        return false;

    FtpControl control(std::move(socket));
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
    const std::optional<int> dataPort = passivePort(*passive);
    if (!dataPort)
        return false;
    sockaddr_storage dataAddress = peer;
    if (v6)
        reinterpret_cast<sockaddr_in6*>(&dataAddress)->sin6_port = htons(static_cast<std::uint16_t>(*dataPort));
    else
        reinterpret_cast<sockaddr_in*>(&dataAddress)->sin_port = htons(static_cast<std::uint16_t>(*dataPort));
    Socket data = connectTo(reinterpret_cast<sockaddr*>(&dataAddress), peerLength, timeoutMs);
    if (!data)
        return false;
    if (!isCode(control.command("NLST"), 125, 150))
        return false;
    std::string listing;
    char chunk[4096];
    for (;;) {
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

    std::size_t start = 0;
    while (start < listing.size() && out.size() < kMaxEntries) {
        std::size_t eol = listing.find('\n', start);
        if (eol == std::string::npos)
            eol = listing.size();
        std::string name = listing.substr(start, eol - start);
        start = eol + 1;
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        if (const auto slash = name.rfind('/'); slash != std::string::npos)
            name.erase(0, slash + 1);
        if (name.empty() || hasControl(name) || !endsWithNoCase(name, suffix))
            continue;
        out.push_back({std::move(name), 0});
    }
    for (FtpFileEntry& entry : out) {
        auto size = control.command("SIZE " + entry.name);
        if (isCode(size, 213, 213)) {
            std::uint64_t value = 0;
            auto [end, error] = std::from_chars(size->text.data(), size->text.data() + size->text.size(), value);
            if (error == std::errc())
                entry.size = value;
        } else if (!size) {
            return false;
        }
    }
    control.command("QUIT");
    return true;
}
