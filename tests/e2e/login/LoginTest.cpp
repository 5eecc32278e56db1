#include "tests/e2e/login/LoginRig.h"

#include "Framework/service/KivoService.h"
#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "bindings/KivoTalk/LogEventType.h"
#include "bindings/KivoTalk/NewAccountRequestType.h"
#include "testing/harness/ClockHand.h"

namespace {

using testservice::RequestKind;

class LoginTest : public LoginRig {};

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
    EXPECT_EQ(uid->rfind("user-", 0), 0u);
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
    const auto login = service->batch(0);
    EXPECT_EQ(login->kinds(), (std::vector<RequestKind>{RequestKind::StartSession, RequestKind::Authorization}));
    EXPECT_EQ(login->userId(), "user-4711");
    EXPECT_EQ(stored("UID"), "user-4711");
    EXPECT_EQ(stored("CID"), "customer-12");
}

TEST_F(LoginTest, ARefusedLoginIsReportedOnceWithTheServicesCodeAndText)
{
    setting(PropertyManager::kSettingsKey, "UID", "user-4711");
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
    service->queueMisbehaviour(testservice::Misbehaviour::Reset);
    startApp();
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(screen->outcomes.size(), 1u);
    EXPECT_FALSE(screen->outcomes[0].success);
    EXPECT_EQ(screen->outcomes[0].errorCode, KivoService::kNetworkFailureCode);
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
    harness::ClockHand hand(pump->clock(), KivoService::kSendLogsWaitMs, [&] { return service->waitForHeld(1); });
    app->shutDown();
    const auto waited = hand.finish();
    EXPECT_TRUE(waited.begun);
    EXPECT_FALSE(waited.endedEarly);
    EXPECT_EQ(waited.waited, KivoService::kSendLogsWaitMs);
    ASSERT_TRUE(service->waitForBatches(2));
    const auto last = service->batch(1);
    EXPECT_EQ(last->requestCount(), 0u);
    bool loginRecord = false;
    for (const auto* e : last->logEvents())
        loginRecord = loginRecord || e->name == "request.authorization.success";
    EXPECT_TRUE(loginRecord);
    EXPECT_EQ(KivoService::getInstance(), nullptr);
    EXPECT_EQ(Vending::getInstance(), nullptr);
    service->release();
}

} // namespace
