// What the service's host sends back over HTTP: a raw server on the loopback
// answers every request with the input's bytes as they are (status line,
// headers, body) and closes. The HTTP client, asking without a stated length
// (a measuring download), and the service's transport, posting a batch, must
// each end in a result within a bound: success with a body within the cap,
// or a failure. A batch that arrives is read as the service client reads it.
#include "Framework/service/Network.h"
#include "bindings/KivoTalk/KivotalkResponseType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "bindings/KivoTalk/Unmarshaller.h"
#include "platform/core/Deadline.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpClient.h"
#include "tests/fuzz/FuzzCheck.h"

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxBody = 4096;
constexpr std::uint32_t kExchangeBoundMs = 8000; // above every time limit of the options below

plat::HttpOptions options()
{
    plat::HttpOptions o;
    o.connectTimeoutMs = 2000;
    o.stallTimeoutMs = 2000;
    o.totalTimeoutMs = 5000;
    o.maxBody = kMaxBody;
    return o;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// One listening socket on 127.0.0.1 and one thread: each connection's
// request is read whole, then the answer is sent and the connection closed.
class RawServer {
public:
    RawServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 16) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            fuzz::fail("no loopback listener");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~RawServer()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    std::uint16_t port() const { return m_port; }
    void setAnswer(std::string_view bytes)
    {
        std::lock_guard guard(m_lock);
        m_answer.assign(bytes);
    }

private:
    void serve()
    {
        while (!m_stopping) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            if (readRequest(connection)) {
                std::string answer;
                {
                    std::lock_guard guard(m_lock);
                    answer = m_answer;
                }
                for (std::size_t sent = 0; sent < answer.size();) {
                    const ssize_t n = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    sent += static_cast<std::size_t>(n);
                }
                ::shutdown(connection, SHUT_WR);
            }
            ::close(connection);
        }
    }

    // The header block and the body its Content-Length states; false when
    // the client goes quiet for a second or closes first.
    static bool readRequest(int connection)
    {
        std::string request;
        std::optional<std::size_t> total;
        while (!total || request.size() < *total) {
            pollfd p{connection, POLLIN, 0};
            char buffer[4096];
            if (::poll(&p, 1, 1000) <= 0)
                return false;
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            request.append(buffer, static_cast<std::size_t>(n));
            const std::size_t end = request.find("\r\n\r\n");
            if (!total && end != std::string::npos) {
                const std::string head = lower(request.substr(0, end));
                const std::size_t at = head.find("\r\ncontent-length:");
                total = end + 4 + (at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 17, nullptr, 10));
            }
        }
        return true;
    }

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::mutex m_lock; // guards m_answer
    std::string m_answer;
    std::thread m_thread; // last: started once everything above exists
};

// The completion of one exchange of the HTTP client, handed to the fuzzing thread.
struct Completion {
    std::mutex lock;
    std::condition_variable changed;
    std::optional<plat::HttpResult> result;
};

// libcurl loaded before the clients exist: its TLS library then registers
// its exit handler first, so that the handler runs after the clients, which
// live in a static here, are gone.
struct CurlLoaded {
    CurlLoaded()
    {
        std::string error;
        plat::CurlLibrary::load(error);
    }
};

struct Fixture {
    CurlLoaded curl;
    RawServer server;
    plat::HttpClient client{plat::HttpEndpoint{"127.0.0.1", server.port(), false}, options()};
    Network transport{"127.0.0.1:" + std::to_string(server.port()), options()};
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// A measuring download: no stated length needed; the pieces seen must add
// up to the body.
std::optional<plat::HttpResult> download(plat::HttpClient& client)
{
    Completion done;
    std::string pieces;
    plat::HttpRequest request;
    request.path = "/stream/ch1";
    request.requireLength = false;
    request.onChunk = [&pieces](std::string_view chunk, std::size_t received) {
        pieces.append(chunk);
        fuzz::check(received == pieces.size(), "the bytes received are not the pieces seen");
        return true;
    };
    fuzz::check(client.start(std::move(request),
                             [&done](plat::HttpResult result) {
                                 std::lock_guard guard(done.lock);
                                 done.result = std::move(result);
                                 done.changed.notify_all();
                             }),
                "the client refused an exchange while idle");
    std::unique_lock guard(done.lock);
    if (!plat::Deadline(kExchangeBoundMs).wait(guard, done.changed, [&] { return done.result.has_value(); }))
        fuzz::fail("the client did not end an exchange in time");
    fuzz::check(!client.isBusy(), "the client is busy after its exchange ended");
    if (done.result->ok())
        fuzz::check(done.result->body == pieces, "the body is not the pieces seen");
    return done.result;
}

void checkResult(const plat::HttpResult& r, std::string_view sent)
{
    fuzz::check(r.received <= kMaxBody, "more body bytes were received than the cap");
    if (!r.ok()) {
        fuzz::check(r.body.empty(), "a failed exchange kept a body");
        return;
    }
    fuzz::check(r.status >= 200 && r.status <= 299, "an answer whose status is not 2xx succeeded");
    fuzz::check(r.body.size() == r.received, "the body is not the bytes received");
    // Without a transfer coding the body travels as it is.
    if (lower(sent).find("transfer-encoding") == std::string::npos)
        fuzz::check(sent.find(r.body) != std::string_view::npos, "the body is not bytes that were sent");
}

// The service's exchange: a batch posted, the answer taken as the service client takes it.
std::optional<std::string> post(Network& transport)
{
    const int started = transport.post(std::string(Network::kServicePath), "<kivotalkRequest echoValue=\"1\"/>");
    fuzz::check(started == Network::Started, "the transport refused a post while idle");
    if (!transport.waitForExchangeEnd(plat::Deadline(kExchangeBoundMs)))
        fuzz::fail("the transport did not end an exchange in time");
    const NetworkStatus status = transport.getStatus();
    if (status == NetworkStatus::Failed) {
        fuzz::check(transport.getLastOutcome() != plat::HttpOutcome::Ok, "a failed exchange is told as a success");
        fuzz::check(transport.resetAfterFailure(), "the transport cannot start again after a failure");
        return std::nullopt;
    }
    fuzz::check(status == NetworkStatus::Complete, "an exchange ended neither complete nor failed");
    std::optional<std::string> body = transport.getLastRequestBuffer();
    fuzz::check(body.has_value() && transport.getStatus() == NetworkStatus::Idle, "a complete answer was not taken");
    fuzz::check(!body->empty() && body->size() <= kMaxBody, "an answer body is empty or above the cap");
    fuzz::check(body->size() == transport.getContentLength() && body->size() == transport.getReceived(),
                "an answer body is not the length it stated");
    return body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fixture& f = fixture();
    const std::string_view sent(reinterpret_cast<const char*>(data), size);
    f.server.setAnswer(sent);

    const std::optional<plat::HttpResult> downloaded = download(f.client);
    checkResult(*downloaded, sent);

    const std::optional<std::string> body = post(f.transport);
    if (!body)
        return 0;
    if (downloaded->ok())
        fuzz::check(downloaded->body == *body, "two exchanges of the same answer gave other bodies");
    const auto answer = KivoTalk::Unmarshaller(body->data(), body->size()).unmarshallKivotalkResponse();
    if (answer)
        for (int i = 0; i < KivoTalk::Object::arrayGetLength(answer->responses); ++i)
            if (const auto* element = KivoTalk::Object::arrayGetDataObject(answer->responses, i))
                (void)std::make_unique<KivoTalk::SimpleResponseType>(*element);
    return 0;
}
