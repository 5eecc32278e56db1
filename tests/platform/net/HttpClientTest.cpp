/*
 * Runs an HTTP client against a local test service and compares what the client reports with what
 * the service recorded. A test queues its misbehaviour or script before the exchange it is meant
 * for, then usually sends a POST through exchange(), which blocks on an Outcome until the
 * completion delivers a result. Tests that need a request in flight call start() themselves, using
 * hold() and waitForHeld() to pin it in the service and release() to let the service go on.
 * Time-outs are in milliseconds and kept short, so that a hanging exchange ends as a result.
 */
#include "platform/net/HttpClient.h"
#include "testing/service/TestService.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using namespace plat;
using testservice::Misbehaviour;
using testservice::TestService;
using testservice::TestServiceOptions;
using testservice::TlsMode;

namespace {

// Collects the one completion of an exchange.
class Outcome {
public:
    // The returned function keeps a pointer to this object, so the Outcome must live until the
    // exchange completes. It notifies while still holding the lock, so a waiter cannot return and
    // destroy the Outcome before the notification is done.
    HttpClient::Completion callback()
    {
        return [this](HttpResult r) {
            std::lock_guard guard(m_lock);
            m_result = std::move(r);
            m_done.notify_all();
        };
    }
    // The predicate is tested before sleeping, so a completion that ran earlier is found at once,
    // and a limit of 0 merely asks whether it has already run. The result is empty when the limit
    // passes first.
    std::optional<HttpResult> wait(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock guard(m_lock);
        m_done.wait_for(guard, limit, [this] { return m_result.has_value(); });
        return m_result;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    std::optional<HttpResult> m_result;
};

// Tests that must tell requests apart in the service's record pass their own body.
HttpRequest batchPost(std::string body = "<kivotalkRequest/>")
{
    HttpRequest r;
    r.method = "POST";
    r.path = "/?action=kivotalk&pad=0";
    r.headers = {"Content-Type: application/xml"};
    r.body = std::move(body);
    return r;
}

// The connect and stall limits of 3 s lie well under the 10 s that Outcome::wait() allows, so such
// a time-out arrives as an outcome to check and not as an empty optional.
HttpOptions fastOptions()
{
    HttpOptions o;
    o.userAgent = "TestAgent";
    o.connectTimeoutMs = 3000;
    o.stallTimeoutMs = 3000;
    o.totalTimeoutMs = 10000;
    return o;
}

// An empty return means that start() refused the request or that no completion came within the
// default wait; callers assert on it before reading the result.
std::optional<HttpResult> exchange(HttpClient& client, HttpRequest request)
{
    Outcome outcome;
    if (!client.start(std::move(request), outcome.callback()))
        return std::nullopt;
    return outcome.wait();
}

HttpEndpoint endpointOf(const TestService& service, bool secure = false)
{
    return HttpEndpoint{service.address(), service.port(), secure};
}

class HttpClientTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a service
    // that did not start.
    void SetUp() override { ASSERT_TRUE(service.start()); }
    TestService service;
};

TEST_F(HttpClientTest, OutcomesOfSpoiledAnswersOnOneKeptConnection)
{
    struct Case {
        Misbehaviour misbehaviour;
        HttpOutcome expected;
        // Stays 0 when the connection ends before a status line was received, as in the Reset row.
        long status;
    };
    const Case cases[] = {
        {Misbehaviour::None, HttpOutcome::Ok, 200},
        {Misbehaviour::ShortBody, HttpOutcome::WrongLength, 200},
        {Misbehaviour::NoLength, HttpOutcome::NoLength, 200},
        {Misbehaviour::ZeroLength, HttpOutcome::ZeroLength, 200},
        {Misbehaviour::ServerError, HttpOutcome::BadStatus, 500},
        {Misbehaviour::Reset, HttpOutcome::ConnectionLost, 0},
        {Misbehaviour::None, HttpOutcome::Ok, 200}, // still works after every failure
    };
    // One client serves all rows, so each row also shows that the failure before it left the
    // client usable. A client per row would lose that.
    HttpClient client(endpointOf(service), fastOptions());
    ASSERT_TRUE(client.isValid());
    std::size_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(httpOutcomeName(c.expected));
        service.queueMisbehaviour(c.misbehaviour);
        auto result = exchange(client, batchPost());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, c.expected) << result->detail;
        EXPECT_EQ(result->status, c.status);
        // The index moves on by one for each row, failed ones included: the service records a
        // request even when it spoils or drops the answer.
        auto recorded = service.batch(index++);
        ASSERT_TRUE(recorded);
        if (c.expected == HttpOutcome::Ok) {
            // Without this check, two empty strings would satisfy the comparison that follows.
            EXPECT_FALSE(recorded->answer.empty());
            EXPECT_EQ(result->body, recorded->answer);
            EXPECT_EQ(result->contentLength, static_cast<std::int64_t>(recorded->answer.size()));
        } else {
            EXPECT_TRUE(result->body.empty());
        }
    }
}

TEST(HttpClientOnce, AKeptConnectionThatDiesAfterTakingARequestFailsItWithoutSendingItAgain)
{
    struct Case {
        const char* name;
        Misbehaviour misbehaviour;
        TlsMode tls;
        std::optional<HttpOutcome> expected; // none: any failure
        const char* raw = nullptr;
    };
    const Case cases[] = {
        {"reset", Misbehaviour::Reset, TlsMode::None, HttpOutcome::ConnectionLost},
        {"closed without answer", Misbehaviour::Close, TlsMode::None, HttpOutcome::ConnectionLost},
        {"stalled", Misbehaviour::Stall, TlsMode::None, HttpOutcome::TimedOut},
        {"reset over TLS", Misbehaviour::Reset, TlsMode::Trusted, HttpOutcome::ConnectionLost},
        {"closed without answer over TLS", Misbehaviour::Close, TlsMode::Trusted, HttpOutcome::ConnectionLost},
        // A folded line right after the status line, on an easy handle that
        // read headers before, once made the HTTP library read freed memory.
        {"folded header line", Misbehaviour::RawAnswer, TlsMode::None, std::nullopt,
         "HTTP/1.1 200 OK\r\n Content-Length: 2 2\r\n\r\nok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestServiceOptions so;
        so.tls = c.tls;
        TestService service(so);
        ASSERT_TRUE(service.start());
        HttpOptions options = fastOptions();
        // The stalled row has to wait out this limit, so it gets 1 s in place of 3 s. The rows
        // that expect a lost connection keep the longer one, which keeps a slow run from looking
        // like a time-out.
        if (c.misbehaviour == Misbehaviour::Stall)
            options.stallTimeoutMs = 1000;
        options.caFile = service.caFile().string();
        HttpClient client(endpointOf(service, c.tls != TlsMode::None), options);

        // Opens the connection that the second request then travels on. The script is queued only
        // afterwards, or it would be spent on this exchange.
        auto first = exchange(client, batchPost("<first/>"));
        ASSERT_TRUE(first);
        ASSERT_EQ(first->outcome, HttpOutcome::Ok) << first->detail;

        // Taken and recorded on the kept connection, then no answer.
        testservice::ExchangeScript script;
        script.misbehaviour = c.misbehaviour;
        if (c.raw)
            script.rawBody = c.raw;
        service.queueExchange(script);
        auto second = exchange(client, batchPost("<second/>"));
        service.release(); // a stalled answer ends
        ASSERT_TRUE(second);
        // A row without an expected outcome compares the result with itself here, which cannot
        // fail; the next check alone then demands that it is some failure.
        EXPECT_EQ(second->outcome, c.expected.value_or(second->outcome)) << second->detail;
        EXPECT_NE(second->outcome, HttpOutcome::Ok);
        EXPECT_TRUE(second->body.empty());

        // The client must recover by itself: the same object has to get a normal answer after the
        // failure.
        auto third = exchange(client, batchPost("<third/>"));
        ASSERT_TRUE(third);
        EXPECT_EQ(third->outcome, HttpOutcome::Ok) << third->detail;
        std::vector<std::string> bodies;
        for (const auto& b : service.batches())
            bodies.push_back(b.body);
        // The record shows whether anything was sent twice: a silent retry of the failed POST
        // would put "<second/>" in the list two times, and the service would have acted on it
        // twice.
        EXPECT_EQ(bodies, (std::vector<std::string>{"<first/>", "<second/>", "<third/>"}));
    }
}

TEST_F(HttpClientTest, SendsOnlyItsOwnHeadersDirectlyEvenWithAProxyInTheEnvironment)
{
    // A proxy that does not exist: the exchange only succeeds when it is ignored.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "ALL_PROXY"})
        setenv(name, "http://127.0.0.1:9", 1);
    // Built after the variables are set and used before they are removed, so the proxy would be
    // noticed whether the environment is read at construction or at the exchange.
    HttpClient client(endpointOf(service), fastOptions());
    // Large enough that the HTTP library would otherwise ask "Expect: 100-continue".
    auto result = exchange(client, batchPost(std::string(2 * 1024 * 1024, 'x')));
    // Removed before the first assertion, because a fatal failure returns from the test at once
    // and would leave the proxy set for the tests that follow in this process.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "ALL_PROXY"})
        unsetenv(name);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, HttpOutcome::Ok) << result->detail;
    auto recorded = service.batch(0);
    ASSERT_TRUE(recorded);
    EXPECT_FALSE(recorded->hasHeader("Expect"));
    EXPECT_EQ(recorded->header("Content-Type"), "application/xml");
    EXPECT_EQ(recorded->header("User-Agent"), "TestAgent");
    EXPECT_EQ(recorded->target, "/?action=kivotalk&pad=0");
    EXPECT_EQ(recorded->body.size(), 2u * 1024 * 1024);
}

TEST_F(HttpClientTest, StalledAnswerTimesOutAndOversizeIsRefused)
{
    HttpOptions options = fastOptions();
    // A short limit, since the test has to sit through it; fastOptions() is taken afresh below so
    // that the second client does not inherit it.
    options.stallTimeoutMs = 200;
    HttpClient stalling(endpointOf(service), options);
    service.queueMisbehaviour(Misbehaviour::Stall);
    auto stalled = exchange(stalling, batchPost());
    // Ends the stalled answer on the service's side before the next client sends its request.
    service.release();
    ASSERT_TRUE(stalled);
    EXPECT_EQ(stalled->outcome, HttpOutcome::TimedOut);

    options = fastOptions();
    options.maxBody = 40; // every answer document is longer
    HttpClient small(endpointOf(service), options);
    auto big = exchange(small, batchPost());
    ASSERT_TRUE(big);
    EXPECT_EQ(big->outcome, HttpOutcome::TooLarge);
}

// A POST on a kept connection leaves from start() on the caller's thread and
// the worker takes it over; one on a new connection is the worker's from the
// start. Both must hold the client, cancel and shut down alike.
TEST_F(HttpClientTest, OneExchangeAtATimeAndCancelEndsIt)
{
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "on a kept connection" : "on a new connection");
        HttpClient client(endpointOf(service), fastOptions());
        if (kept) {
            auto warm = exchange(client, batchPost());
            ASSERT_TRUE(warm);
            ASSERT_EQ(warm->outcome, HttpOutcome::Ok) << warm->detail;
        }
        // Taken after the warm-up, so the count at the end of the round leaves that request out.
        const std::size_t before = service.batchCount();
        service.hold();
        Outcome first;
        ASSERT_TRUE(client.start(batchPost(), first.callback()));
        // Waits until the request has reached the service. Otherwise cancel() could come before
        // anything was sent, and the test would miss the case of an exchange waiting for its
        // answer.
        ASSERT_TRUE(service.waitForHeld(1));
        EXPECT_TRUE(client.isBusy());
        // The temporary Outcome is gone at the end of this statement, so a refused start() must
        // not call its completion, then or later.
        EXPECT_FALSE(client.start(batchPost(), Outcome().callback()));

        client.cancel();
        auto cancelled = first.wait();
        ASSERT_TRUE(cancelled);
        EXPECT_EQ(cancelled->outcome, HttpOutcome::Cancelled);
        // Asked straight after the completion was seen, so the client must be free by then and not
        // a moment later.
        EXPECT_FALSE(client.isBusy());
        service.release();

        // Twice: the second leaves from start() again, on the line the first opened.
        for (int i = 0; i < 2; ++i) {
            auto next = exchange(client, batchPost("<next/>"));
            ASSERT_TRUE(next);
            EXPECT_EQ(next->outcome, HttpOutcome::Ok) << next->detail;
        }
        // The cancelled request counts too: one held and two answered make 3. The service lives
        // through both rounds, so the first goes from 0 to 3, and the second from 4, after its
        // warm-up, to 7.
        EXPECT_EQ(service.batchCount(), before + 3);
    }

    HttpClient client(endpointOf(service), fastOptions());
    HttpRequest bad = batchPost();
    // A space would split the request line, and the line break in the header below would smuggle
    // in a second header. start() must refuse both itself, without a completion.
    bad.path = "/with space";
    EXPECT_FALSE(client.start(bad, Outcome().callback()));
    bad = batchPost();
    bad.headers.push_back("X-Injected: a\r\nX-Other: b");
    EXPECT_FALSE(client.start(bad, Outcome().callback()));
}

TEST_F(HttpClientTest, ShutdownCancelsARunningExchangeAndRefusesLaterOnes)
{
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "on a kept connection" : "on a new connection");
        // Held by pointer so that the client can be destroyed while the service still holds its
        // request; the release comes only after that.
        auto client = std::make_unique<HttpClient>(endpointOf(service), fastOptions());
        if (kept) {
            auto warm = exchange(*client, batchPost());
            ASSERT_TRUE(warm);
            ASSERT_EQ(warm->outcome, HttpOutcome::Ok) << warm->detail;
        }
        service.hold();
        Outcome outcome;
        ASSERT_TRUE(client->start(batchPost(), outcome.callback()));
        ASSERT_TRUE(service.waitForHeld(1));
        client->shutdown();
        auto result = outcome.wait(std::chrono::milliseconds(0));
        ASSERT_TRUE(result); // the completion ran before shutdown returned
        EXPECT_EQ(result->outcome, HttpOutcome::Cancelled);
        EXPECT_FALSE(client->start(batchPost(), Outcome().callback()));
        client.reset();
        service.release();
    }
}

// Without its HTTP library a client still answers each exchange, with the
// reason, says so on stderr once, and still shuts down.
TEST(HttpClientWithoutLibrary, EveryExchangeFailsWithTheReasonSaidOnce)
{
    TestService service;
    ASSERT_TRUE(service.start());
    HttpOptions options = fastOptions();
    options.curlLibrary = "libdravik-no-such-curl.so.4";
    std::vector<std::optional<HttpResult>> results;
    testing::internal::CaptureStderr();
    {
        // The inner scope ends the client before the captured text is read, so output from its
        // shutdown is counted as well.
        HttpClient client(endpointOf(service), options);
        // A missing library does not make the client invalid; the failure shows up in each
        // exchange.
        EXPECT_TRUE(client.isValid());
        for (int i = 0; i < 2; ++i)
            results.push_back(exchange(client, batchPost()));
    }
    const std::string said = testing::internal::GetCapturedStderr();

    for (const auto& result : results) {
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, HttpOutcome::Failed);
        EXPECT_NE(result->detail.find(options.curlLibrary), std::string::npos) << result->detail;
    }
    const std::string line = "no HTTP exchange can be made: cannot load " + options.curlLibrary;
    const std::size_t first = said.find(line);
    EXPECT_NE(first, std::string::npos) << said;
    // Searching on from one character past the first match must find nothing, although two
    // exchanges failed.
    EXPECT_EQ(said.find(line, first + 1), std::string::npos) << said;
    EXPECT_EQ(service.batchCount(), 0u);
}

TEST(HttpClientConnect, NothingListeningIsAConnectFailure)
{
    // A port that was free a moment ago.
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Port 0 in the address let the system choose one. The number has to be read back while the
    // socket is open; after the close nothing listens there.
    socklen_t size = sizeof a;
    getsockname(sock, reinterpret_cast<sockaddr*>(&a), &size);
    close(sock);

    HttpClient client(HttpEndpoint{"127.0.0.1", ntohs(a.sin_port), false}, fastOptions());
    auto result = exchange(client, batchPost());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, HttpOutcome::ConnectFailed);
}

TEST(HttpClientTls, TrustComesFromTheNamedCaAndTheNameMustMatch)
{
    struct Case {
        const char* name;
        TlsMode mode;
        bool trustTestCa;
        HttpOutcome expected;
    };
    const Case cases[] = {
        {"test CA trusted", TlsMode::Trusted, true, HttpOutcome::Ok},
        {"system store only", TlsMode::Trusted, false, HttpOutcome::TlsFailed},
        {"certificate from another CA", TlsMode::Untrusted, true, HttpOutcome::TlsFailed},
        {"certificate for another name", TlsMode::WrongName, true, HttpOutcome::TlsFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestServiceOptions so;
        so.tls = c.mode;
        TestService service(so);
        ASSERT_TRUE(service.start());
        HttpOptions options = fastOptions();
        // Without this the client knows only the system's store, which does not hold the test CA,
        // so even the otherwise valid certificate is refused.
        if (c.trustTestCa)
            options.caFile = service.caFile().string();
        HttpClient client(endpointOf(service, true), options);
        auto result = exchange(client, batchPost());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, c.expected) << result->detail;
        // A failed handshake must stop the request itself: the service may not have recorded any
        // batch.
        EXPECT_EQ(service.batchCount(), c.expected == HttpOutcome::Ok ? 1u : 0u);
    }
}

TEST(HttpOptionsTest, EnvironmentNamesTheCaAndTheTimes)
{
    setenv(HttpOptions::kCaFileVariable, "/tmp/ca.pem", 1);
    setenv(HttpOptions::kStallTimeoutVariable, "250", 1);
    // Not a number, so the built-in default has to stay, as the last check compares with plain
    // options.
    setenv(HttpOptions::kConnectTimeoutVariable, "soon", 1);
    const HttpOptions o = HttpOptions::fromEnvironment();
    unsetenv(HttpOptions::kCaFileVariable);
    unsetenv(HttpOptions::kStallTimeoutVariable);
    unsetenv(HttpOptions::kConnectTimeoutVariable);
    EXPECT_EQ(o.caFile, "/tmp/ca.pem");
    EXPECT_EQ(o.stallTimeoutMs, 250u);
    EXPECT_EQ(o.connectTimeoutMs, HttpOptions{}.connectTimeoutMs);
}

} // namespace
