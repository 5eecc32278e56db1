/*
 * Checks how KivoService turns an answer, or the lack of one, into exactly one outcome for each
 * request it sent. A test scripts the service's next exchange or a fault in it, queues requests,
 * pumps the loop, and compares the recorded callbacks, exceptions, alerts and log records. Answers
 * are matched to requests by position, so the order of queueing is what ties an outcome to its
 * label. Several tests run a table of cases and rebuild the whole fixture for each one, since
 * client, log and seen callbacks are shared static state.
 */
#include "tests/Framework/service/KivoServiceFixture.h"

#include "bindings/KivoTalk/BreakTimerConfigResponseType.h"
#include "bindings/KivoTalk/LogEventType.h"
#include "bindings/KivoTalk/UpgradeServiceResponseType.h"

#include <optional>

namespace {

using testservice::ExchangeScript;

// An empty maxAnswers sets no limit, so the service answers in full. With a limit of 2, a batch of
// three gets its last answer cut off. Extra answers come on top of the regular ones.
ExchangeScript answering(std::optional<std::size_t> maxAnswers, std::size_t extraAnswers = 0)
{
    ExchangeScript script;
    script.maxAnswers = maxAnswers;
    script.extraAnswers = extraAnswers;
    return script;
}

// The batch-level exception is independent of the answers: with no limit the elements are still
// sent beside it, with 0 it stands alone.
ExchangeScript batchException(std::optional<std::size_t> maxAnswers)
{
    ExchangeScript script = answering(maxAnswers);
    script.batchExceptionCode = 7;
    script.batchExceptionMessage = "Busy";
    return script;
}
using testservice::Misbehaviour;
using testservice::RequestKind;

class KivoServiceResponseTest : public KivoServiceFixture {
protected:
    // A batch of three (break timer "a", upgrade "b", break timer "c") behind
    // a first icon request "first", whose answer is waited for.
    void queueThreeBehindAFirstBatch()
    {
        // The service holds "first", so the three requests below pile up and leave as one batch
        // after release().
        occupyTransport("first");
        client().setUserId("u"); // so that the next batch may leave
        ASSERT_TRUE(KivoService::queueBreakTimerConfigRequest(onOk, tag("a"), onFail, tag("a")));
        ASSERT_TRUE(KivoService::queueUpgradeRequest(onOk, tag("b"), onFail, tag("b")));
        ASSERT_TRUE(KivoService::queueBreakTimerConfigRequest(onOk, tag("c"), onFail, tag("c")));
    }
    // The callbacks after "first", as label and outcome ("a+", "b-42", ...).
    std::vector<std::string> outcomes() const
    {
        // A failure's code is appended to the minus sign, so code 42 gives "b-42" and code -1
        // gives "c--1". An exception without a code shows as 0, and a failure without an exception
        // as a bare minus.
        std::vector<std::string> out;
        for (const auto& s : seen()) {
            if (s.label == "first")
                continue;
            std::string o = s.label + (s.success ? "+" : "-");
            if (!s.success && s.exception())
                o += std::to_string(s.exception()->code.value_or(0));
            out.push_back(o);
        }
        return out;
    }
};

TEST_F(KivoServiceResponseTest, AnswersGoToTheirRequestsByPositionWithTheirOwnCopies)
{
    startClient();
    KivoTalk::SimpleResponseType timer;
    timer.breakTimerConfig.emplace().warningInterval = 900;
    service->setAnswer(RequestKind::BreakTimer, timer);
    KivoTalk::SimpleResponseType upgrade;
    upgrade.upgrade.emplace().url = "http://example.test/new";
    service->setAnswer(RequestKind::Upgrade, upgrade);

    queueThreeBehindAFirstBatch();
    service->release();
    // Four callbacks are "first" and the three of the batch, so index 0 is "first" and a, b and c
    // sit at 1, 2 and 3.
    ASSERT_TRUE(waitForCallbacks(4));
    EXPECT_EQ(outcomes(), (std::vector<std::string>{"a+", "b+", "c+"}));

    const auto& a = seen()[1];
    const auto& b = seen()[2];
    const auto& c = seen()[3];
    ASSERT_TRUE(a.response() && a.response()->breakTimerConfig);
    EXPECT_EQ(a.response()->breakTimerConfig->warningInterval, 900);
    ASSERT_TRUE(b.response() && b.response()->upgrade);
    EXPECT_EQ(b.response()->upgrade->url, "http://example.test/new");
    // Both timer requests got equal answers, but each record must own a separate object, because
    // each callback's data is freed on its own.
    EXPECT_NE(a.response(), c.response());
    // Each record carries the request that was queued.
    ASSERT_TRUE(b.request() && b.request()->upgrade);
    // The test passed no version when queueing, so this value was filled in by the client.
    EXPECT_EQ(b.request()->upgrade->version, "1.5.2");
    EXPECT_TRUE(c.request() && c.request()->breakTimerConfig);
    EXPECT_EQ(a.exception(), nullptr);
    EXPECT_TRUE(logged("request.upgrade.success"));
}

TEST_F(KivoServiceResponseTest, ShortLongAndFailedAnswers)
{
    const struct Case {
        const char* name;
        ExchangeScript script;
        // This fails just the upgrade request, while the script shapes the exchange as a whole.
        // The two are kept apart because "b" must fail without touching "a" and "c".
        std::optional<std::pair<int, const char*>> upgradeException;
        std::vector<std::string> outcomes;
        std::vector<std::string> alerts;
        std::string missingText;
    } cases[] = {
        {"no elements", answering(0), {}, {"a--1", "b--1", "c--1"}, {}, "The service did not answer this request."},
        {"one element short", answering(2), {}, {"a+", "b+", "c--1"}, {}, "The service did not answer this request."},
        {"extra elements are ignored", answering(std::nullopt, 3), {}, {"a+", "b+", "c+"}, {}, ""},
        {"an exception element", answering(std::nullopt), std::make_pair(42, "No upgrade for you"), {"a+", "b-42", "c+"}, {}, ""},
        {"batch exception, elements still handled",
         batchException(std::nullopt), {}, {"a+", "b+", "c+"},
         {"KivoService: Kivotalk Response has batch exception"}, ""},
        {"batch exception without elements",
         batchException(0), {}, {"a--1", "b--1", "c--1"},
         {"KivoService: Kivotalk Response has batch exception"}, "Busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp() once, so each pass tears down first. The calls
        // stay paired, and the last pass is closed by the framework's own TearDown().
        TearDown();
        SetUp();
        startClient();
        if (c.upgradeException)
            service->queueException(RequestKind::Upgrade, c.upgradeException->first, c.upgradeException->second);
        queueThreeBehindAFirstBatch();
        // Queued only now, when "first" has already reached the service, so that the script
        // applies to the batch of three and not to the icon exchange.
        service->queueExchange(c.script);
        service->release();
        ASSERT_TRUE(waitForCallbacks(4));
        pump->runUntilIdle();
        EXPECT_EQ(outcomes(), c.outcomes);
        EXPECT_EQ(alertTexts(), c.alerts);
        for (const auto& s : seen()) {
            if (!s.success && s.exception() && s.exception()->code == KivoService::kMissingAnswerCode) {
                // A request without an answer normally gets the standard text. If the batch
                // carried an exception, its message "Busy" takes that place, while the code stays
                // kMissingAnswerCode and does not become 7.
                EXPECT_EQ(s.exception()->message, c.missingText);
            }
            if (!s.success) {
                EXPECT_EQ(s.response(), nullptr);
            }
        }
        if (c.upgradeException) {
            EXPECT_EQ(seen()[2].exception()->message, c.upgradeException->second);
            EXPECT_TRUE(logged("upgrade.exception"));
        }
        // One batch-level record is logged either way. The choice depends on the batch exception
        // alone, so a batch with missing or failed elements still counts as a success.
        EXPECT_TRUE(logged(c.script.batchExceptionCode ? "kivotalk.exception" : "kivotalk.success"));
    }
}

TEST_F(KivoServiceResponseTest, AFailedRequestWithoutAFailureFunctionRunsNothing)
{
    startClient();
    // The exception is meant for "quiet", the first icon request to arrive; "loud" finds the queue
    // used up and succeeds.
    service->queueException(RequestKind::Icon, 3, "gone");
    static const char* label = "quiet";
    ASSERT_TRUE(KivoService::queueIconRequest("1.0", onOk, tag(label), nullptr, nullptr));
    ASSERT_TRUE(queueIcon("loud")); // queued behind, answered in the next batch
    // Set before the loop is pumped, so that "loud" may leave as soon as the first exchange is
    // done. The icon answer brings no identifier of its own.
    client().setUserId("u");
    ASSERT_TRUE(waitForCallbacks(1));
    pump->runUntilIdle();
    // One entry in all: "quiet" ran neither its missing failure function nor, by mistake, its
    // success function.
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].label, "loud");
    // The failure's usage record left with the next batch.
    bool carried = false;
    for (const auto* e : service->batch(1)->logEvents())
        carried = carried || e->name == "icon.exception";
    EXPECT_TRUE(carried);
}

TEST_F(KivoServiceResponseTest, HostileAnswersFailTheirRequestsAndNothingElse)
{
    // 5000 opening tags and no closing one, to drive the reader far deeper than a real answer
    // would.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    const std::vector<std::string> unreadable = {"KivoService: Cannot Unmarshall Kivotalk Response"};
    // The alerts tell two outcomes apart: a body that cannot be read raises one, while a readable
    // answer without elements raises none. The request fails with the same code in both.
    const struct {
        const char* name;
        std::string body;
        std::vector<std::string> alerts;
    } cases[] = {
        {"not XML", "this is not a document", unreadable},
        {"cut short", "<kivotalkResponse><responses><simpleResponse>", unreadable},
        {"another root", "<html><body>Service unavailable</body></html>", unreadable},
        {"too deep", deep, unreadable},
        {"binary", std::string("\x00\xff\xfe<\x01", 5), unreadable},
        // Read, but no entity is expanded or fetched: an answer without elements.
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><kivotalkResponse echoValue=\"&c;\"><echoValue>&c;</echoValue>"
         "</kivotalkResponse>",
         {}},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<kivotalkResponse echoValue=\"&x;\"><echoValue>&x;</echoValue></kivotalkResponse>",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        startClient();
        ExchangeScript script;
        script.rawBody = c.body;
        service->queueExchange(script);
        ASSERT_TRUE(queueIcon("a"));
        ASSERT_TRUE(waitForCallbacks(1));
        EXPECT_FALSE(seen()[0].success);
        ASSERT_NE(seen()[0].exception(), nullptr);
        EXPECT_EQ(seen()[0].exception()->code, KivoService::kMissingAnswerCode);
        EXPECT_EQ(alertTexts(), c.alerts);
        // In the expansion case c is eight times b, and b eight times a, so full expansion would
        // give 64 copies of a's text. The searched run is longer than one copy and would appear if
        // b or c were expanded.
        EXPECT_EQ(client().getEchoValue().find("aaaaaaaaaaaaaaaaaaaa"), std::string::npos);
        // The external entity points at /etc/passwd, whose first entry usually starts with
        // "root:", so this text would betray that the file was read.
        EXPECT_EQ(client().getEchoValue().find("root:"), std::string::npos);

        // The client is not stuck: the next request is answered.
        ASSERT_TRUE(waitForIdleClient());
        // The bad answer brought no identifier, and after the first batch nothing leaves without
        // one, so the recovery check has to supply it.
        client().setUserId("u");
        ASSERT_TRUE(queueIcon("b"));
        ASSERT_TRUE(waitForCallbacks(2));
        EXPECT_TRUE(seen()[1].success);
    }
}

TEST_F(KivoServiceResponseTest, AFailedExchangeFailsItsRequestsAndTheNextBatchLeaves)
{
    const struct {
        const char* name;
        Misbehaviour misbehaviour;
    } cases[] = {
        {"status 500", Misbehaviour::ServerError},   {"reset", Misbehaviour::Reset},
        {"short body", Misbehaviour::ShortBody},     {"zero length", Misbehaviour::ZeroLength},
        {"no length", Misbehaviour::NoLength},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        startClient();
        // Applies to a single exchange: "a" meets the fault, and "b" is answered normally
        // afterwards.
        service->queueMisbehaviour(c.misbehaviour);
        ASSERT_TRUE(queueIcon("a"));
        ASSERT_TRUE(queueIcon("b")); // waits behind "a"
        ASSERT_TRUE(waitForCallbacks(1));
        EXPECT_FALSE(seen()[0].success);
        EXPECT_EQ(seen()[0].label, "a");
        ASSERT_NE(seen()[0].exception(), nullptr);
        // A failed exchange has its own code, distinct in meaning from an answer that arrived but
        // lacked an element.
        EXPECT_EQ(seen()[0].exception()->code, KivoService::kNetworkFailureCode);

        // The transport is idle again, and "b" leaves once an identifier is known.
        client().setUserId("u");
        KivoService::idleNotification();
        ASSERT_TRUE(waitForCallbacks(2));
        EXPECT_TRUE(seen()[1].success);
        EXPECT_EQ(seen()[1].label, "b");
        // One batch for "a" and one for "b": the failed request was reported to its requester and
        // not sent again.
        EXPECT_EQ(service->batchCount(), 2u);
        // Transport failures reach the requester alone. An unreadable answer, by contrast, also
        // raises an alert.
        EXPECT_TRUE(alertTexts().empty());
    }
}

TEST_F(KivoServiceResponseTest, APurchaseTakenOnAKeptConnectionThatThenDropsLeavesOnceAndFails)
{
    const struct {
        const char* name;
        Misbehaviour misbehaviour;
    } cases[] = {{"reset", Misbehaviour::Reset}, {"closed without answer", Misbehaviour::Close}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The messages of the previous case are dropped, since the counts further down are meant
        // for this case alone.
        received.clear();
        startClient();
        // A good exchange first, so that the purchase goes out on its kept connection.
        ASSERT_TRUE(queueIcon("icon"));
        ASSERT_TRUE(waitForCallbacks(1));
        ASSERT_TRUE(waitForIdleClient());
        client().setUserId("u");

        service->queueMisbehaviour(c.misbehaviour);
        ASSERT_TRUE(KivoService::queueSubscribeRequest("movies", onOk, tag("buy"), onFail, tag("buy")));
        ASSERT_TRUE(waitForCallbacks(2));
        // Runs everything still pending, so that a second callback or a late resend would show up
        // in the checks that follow.
        pump->runUntilIdle();
        ASSERT_EQ(seen().size(), 2u);
        EXPECT_EQ(seen()[1].label, "buy");
        EXPECT_FALSE(seen()[1].success);
        ASSERT_NE(seen()[1].exception(), nullptr);
        EXPECT_EQ(seen()[1].exception()->code, KivoService::kNetworkFailureCode);
        // One error for the purchase, and one response that belongs to the icon. A second error
        // would mean that the failure was reported twice.
        EXPECT_EQ(countOf(toNumber(KivoEvent::NetworkError)), 1);
        EXPECT_EQ(countOf(toNumber(KivoEvent::ServiceResponse)), 1);

        // A silent resend on a new connection would appear here as a third batch. The client
        // cannot tell whether the service already acted on the purchase, so repeating it could buy
        // twice.
        ASSERT_EQ(service->batchCount(), 2u);
        EXPECT_EQ(service->batch(1)->kinds(), (std::vector<RequestKind>{RequestKind::Subscribe}));
        // The next request leaves normally and alone.
        ASSERT_TRUE(queueIcon("after"));
        ASSERT_TRUE(waitForCallbacks(3));
        EXPECT_TRUE(seen()[2].success);
        EXPECT_EQ(service->batchCount(), 3u);
        // Only the icon is in this batch, so the failed purchase was not put back into the queue.
        EXPECT_EQ(service->batch(2)->kinds(), (std::vector<RequestKind>{RequestKind::Icon}));
    }
}

TEST_F(KivoServiceResponseTest, ASecondCompletionNoticeHandlesNothingTwice)
{
    startClient();
    ASSERT_TRUE(queueIcon("a"));
    ASSERT_TRUE(waitForCallbacks(1));
    pump->runUntilIdle();
    // Called by hand with no exchange outstanding. The client raises an alert about its state and
    // runs no callback again.
    client().handleRequestComplete();
    pump->runUntilIdle();
    EXPECT_EQ(seen().size(), 1u);
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{"KivoService: Network State out of sync!"}));
    // A stale failure notice changes nothing either.
    client().handleNetworkError();
    // The late notice must not move an idle transport into a failed state, which would keep later
    // requests from leaving.
    EXPECT_EQ(client().getNetwork()->getStatus(), NetworkStatus::Idle);
}

TEST_F(KivoServiceResponseTest, KindNames)
{
    // -1 and 30 lie just outside the named kinds, which run from 0 to 29. 13 and 20 lie inside but
    // have no name, so an empty string does not by itself mean out of range.
    const struct {
        int kind;
        const char* name;
    } cases[] = {{-1, ""}, {30, ""}, {13, ""}, {20, ""}, {0, "icon"}, {23, "emum subscription"},
                 {22, "WEB purchase model"}, {18, "authorization"}, {29, "interaction"}};
    for (const auto& c : cases)
        EXPECT_EQ(KivoService::getTypeName(c.kind), c.name) << c.kind;
}

} // namespace
