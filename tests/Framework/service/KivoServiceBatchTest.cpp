/*
 * Checks when KivoService lets queued requests leave and what each batch carries. A test queues
 * requests through the static queue functions, the client sends them over its transport to a local
 * test service, and the test then inspects the batches that arrived and the callbacks that ran.
 * The usage log is shared static state that travels along with batches, so the tests also count
 * its records before and after sending. Answers reach the client only while the message loop is
 * pumped, which is why most tests wait for callbacks or for an idle client before going on.
 */
#include "tests/Framework/service/KivoServiceFixture.h"

#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "bindings/KivoTalk/LogEventType.h"
#include "testing/rig/ClockHand.h"

#include <functional>

namespace {

using testservice::RequestKind;

class KivoServiceBatchTest : public KivoServiceFixture {};

TEST_F(KivoServiceBatchTest, QueueFunctionsRefuseAndQueueNothing)
{
    startClient();
    // Nothing is known yet: no user id, no session id.
    const struct {
        const char* name;
        // Each call is wrapped in a function so that it runs inside the loop, under its own trace
        // name, and not while the table is built.
        std::function<bool()> queue;
    } cases[] = {
        {"lineup without user id", [] { return KivoService::queueLineupRequest("mobile", 1, 0, onOk, nullptr, onFail, nullptr); }},
        {"find resource without session", [] { return KivoService::queueFindResourceRequest("x", true, onOk, nullptr, onFail, nullptr); }},
        {"schedule without session", [] { return KivoService::queueInteractionScheduleRequest("5", 0, 60, onOk, nullptr, onFail, nullptr); }},
        {"purchase model without session", [] { return KivoService::queueWebPurchaseModelRequest("m", onOk, nullptr, onFail, nullptr); }},
        {"subscriptions without session", [] { return KivoService::queueEnumSubscriptionsRequest(onOk, nullptr, onFail, nullptr); }},
        {"subscribe to no package", [] { return KivoService::queueSubscribeRequest("", onOk, nullptr, onFail, nullptr); }},
        {"unsubscribe from no package", [] { return KivoService::queueUnsubscribeRequest("", onOk, nullptr, onFail, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.queue());
    }
    EXPECT_EQ(client().getQueuedCount(), 0u);
    EXPECT_EQ(client().getBatchesSent(), 0);

    // With the client gone the static functions have no instance to work on. They must answer
    // false here, including the icon request, which needs no identifier.
    KivoService::cleanup();
    EXPECT_FALSE(queueIcon("a"));
    EXPECT_FALSE(KivoService::queueUpgradeRequest(onOk, nullptr, onFail, nullptr));
    EXPECT_FALSE(KivoService::sendLogs());
    EXPECT_EQ(service->batchCount(), 0u);
}

TEST_F(KivoServiceBatchTest, AfterTheFirstBatchNothingLeavesWithoutAnIdentifier)
{
    startClient();
    ASSERT_TRUE(queueIcon("first"));
    ASSERT_TRUE(waitForCallbacks(1));
    // The transport has to be idle before the next request is queued; otherwise "second" could be
    // waiting for a busy transport and not for an identifier.
    ASSERT_TRUE(waitForIdleClient());
    auto first = service->batch(0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->sessionId());
    EXPECT_FALSE(first->userId());
    EXPECT_FALSE(first->echoValue());

    // Accepted, but held back: neither a user id nor a session id is known.
    EXPECT_TRUE(queueIcon("second"));
    pump->runUntilIdle();
    EXPECT_EQ(service->batchCount(), 1u);
    EXPECT_EQ(client().getQueuedCount(), 1u);

    // One identifier is enough: the batch leaves with a user id and still without a session id.
    // The idle notification then gives the client the occasion to send what it held back.
    client().setUserId("user-9");
    KivoService::idleNotification();
    ASSERT_TRUE(waitForCallbacks(2));
    auto second = service->batch(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->userId(), "user-9");
    EXPECT_FALSE(second->sessionId());
    EXPECT_EQ(second->echoValue(), "echo-0"); // carried back from the first answer
    EXPECT_EQ(client().getBatchesSent(), 2);
}

TEST_F(KivoServiceBatchTest, RequestsQueuedWhileABatchIsOutLeaveTogetherInOrder)
{
    startClient();
    occupyTransport("a");
    ASSERT_TRUE(KivoService::queueBreakTimerConfigRequest(onOk, tag("b"), onFail, tag("b")));
    ASSERT_TRUE(KivoService::queueUpgradeRequest(onOk, tag("c"), onFail, tag("c")));
    // "a" is already with the service and no longer counts as queued, so the 2 are "b" and "c".
    EXPECT_EQ(client().getQueuedCount(), 2u);
    EXPECT_EQ(service->batchCount(), 1u);

    // An icon answer brings no identifier; with a user id the next batch may leave.
    client().setUserId("u");
    service->release();
    ASSERT_TRUE(waitForCallbacks(3));

    ASSERT_EQ(service->batchCount(), 2u);
    const auto second = service->batch(1);
    EXPECT_EQ(second->kinds(), (std::vector<RequestKind>{RequestKind::BreakTimer, RequestKind::Upgrade}));
    EXPECT_EQ(second->echoValue(), "echo-0");
    std::vector<std::string> order;
    for (const auto& s : seen())
        order.push_back(s.label + (s.success ? "+" : "-"));
    // Order holds across batches as well: "a" came from the first batch, "b" and "c" from the
    // second in the order they were queued.
    EXPECT_EQ(order, (std::vector<std::string>{"a+", "b+", "c+"}));
}

TEST_F(KivoServiceBatchTest, ABatchCarriesTheUsageLogOldestFirstAndTakesItOnlyWhenSent)
{
    startClient();
    Logging::logReporting("App", "one", "first", "m=1");
    Logging::logReporting("App", "two", "second", "m=2");
    ASSERT_TRUE(queueIcon("a"));
    // Handed to the transport: the records left the log with the batch.
    EXPECT_EQ(Logging::getLogCount(), 0);
    ASSERT_TRUE(service->waitForBatches(1));
    const auto batch = service->batch(0);
    ASSERT_TRUE(batch->hasClientLog());
    const auto events = batch->logEvents();
    // Exactly two, because startClient() emptied the log after init, so records from start-up
    // cannot slip in.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->name, "first");
    EXPECT_EQ(events[0]->type, "reporting");
    EXPECT_EQ(events[0]->source, "App");
    EXPECT_EQ(events[0]->category, "one");
    EXPECT_EQ(events[0]->message, "m=1");
    // A missing time and an empty one both fail this check, since value_or turns the former into
    // the latter.
    EXPECT_FALSE(events[0]->time.value_or("").empty());
    EXPECT_EQ(events[1]->name, "second");
    ASSERT_TRUE(waitForCallbacks(1));
}

TEST_F(KivoServiceBatchTest, ABatchWithoutRecordsStillCarriesAClientLog)
{
    startClient();
    ASSERT_TRUE(queueIcon("a"));
    ASSERT_TRUE(service->waitForBatches(1));
    const auto batch = service->batch(0);
    EXPECT_TRUE(batch->hasClientLog());
    EXPECT_TRUE(batch->logEvents().empty());
    EXPECT_EQ(batch->requestCount(), 1u);
    ASSERT_TRUE(waitForCallbacks(1));
}

TEST_F(KivoServiceBatchTest, ATransportThatCannotConnectLeavesQueueAndLogAlone)
{
    startClient(true, "not a host:80");
    ASSERT_NE(client().getNetwork(), nullptr); // made, though it never connects
    EXPECT_EQ(client().getNetwork()->getStatus(), NetworkStatus::Constructed);
    Logging::logReporting("App", "c", "kept", "");
    // Queueing succeeds because the request itself is valid; that nothing can be sent shows only
    // in the counts below.
    EXPECT_TRUE(queueIcon("a"));
    EXPECT_EQ(client().getQueuedCount(), 1u);
    EXPECT_EQ(client().getBatchesSent(), 0);
    EXPECT_EQ(Logging::getLogCount(), 1);
    // Sending the log directly fails as well, and the record must still be there for a later try.
    EXPECT_FALSE(KivoService::sendLogs());
    EXPECT_EQ(Logging::getLogCount(), 1);
}

TEST_F(KivoServiceBatchTest, SendLogsCarriesOnlyTheLog)
{
    startClient();
    // A known session and user must not travel with the logs.
    ASSERT_TRUE(queueIcon("a"));
    ASSERT_TRUE(waitForCallbacks(1));
    ASSERT_TRUE(waitForIdleClient());
    client().setUserId("u");
    // Drops whatever the icon exchange logged, so that the batch must hold the single record added
    // next.
    Logging::takeLogs();
    Logging::logReporting("App", "c", "last", "");

    ASSERT_TRUE(KivoService::sendLogs());
    EXPECT_EQ(Logging::getLogCount(), 0);
    ASSERT_TRUE(service->waitForBatches(2));
    const auto batch = service->batch(1);
    EXPECT_EQ(batch->requestCount(), 0u);
    EXPECT_FALSE(batch->userId());
    EXPECT_FALSE(batch->sessionId());
    // The first answer supplied an echo value, as an ordinary next batch would show, yet the log
    // batch leaves it out.
    EXPECT_FALSE(batch->echoValue());
    ASSERT_EQ(batch->logEvents().size(), 1u);
    EXPECT_EQ(batch->logEvents()[0]->name, "last");
}

TEST_F(KivoServiceBatchTest, SendLogsRefusesABusyTransportAndKeepsTheRecords)
{
    startClient();
    occupyTransport("a");
    Logging::logReporting("App", "c", "kept", "");
    EXPECT_FALSE(KivoService::sendLogs());
    EXPECT_EQ(Logging::getLogCount(), 1);
    service->release();
    ASSERT_TRUE(waitForCallbacks(1));
    // A refused call is not made up for later: after the held answer has arrived, the service has
    // still seen one batch, and the record stays in the log.
    EXPECT_EQ(service->batchCount(), 1u);
}

TEST_F(KivoServiceBatchTest, SendLogsAtShutDownDoesNotWaitForAStalledService)
{
    startClient();
    service->hold();
    Logging::logReporting("App", "c", "last", "");
    // sendLogs() blocks this thread while it waits, so the clock has to be moved from elsewhere.
    // The hand gets the full wait and a condition to start on, namely that the service holds one
    // request, so that time does not run before the batch has arrived.
    rig::ClockHand hand(pump->clock(), KivoService::kSendLogsWaitMs, [&] { return service->waitForHeld(1); });
    EXPECT_TRUE(KivoService::sendLogs()); // returns although no answer ever comes
    const auto waited = hand.finish();
    EXPECT_TRUE(waited.begun);
    // Together with the exact duration this shows that the wait ran to its limit and was not cut
    // short by an answer.
    EXPECT_FALSE(waited.endedEarly);
    EXPECT_EQ(waited.waited, KivoService::kSendLogsWaitMs);
    // The transport's worker is cancelled and joined; the service is still holding.
    EXPECT_EQ(service->heldCount(), 1u);
    // Cleanup happens before release(), so it must finish without the answer that the service is
    // still withholding.
    KivoService::cleanup();
    EXPECT_EQ(KivoService::getInstance(), nullptr);
    service->release();
}

TEST_F(KivoServiceBatchTest, SendLogsWaitsForItsAnswer)
{
    startClient();
    Logging::logReporting("App", "c", "last", "");
    ASSERT_TRUE(KivoService::sendLogs());
    // Nothing pumps the loop between the call and this check, so the answer was awaited inside
    // sendLogs(). The status is Complete and not Idle because the completion has not been handled
    // yet.
    EXPECT_EQ(client().getNetwork()->getStatus(), NetworkStatus::Complete);
    EXPECT_EQ(service->batchCount(), 1u);
}

} // namespace
