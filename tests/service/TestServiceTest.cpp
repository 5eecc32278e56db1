/*
 * Runs a TestService and talks to it over HTTP the way a client would. A batch is built as a
 * request object, marshalled to text and posted, and the reply is unmarshalled so that its
 * elements can be compared by position. Answers are shaped beforehand, by queued or standing
 * settings on the service or by a DemoOperator installed on it, so that setup has to come before
 * the post it affects. The last test stands apart: it starts a service inside a network namespace
 * of its own to check which port it picks.
 */
#include "bindings/KivoTalk/KivoTalk.h"
#include "platform/net/HttpClient.h"
#include "testing/service/DemoOperator.h"
#include "testing/service/TestService.h"

#include <gtest/gtest.h>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <future>
#include <optional>
#include <thread>

using namespace testservice;
using KivoTalk::Object;

namespace {

// Posts one text and waits for the outcome.
plat::HttpResult post(TestService& service, std::string body, std::string path = "/?action=kivotalk&pad=0")
{
    // Each call makes its own client from the service's current address and port, so the service
    // must have been started.
    plat::HttpClient client(plat::HttpEndpoint{service.address(), service.port(), false}, plat::HttpOptions{});
    std::promise<plat::HttpResult> done;
    auto future = done.get_future();
    plat::HttpRequest request;
    request.method = "POST";
    request.path = std::move(path);
    request.headers = {"Content-Type: application/xml"};
    request.body = std::move(body);
    // The handler hands its result to the waiting thread through the promise. A start that is
    // refused returns a default result at once, since waiting on the future would then only run
    // into the time limit.
    if (!client.start(std::move(request), [&done](plat::HttpResult r) { done.set_value(std::move(r)); }))
        return {};
    // The wait is bounded so that a service that never answers fails the test after 10 seconds
    // instead of hanging it. The caller gets the same default result as for a refused start.
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return {};
    return future.get();
}

// The writer fills bytes while the marshaller walks the batch, so the text is taken from bytes
// only after the marshalling call.
std::string marshalled(const KivoTalk::KivotalkRequestType& batch)
{
    KivoTalk::ByteArray bytes;
    KivoTalk::ByteArrayWriter writer(bytes);
    KivoTalk::Marshaller(writer).marshallKivotalkRequest(batch);
    return bytes.toString();
}

// Appends a default-made element and returns it for filling in. The reference is taken before the
// move because item is empty afterwards; it stays good since moving a unique_ptr hands over the
// pointer and leaves the object where it is.
template<class T>
T& add(KivoTalk::List<T>& list)
{
    auto item = std::make_unique<T>();
    T& ref = *item;
    Object::arrayAddDataObject(list, std::move(item));
    return ref;
}

// start session, upgrade, new account, authorization; identifiers and two log records.
KivoTalk::KivotalkRequestType startupBatch(const std::string& vendorUser = "15555550100")
{
    KivoTalk::KivotalkRequestType b;
    b.sessionId = "s-1";
    b.userId = "u-1";
    b.echoValue = "e-1";
    auto& log = b.clientLog.emplace();
    add(log.events).name = "app.start";
    add(log.events).name = "rtsp.play";
    // Each add() makes a separate request element, and their order fixes the positions the tests
    // read: answer 0 is for the session, 1 for the upgrade, 2 for the account and 3 for the
    // authorization.
    add(b.requests).startSession = "";
    add(b.requests).upgrade.emplace().version = "1.5.2";
    add(b.requests).newAccount.emplace().vendorUserId = vendorUser;
    add(b.requests).authorization.emplace().vid = "vid";
    return b;
}

// Gives null when the exchange itself failed, so callers assert on the pointer before they look
// inside the answer.
std::unique_ptr<KivoTalk::KivotalkResponseType> answerOf(const plat::HttpResult& r)
{
    return r.ok() ? KivoTalk::Unmarshaller(r.body).unmarshallKivotalkResponse() : nullptr;
}

// Falls back to an empty element when the lookup gives null. That element is static so the
// returned reference outlives the call; otherwise the reference lasts as long as the answer it was
// taken from.
const KivoTalk::SimpleResponseType& element(const KivoTalk::KivotalkResponseType& a, int i)
{
    static const KivoTalk::SimpleResponseType none;
    const auto* e = Object::arrayGetDataObject(a.responses, i);
    return e ? *e : none;
}

// GoogleTest builds a new fixture for each test, so queued answers, recorded batches and the echo
// count do not carry over. A failed assertion in SetUp keeps the test body from running.
class TestServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.start()); }
    TestService service;
};

TEST_F(TestServiceTest, AnswersByPositionFromOneShotSetOrBasicAnswersAndRecordsTheBatch)
{
    KivoTalk::SimpleResponseType mandatory = emptyAnswer(RequestKind::Upgrade);
    mandatory.upgrade->upgradeAvailable = true;
    mandatory.upgrade->mandatory = true;
    // A queued answer serves one request, while the exception set next stays in force. Two
    // identical batches therefore differ at position 1 but both carry exception 5 at position 3.
    service.queueAnswer(RequestKind::Upgrade, mandatory);
    service.setException(RequestKind::Authorization, 5, "refused");

    auto first = answerOf(post(service, marshalled(startupBatch())));
    auto second = answerOf(post(service, marshalled(startupBatch())));
    ASSERT_TRUE(first && second);

    // The service numbers its own echo values by exchange; the batch's "e-1" is not sent back but
    // is found in the recorded batch below.
    EXPECT_EQ(first->echoValue, "echo-0");
    EXPECT_EQ(second->echoValue, "echo-1");
    ASSERT_EQ(Object::arrayGetLength(first->responses), 4);
    EXPECT_TRUE(element(*first, 0).startSession && element(*first, 0).startSession->sessionId);
    EXPECT_EQ(element(*first, 1).upgrade->mandatory, true);
    EXPECT_EQ(element(*second, 1).upgrade->mandatory, false); // the one-shot answer was used up
    ASSERT_TRUE(element(*first, 2).newAccount);
    EXPECT_TRUE(element(*first, 2).newAccount->userId);
    for (const auto* a : {first.get(), second.get()}) {
        ASSERT_TRUE(element(*a, 3).exception);
        EXPECT_EQ(element(*a, 3).exception->code, 5);
        EXPECT_EQ(element(*a, 3).exception->message, "refused");
    }

    const auto batch = service.batch(0);
    ASSERT_TRUE(batch && batch->document);
    EXPECT_EQ(batch->sessionId(), "s-1");
    EXPECT_EQ(batch->userId(), "u-1");
    EXPECT_EQ(batch->echoValue(), "e-1");
    const auto events = batch->logEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]->name, "rtsp.play");
    EXPECT_EQ(batch->kinds(), (std::vector<RequestKind>{RequestKind::StartSession, RequestKind::Upgrade,
                                                        RequestKind::NewAccount, RequestKind::Authorization}));
    EXPECT_EQ(batch->header("Content-Type"), "application/xml");
}

TEST_F(TestServiceTest, ExchangeScriptsShapeTheWholeAnswer)
{
    // One scripted exchange with what it should yield: the number of answer elements, and the code
    // of an exception on the batch as a whole, or nullopt for none.
    struct Case {
        const char* name;
        ExchangeScript script;
        std::string body;
        int elements;
        std::optional<int> batchException;
    };
    ExchangeScript batchException;
    batchException.batchExceptionCode = 7;
    batchException.batchExceptionMessage = "busy";
    ExchangeScript fewer;
    fewer.maxAnswers = 1;
    ExchangeScript more;
    more.extraAnswers = 2;
    ExchangeScript echo;
    echo.echoValue = "mine";
    const std::string batch = marshalled(startupBatch());
    // The startup batch holds four requests, so four answers are the norm. A maximum of 1 cuts
    // them to 1, and 2 extra make 4 + 2 = 6. A batch exception leaves the four in place, while an
    // unreadable batch gets none and code 400.
    const Case cases[] = {
        {"batch exception", batchException, batch, 4, 7},
        {"fewer answers", fewer, batch, 1, std::nullopt},
        {"extra answers", more, batch, 6, std::nullopt},
        {"own echo", echo, batch, 4, std::nullopt},
        {"unreadable batch", {}, "<not a batch", 0, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.queueExchange(c.script);
        auto answer = answerOf(post(service, c.body));
        ASSERT_TRUE(answer);
        EXPECT_EQ(Object::arrayGetLength(answer->responses), c.elements);
        // Both a missing exception and an exception without a code compare as nullopt.
        EXPECT_EQ(answer->exception ? answer->exception->code : std::nullopt, c.batchException);
        if (c.script.echoValue) {
            EXPECT_EQ(answer->echoValue, c.script.echoValue);
        }
    }

    ExchangeScript raw;
    raw.rawBody = "garbage";
    service.queueExchange(raw);
    // Compared as plain text, because a raw body replaces the marshalled answer and cannot be
    // unmarshalled.
    EXPECT_EQ(post(service, batch).body, "garbage");
    EXPECT_EQ(post(service, batch, "/?action=other").outcome, plat::HttpOutcome::BadStatus);
}

TEST_F(TestServiceTest, DemoOperatorKeepsOneAccountPerPhoneAndAnswersItsSettings)
{
    DemoOperator::Settings settings;
    settings.upgrade = DemoOperator::Upgrade::Mandatory;
    settings.breakWarningSeconds = 90;
    DemoOperator demo(settings);
    demo.install(service);

    auto first = answerOf(post(service, marshalled(startupBatch("111"))));
    auto again = answerOf(post(service, marshalled(startupBatch("111"))));
    auto other = answerOf(post(service, marshalled(startupBatch("222"))));
    ASSERT_TRUE(first && again && other);
    // Accounts are keyed by the vendor user: "111" twice gives one id and "222" another, hence two
    // accounts from three batches. Session ids, by contrast, are new for each batch, even for the
    // same phone.
    EXPECT_EQ(element(*first, 2).newAccount->userId, element(*again, 2).newAccount->userId);
    EXPECT_NE(element(*first, 2).newAccount->userId, element(*other, 2).newAccount->userId);
    EXPECT_EQ(demo.accountCount(), 2u);
    EXPECT_NE(element(*first, 0).startSession->sessionId, element(*again, 0).startSession->sessionId);
    EXPECT_EQ(element(*first, 1).upgrade->mandatory, true);
    EXPECT_TRUE(element(*first, 1).upgrade->url);
    EXPECT_EQ(element(*first, 3).authorization, "");

    // This batch has a single request and no session or user id, so its answer is at position 0.
    KivoTalk::KivotalkRequestType timer;
    add(timer.requests).breakTimerConfig.emplace();
    auto t = answerOf(post(service, marshalled(timer)));
    ASSERT_TRUE(t);
    EXPECT_EQ(element(*t, 0).breakTimerConfig->warningInterval, 90);
}

} // namespace

namespace {

// On the calling thread, which must be in a network namespace of its own.
bool bringLoopbackUp()
{
    // The socket carries no traffic; it only gives the ioctl calls a descriptor to work on.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    // The flags just read are kept and IFF_UP is added to them, since writing IFF_UP alone would
    // clear the others. If the read failed, up is already false and the && skips the write.
    request.ifr_flags |= IFF_UP;
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return up;
}

} // namespace

// A client speaks HTTPS exactly to port 33443: a plain service on any free
// port that was given that one made a client fail now and then. Seen in a
// network of its own whose only free ports are that one and the one before,
// which a bind to any port takes only when the first is not free.
TEST(TestServicePort, AnyFreePortIsNeverTheClientsHttpsPort)
{
    // Written by the inner thread and read only after join(), so no lock is needed. The reason is
    // carried out as text because GTEST_SKIP has to return from the test body, not from the
    // lambda.
    std::string skipped;
    std::optional<std::uint16_t> port;
    std::thread inner([&] {
        // Only this thread, and those it starts, enter the new network.
        if (::unshare(CLONE_NEWNET) != 0) {
            skipped = std::string("no network of its own: ") + std::strerror(errno);
            return;
        }
        // A new network namespace starts with its loopback interface down, and the service needs
        // it for a local address.
        if (!bringLoopbackUp()) {
            skipped = "the loopback interface of the new network stays down";
            return;
        }
        {
            std::ofstream range("/proc/sys/net/ipv4/ip_local_port_range");
            range << kClientHttpsPort - 1 << ' ' << kClientHttpsPort;
            // Closing flushes the buffered text to the kernel, so a refused write shows up in the
            // stream state only after this.
            range.close();
            if (!range) {
                skipped = "the new network's port range cannot be set";
                return;
            }
        }
        TestService service;
        if (service.start())
            port = service.port();
    });
    inner.join();
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
    // Reached only when the network could be set up, so an empty port means the service did not
    // start, which is a failure and not a reason to skip.
    ASSERT_TRUE(port);
    EXPECT_NE(*port, kClientHttpsPort);
}
