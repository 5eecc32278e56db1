/*
 * Runs the application's login against a scripted test service and checks what the screen is told,
 * what the service received and what is stored afterwards. Stored settings and scripted answers
 * have to be in place before startApp, because the login batch is built from the first and
 * answered from the second. waitForOutcome then pumps until the screen has been told, and the
 * tests insist on a single outcome. A stored UID makes the run that of a returning subscriber;
 * without one the batch also asks for a new account.
 */
#include "tests/e2e/login/LoginRig.h"

#include "Framework/service/KivoService.h"
#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "bindings/KivoTalk/LogEventType.h"
#include "bindings/KivoTalk/NewAccountRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "testing/rig/ClockHand.h"

#include <functional>

namespace {

using testservice::RequestKind;

// Adds a helper for tests that walk a table of bad answers. Those tests read batch(0), the
// outcomes and the message boxes by absolute position, so each row needs a run that starts from
// nothing.
class LoginTest : public LoginRig {
protected:
    // A login afresh (a new application and service), as a returning
    // subscriber unless `newAccount`, with the service scripted by `script`
    // first; its one outcome is a failure with the unreadable-answer code.
    void failToLogInAfresh(bool newAccount, const std::function<void()>& script)
    {
        // Discards the rig made by the framework or by the previous row. It must come before the
        // settings and the script, which would otherwise go to the rig being thrown away.
        TearDown();
        SetUp();
        // The stored UID decides the shape of the batch: two requests with it, three with
        // NewAccount as the last one without it.
        if (!newAccount)
            setting(PropertyManager::kSettingsKey, "UID", "user-4711");
        // The callers' lambdas look up `service` only when called, so at this point they reach the
        // service that SetUp has just made.
        script();
        startApp();
        // A failed ASSERT leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE before they read outcomes[0].
        ASSERT_TRUE(waitForOutcome());
        ASSERT_EQ(screen->outcomes.size(), 1u);
        EXPECT_FALSE(screen->outcomes[0].success);
        EXPECT_EQ(screen->outcomes[0].errorCode, KivoService::kMissingAnswerCode);
    }
};

TEST_F(LoginTest, FirstRunCreatesTheAccountAndStoresItsIdentifiers)
{
    startApp();
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(screen->outcomes.size(), 1u);
    EXPECT_TRUE(screen->outcomes[0].success);

    const auto login = service->batch(0);
    ASSERT_TRUE(login && login->document);
    EXPECT_EQ(login->kinds(),
              (std::vector<RequestKind>{RequestKind::StartSession, RequestKind::Authorization, RequestKind::NewAccount}));
    EXPECT_EQ(login->header("Content-Type"), "application/xml");
    EXPECT_EQ(login->target, "/?action=kivotalk&pad=0");
    // Index 2 relies on the order checked above: session, authorization, account. The pointer
    // refers into the document held by `login`.
    const auto* account = KivoTalk::Object::arrayGetDataObject(login->document->requests, 2)->newAccount.get();
    ASSERT_TRUE(account && account->vendorUserIdSignature);
    EXPECT_EQ(account->vendorUserIdSignature->size(), 28u);
    // The start-up record of the usage log went with the login.
    bool startupRecord = false;
    for (const auto* e : login->logEvents())
        startupRecord = startupRecord || e->name == "app.ids";
    EXPECT_TRUE(startupRecord);

    const auto uid = stored("UID");
    ASSERT_TRUE(uid);
    // rfind with position 0 is a prefix test: "user-12" gives 0, while "my-user-12" gives npos and
    // fails.
    EXPECT_EQ(uid->rfind("user-", 0), 0u);
    // A missing CID becomes an empty string, which fails the comparison instead of reading an
    // empty optional.
    EXPECT_EQ(stored("CID").value_or("").rfind("customer-", 0), 0u);
    EXPECT_EQ(KivoService::getInstance()->getUserId(), *uid);
}

TEST_F(LoginTest, AReturningSubscriberLogsInWithTheStoredIdentifier)
{
    setting(PropertyManager::kSettingsKey, "UID", "user-4711");
    setting(PropertyManager::kSettingsKey, "CID", "customer-12");
    startApp();
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(screen->outcomes.size(), 1u);
    EXPECT_TRUE(screen->outcomes[0].success);
    // No NewAccount request goes out, so the answer has no identifiers to store and both values
    // set above must survive the login.
    const auto login = service->batch(0);
    EXPECT_EQ(login->kinds(), (std::vector<RequestKind>{RequestKind::StartSession, RequestKind::Authorization}));
    EXPECT_EQ(login->userId(), "user-4711");
    EXPECT_EQ(stored("UID"), "user-4711");
    EXPECT_EQ(stored("CID"), "customer-12");
}

TEST_F(LoginTest, ARefusedLoginIsReportedOnceWithTheServicesCodeAndText)
{
    setting(PropertyManager::kSettingsKey, "UID", "user-4711");
    // Two different codes show which refusal counts: the one for the first request of the batch,
    // 1201, is reported and 1202 is not.
    service->setException(RequestKind::StartSession, 1201, "Your subscription has ended.");
    service->setException(RequestKind::Authorization, 1202, "Not authorized.");
    startApp();
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(screen->outcomes.size(), 1u);
    EXPECT_FALSE(screen->outcomes[0].success);
    EXPECT_EQ(screen->outcomes[0].errorCode, 1201);
    EXPECT_EQ(screen->outcomes[0].errorMessage, "Your subscription has ended.");
    EXPECT_TRUE(boxes->records().empty()); // the caller decides what to show
}

TEST_F(LoginTest, WithoutTheSigningKeyAFirstRunFailsWithoutTalkingToTheService)
{
    // With false the login ends on the client's side: the screen still gets an outcome with a
    // message, although no batch ever reached the service.
    startApp(false);
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(screen->outcomes.size(), 1u);
    EXPECT_FALSE(screen->outcomes[0].success);
    EXPECT_FALSE(screen->outcomes[0].errorMessage.empty());
    EXPECT_EQ(service->batchCount(), 0u);
    EXPECT_FALSE(stored("UID"));
}

TEST_F(LoginTest, AServiceThatIsDownFailsTheLogin)
{
    setting(PropertyManager::kSettingsKey, "UID", "user-4711");
    // Queued before startApp so that it hits the login batch. The expected code is the network
    // one, distinct from the code for an answer that arrived but could not be read.
    service->queueMisbehaviour(testservice::Misbehaviour::Reset);
    startApp();
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(screen->outcomes.size(), 1u);
    EXPECT_FALSE(screen->outcomes[0].success);
    EXPECT_EQ(screen->outcomes[0].errorCode, KivoService::kNetworkFailureCode);
}

TEST_F(LoginTest, AnAnswerWithAnOversizedTextFailsTheLoginAndNothingOfItIsKeptOrSentBack)
{
    const std::string huge(6 * 1024 * 1024, 's');
    const std::string longMessage(3 * 1024 * 1024, 'm');
    KivoTalk::SimpleResponseType session;
    session.startSession.emplace().sessionId = huge;
    // In each of the two account answers one identifier is huge and the other ordinary. Neither
    // may be stored, since the answer is refused as a whole.
    KivoTalk::SimpleResponseType user;
    user.newAccount.emplace().userId = huge;
    user.newAccount->customerId = "customer-1";
    KivoTalk::SimpleResponseType customer;
    customer.newAccount.emplace().userId = "user-1";
    customer.newAccount->customerId = huge;
    testservice::ExchangeScript echo;
    echo.echoValue = huge;
    testservice::ExchangeScript batchException;
    batchException.batchExceptionCode = 7;
    batchException.batchExceptionMessage = longMessage;
    // The scripts take the service as a parameter because it is replaced for each row. The
    // identifier rows need `newAccount`, as only then does the batch hold a NewAccount request to
    // answer.
    const struct {
        const char* name;
        bool newAccount;
        std::function<void(testservice::TestService&)> script;
    } cases[] = {
        {"session id", false, [&](auto& s) { s.setAnswer(RequestKind::StartSession, session); }},
        {"echo value", false, [&](auto& s) { s.queueExchange(echo); }},
        {"user id", true, [&](auto& s) { s.setAnswer(RequestKind::NewAccount, user); }},
        {"customer id", true, [&](auto& s) { s.setAnswer(RequestKind::NewAccount, customer); }},
        {"exception message", false, [&](auto& s) { s.setException(RequestKind::Authorization, 7, longMessage); }},
        {"batch exception message", false, [&](auto& s) { s.queueExchange(batchException); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(failToLogInAfresh(c.newAccount, [&] { c.script(*service); }));
        EXPECT_EQ(screen->outcomes[0].errorMessage, "The service sent an answer that could not be read.");
        std::vector<std::string> alerts;
        for (const auto& r : boxes->records())
            alerts.push_back(r.text);
        // Comparing the whole list also proves that the alert came up just once.
        EXPECT_EQ(alerts, std::vector<std::string>{"Cannot Unmarshall Kivotalk Response"});

        KivoService* client = KivoService::getInstance();
        // Both values are checked in every row, not just the one that was oversized.
        EXPECT_EQ(client->getSessionId(), "");
        EXPECT_EQ(client->getEchoValue(), "");
        EXPECT_EQ(stored("UID"), c.newAccount ? std::nullopt : std::optional<std::string>("user-4711"));
        EXPECT_FALSE(stored("CID"));

        // The next batch (a request when the user is known, the shut-down
        // logs in any case) carries nothing of that answer.
        ASSERT_TRUE(KivoService::queueUpgradeRequest(nullptr, nullptr, nullptr, nullptr));
        // A known user's upgrade request makes a batch of its own, so login, upgrade and logs add
        // up to 3. Without a user it is login and logs, 2.
        if (!c.newAccount) {
            // The batch count says the service has the request, the sent count of 0 that the
            // client is done with it; shutting down sooner could mix the two steps.
            ASSERT_TRUE(pump->runUntil([&] { return service->batchCount() >= 2 && client->getSentCount() == 0; },
                                       1000, std::chrono::seconds(10)));
        }
        app->shutDown();
        ASSERT_TRUE(service->waitForBatches(c.newAccount ? 2 : 3));
        for (const auto& later : service->batches()) {
            // Batch 0 is the login itself, sent before the bad answer existed.
            if (later.index == 0)
                continue;
            SCOPED_TRACE(later.index);
            // 64 KiB is far below the smallest oversized text, 3 MiB, so a copy of one could not
            // hide in the body.
            EXPECT_LT(later.body.size(), 64u * 1024);
            EXPECT_FALSE(later.sessionId());
            EXPECT_FALSE(later.echoValue());
        }
    }
}

// These answers are well-formed and of ordinary size, so they fail with a specific message and
// without the alert that an unreadable answer raises.
TEST_F(LoginTest, ALoginAnsweredWithElementsOfTheWrongShapeFails)
{
    constexpr const char* kNoSession = "The service did not start a session.";
    constexpr const char* kNotAuthorized = "The service did not authorize this phone.";
    // Elements answer requests by position, and the first gap picks the message: two empty
    // elements lack both answers, yet only the missing session is reported.
    const struct {
        const char* name;
        bool newAccount;
        const char* elements;
        const char* message;
    } cases[] = {
        {"two empty elements", false, "<simpleResponse/><simpleResponse/>", kNoSession},
        {"answers swapped", false,
         R"(<simpleResponse authorization=""/><simpleResponse><startSession sessionId="s1"/></simpleResponse>)",
         kNoSession},
        {"a session without an id", false,
         R"(<simpleResponse><startSession/></simpleResponse><simpleResponse authorization=""/>)", kNoSession},
        {"an empty session id", false,
         R"(<simpleResponse><startSession sessionId=""/></simpleResponse><simpleResponse authorization=""/>)",
         kNoSession},
        {"the authorization answered with a session", false,
         R"(<simpleResponse><startSession sessionId="s1"/></simpleResponse>)"
         R"(<simpleResponse><startSession sessionId="s2"/></simpleResponse>)",
         kNotAuthorized},
        {"both answers in the first element", false,
         R"(<simpleResponse authorization=""><startSession sessionId="s1"/></simpleResponse><simpleResponse/>)",
         kNotAuthorized},
        {"a new account answered empty", true,
         R"(<simpleResponse><startSession sessionId="s1"/></simpleResponse><simpleResponse authorization=""/>)"
         R"(<simpleResponse/>)",
         "The service did not create an account."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testservice::ExchangeScript script;
        script.rawBody = std::string(R"(<?xml version="1.0" encoding="UTF-8"?><kivotalkResponse><responses>)")
            + c.elements + "</responses></kivotalkResponse>";
        ASSERT_NO_FATAL_FAILURE(failToLogInAfresh(c.newAccount, [&] { service->queueExchange(script); }));
        EXPECT_EQ(screen->outcomes[0].errorMessage, c.message);
        EXPECT_TRUE(boxes->records().empty());
        EXPECT_EQ(stored("UID"), c.newAccount ? std::nullopt : std::optional<std::string>("user-4711"));
    }
}

TEST_F(LoginTest, ShutDownSendsTheRemainingLogsAndDoesNotHangOnAStalledService)
{
    setting(PropertyManager::kSettingsKey, "UID", "user-4711");
    startApp();
    ASSERT_TRUE(waitForOutcome());
    ASSERT_TRUE(service->waitForBatches(1));

    // The records made since the login leave with the shut-down batch, and
    // shut-down waits for its answer no longer than the bound.
    service->hold();
    // Set up before shutDown, because that call does not return until its wait is over. The hand
    // gets the bound and a condition that holds once the batch is stuck at the service.
    rig::ClockHand hand(pump->clock(), KivoService::kSendLogsWaitMs, [&] { return service->waitForHeld(1); });
    app->shutDown();
    const auto waited = hand.finish();
    EXPECT_TRUE(waited.begun);
    EXPECT_FALSE(waited.endedEarly);
    // Together with `endedEarly` being false, this pins the wait to the full bound and no longer.
    EXPECT_EQ(waited.waited, KivoService::kSendLogsWaitMs);
    ASSERT_TRUE(service->waitForBatches(2));
    const auto last = service->batch(1);
    EXPECT_EQ(last->requestCount(), 0u);
    // This record can only arise after the login was answered, so finding it proves that later
    // records are sent too.
    bool loginRecord = false;
    for (const auto* e : last->logEvents())
        loginRecord = loginRecord || e->name == "request.authorization.success";
    EXPECT_TRUE(loginRecord);
    EXPECT_EQ(KivoService::getInstance(), nullptr);
    EXPECT_EQ(Vending::getInstance(), nullptr);
    // Released only at the end, so the answer stays held throughout the shut-down.
    service->release();
}

} // namespace
