/*
 * Runs KivoService start-up and login against a scripted test service and checks what the caller
 * is told, which requests go out and what ends up in PropertyManager. The usual path is
 * startClient(), then login() with callbacks that write into a LoginResult, then waitForResult(),
 * which turns the pump until a callback has run. Tests then let the pump go idle before they
 * count, so that a surplus report would show. Answers are scripted before the login, because the
 * service applies them to the batch which that login sends. CreatorGate and HangingHandler serve
 * the time-out test, where another thread has to be held at a known point.
 */
#include "tests/Framework/service/KivoServiceFixture.h"

#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "bindings/KivoTalk/NewAccountRequestType.h"
#include "bindings/KivoTalk/NewAccountResponseType.h"

#include "Framework/ui/EventHandler.h"
#include "testing/rig/ClockHand.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace {

using testservice::ExchangeScript;
using testservice::RequestKind;

// What the login's caller was told. The client fills the StartupError part
// before a failure.
struct LoginResult : StartupError {
    int successes = 0;
    // Kept as a list rather than a single value, so that a failure reported twice is seen as two
    // entries.
    std::vector<std::pair<int, std::string>> failures;
};

// Startup() receives &result as a plain LoginResult pointer for this callback, so one cast from
// void* gives the object back.
void loginSucceeded(void* data) { ++static_cast<LoginResult*>(data)->successes; }
void loginFailed(void* data)
{
    // The failure data was passed as a StartupError*, so the void* must first go back to exactly
    // that type. Only the second cast, from base to derived, may adjust the address; casting void*
    // straight to LoginResult* would be right only if the base happened to lie at offset zero.
    auto* result = static_cast<LoginResult*>(static_cast<StartupError*>(data));
    result->failures.emplace_back(result->errorCode, result->errorMessage);
}

class KivoServiceStartupTest : public KivoServiceFixture {
protected:
    // Gives the two callbacks different views of the same object: the whole LoginResult for
    // success, its StartupError base for failure. The client keeps these pointers after the call
    // returns, so result has to outlive the login or clearStartup() has to be called. The return
    // value says only that the login was started, not how it ended.
    bool login(const std::string& uid, bool newAccount)
    {
        return KivoService::Startup(uid, PropertyManager::getProperty("VUID"), "", newAccount, loginSucceeded, &result,
                                    loginFailed, static_cast<StartupError*>(&result));
    }
    // Returns true as soon as one report of either kind has arrived, and false if the limits run
    // out first. It does not prove that the report was the last one; callers use runUntilIdle()
    // for that. The sum starts above zero if result still holds an earlier login's report, so
    // result must be reset before a second login is awaited.
    bool waitForResult()
    {
        return pump->runUntil([&] { return result.successes + result.failures.size() > 0; }, 1000,
                              std::chrono::seconds(10));
    }

    LoginResult result;
};

// A handler that holds the creator thread in its registration until opened.
struct CreatorGate {
    // Guards the three flags. They go from false to true and are never set back, so a waiter that
    // comes late still finds what it waits for.
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
    bool freed = false;

    // The pointer to member picks the flag, so one condition variable serves all three. The
    // predicate is checked before sleeping and after each wake-up, which covers a flag set
    // earlier, a spurious wake-up and a change to one of the other flags. Gives false if the flag
    // is still unset after five seconds.
    bool waitFor(bool CreatorGate::*flag)
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return this->*flag; });
    }
    bool is(bool CreatorGate::*flag)
    {
        std::lock_guard guard(lock);
        return this->*flag;
    }
    // The inner block releases the lock before the notification, so a woken thread does not run
    // straight into a held mutex. All waiters are notified because they may be waiting for
    // different flags; waking just one could pick a thread whose flag has not changed.
    void set(bool CreatorGate::*flag)
    {
        {
            std::lock_guard guard(lock);
            this->*flag = true;
        }
        changed.notify_all();
    }
};

class HangingHandler : public EventHandler {
public:
    // Ownership of the gate is shared with the test, so the flags can still be read after the
    // handler has been destroyed.
    explicit HangingHandler(std::shared_ptr<CreatorGate> gate) : m_gate(std::move(gate)) {}
    // The destructor body runs before m_gate is released, so the gate still exists when the flag
    // is set, even if this were the last reference.
    ~HangingHandler() override { m_gate->set(&CreatorGate::freed); }
    bool registerEvents() override
    {
        // Must come before the lock is taken below: set() locks the same non-recursive mutex, and
        // calling it with the guard held would block this thread for good.
        m_gate->set(&CreatorGate::entered);
        std::unique_lock guard(m_gate->lock);
        // Has no time limit, so the calling thread stays here until the test sets open. wait()
        // gives up the mutex meanwhile, which lets the test read and set flags.
        m_gate->changed.wait(guard, [&] { return m_gate->open; });
        return true;
    }
    bool handleEvent(Event*) override { return false; }

private:
    std::shared_ptr<CreatorGate> m_gate;
};

TEST_F(KivoServiceStartupTest, AHungCreatorFailsStartUpAtTheTimeOutAndCleansUpAfterItself)
{
    setString(PropertyManager::kOverrideKey, "HOST", service->hostValue());
    PhoneManager::init();
    ASSERT_TRUE(PropertyManager::init());
    auto gate = std::make_shared<CreatorGate>();
    // Set up before init(), because init() blocks this thread until the time-out and could not be
    // followed by anything that moves the clock. The condition ties the hand to the moment when
    // the creator is really inside registerEvents().
    rig::ClockHand hand(pump->clock(), KivoService::kInitTimeoutMs,
                            [gate] { return gate->waitFor(&CreatorGate::entered); });
    // The test keeps no pointer to the handler and never deletes it. That it is freed later,
    // through the creator, is what the freed flag shows.
    EXPECT_FALSE(KivoService::init(new HangingHandler(gate)));
    const auto waited = hand.finish();
    EXPECT_TRUE(waited.begun);
    EXPECT_FALSE(waited.endedEarly);
    EXPECT_EQ(waited.waited, KivoService::kInitTimeoutMs);
    EXPECT_EQ(KivoService::getInstance(), nullptr);

    // The creator, still held, ends by itself and frees the control with its handler.
    EXPECT_FALSE(gate->is(&CreatorGate::freed));
    // Lets registerEvents() return true, so the creator finishes normally but too late. The second
    // getInstance() check shows that this late success is not published after init() has already
    // returned false.
    gate->set(&CreatorGate::open);
    EXPECT_TRUE(gate->waitFor(&CreatorGate::freed));
    EXPECT_EQ(KivoService::getInstance(), nullptr);

    // A later start-up is not hindered.
    ASSERT_TRUE(KivoService::init(nullptr));
    ASSERT_TRUE(queueIcon("a"));
    ASSERT_TRUE(waitForCallbacks(1));
    EXPECT_TRUE(seen()[0].success);
}

TEST_F(KivoServiceStartupTest, ANewSubscriberGetsAnAccountSignedAndStored)
{
    startClient();
    const std::string vuid = PropertyManager::getProperty("VUID");
    ASSERT_FALSE(vuid.empty());
    ASSERT_TRUE(login("", true));
    ASSERT_TRUE(waitForResult());
    // Any further callback would be delivered here, so the counts below mean "exactly one success"
    // and not just "at least one".
    pump->runUntilIdle();

    EXPECT_EQ(result.successes, 1);
    EXPECT_TRUE(result.failures.empty());
    const auto batch = service->batch(0);
    ASSERT_TRUE(batch && batch->document);
    // The login sends its three requests in a single batch, in this order. The lookups at index 2
    // and index 1 below depend on it.
    EXPECT_EQ(batch->kinds(),
              (std::vector<RequestKind>{RequestKind::StartSession, RequestKind::Authorization, RequestKind::NewAccount}));
    // No user id exists until the NewAccount request in this very batch is answered, so the batch
    // goes out without one.
    EXPECT_FALSE(batch->userId());
    const auto* account = KivoTalk::Object::arrayGetDataObject(batch->document->requests, 2)->newAccount.get();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->vendorUserId, vuid);
    EXPECT_EQ(account->vendorUserIdSignature, Utils::HMAC_SHA1(vuid));
    // An SHA-1 digest has 20 bytes; Base64 turns that into seven groups of four characters,
    // padding included, which makes 28.
    EXPECT_EQ(account->vendorUserIdSignature->size(), 28u);
    EXPECT_FALSE(account->extra);
    EXPECT_EQ(account->vid, PropertyManager::getProperty("VID"));
    EXPECT_EQ(account->device, PropertyManager::getProperty("DEVICE"));
    EXPECT_EQ(account->releaseId, PropertyManager::getProperty("RELEASEID"));
    EXPECT_EQ(account->version, PropertyManager::getProperty("VERSION"));
    const auto* auth = KivoTalk::Object::arrayGetDataObject(batch->document->requests, 1)->authorization.get();
    ASSERT_NE(auth, nullptr);
    EXPECT_EQ(auth->vendorUserId, vuid);

    // The service's basic answers: "user-<n>", "customer-<n>", "session-<n>".
    const std::string uid = PropertyManager::getProperty("UID");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "begins with" and anything else is npos.
    EXPECT_EQ(uid.rfind("user-", 0), 0u);
    EXPECT_EQ(PropertyManager::getProperty("CID").rfind("customer-", 0), 0u);
    EXPECT_EQ(client().getUserId(), uid);
    EXPECT_EQ(client().getSessionId().rfind("session-", 0), 0u);
    EXPECT_EQ(Utils::getSessionID(), client().getSessionId());

    // Later batches carry the identifiers.
    ASSERT_TRUE(queueIcon("next"));
    ASSERT_TRUE(waitForCallbacks(1));
    EXPECT_EQ(service->batch(1)->userId(), uid);
    EXPECT_EQ(service->batch(1)->sessionId(), client().getSessionId());
}

TEST_F(KivoServiceStartupTest, AReturningSubscriberLogsInWithoutANewAccount)
{
    startClient();
    ASSERT_TRUE(login("user-77", false));
    ASSERT_TRUE(waitForResult());
    pump->runUntilIdle();
    EXPECT_EQ(result.successes, 1);
    EXPECT_TRUE(result.failures.empty());
    const auto batch = service->batch(0);
    EXPECT_EQ(batch->kinds(), (std::vector<RequestKind>{RequestKind::StartSession, RequestKind::Authorization}));
    EXPECT_EQ(batch->userId(), "user-77");
    // The id given by the caller goes into the batch but is not written to the UID property; that
    // is done for a newly created account.
    EXPECT_EQ(PropertyManager::getProperty("UID"), "");
}

TEST_F(KivoServiceStartupTest, AFailedLoginReportsOnceWithTheFirstFailure)
{
    KivoTalk::SimpleResponseType noUser;
    // An account answer that has a customer id but lacks the user id. The script that uses it
    // captures it by reference, so it has to live as long as the table.
    noUser.newAccount.emplace().customerId = "c-1";
    const struct {
        const char* name;
        bool newAccount;
        std::function<void(testservice::TestService&)> script;
        int code;
        const char* message; // null: not checked
    } cases[] = {
        {"authorization refused", false,
         [](auto& s) { s.setException(RequestKind::Authorization, 401, "This phone is not subscribed."); }, 401,
         "This phone is not subscribed."},
        {"both refused: the first wins", false,
         [](auto& s) {
             s.setException(RequestKind::StartSession, 5, "No session");
             s.setException(RequestKind::Authorization, 6, "Not allowed");
         },
         5, "No session"},
        {"new account without a user id", true,
         [&](auto& s) { s.setAnswer(RequestKind::NewAccount, noUser); }, KivoService::kMissingAnswerCode,
         "The service did not create an account."},
        {"new account refused", true, [](auto& s) { s.setException(RequestKind::NewAccount, 9, ""); }, 9, ""},
        {"an answer missing", true,
         [](auto& s) {
             // The login sends three requests and the service answers two, so StartSession and
             // Authorization succeed and NewAccount is the one left without an answer.
             ExchangeScript script;
             script.maxAnswers = 2;
             s.queueExchange(script);
         },
         KivoService::kMissingAnswerCode, "The service did not answer this request."},
        {"the exchange failed", false, [](auto& s) { s.queueMisbehaviour(testservice::Misbehaviour::ServerError); },
         KivoService::kNetworkFailureCode, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh client and service by running the fixture's steps by hand. The
        // first TearDown() closes the SetUp() that the framework ran, and the framework's own
        // final TearDown() closes the last one made here.
        TearDown();
        SetUp();
        // The base fixture knows nothing of this member, so TearDown() and SetUp() leave the
        // previous case's failure in it.
        result = LoginResult{};
        startClient();
        c.script(*service);
        ASSERT_TRUE(login(c.newAccount ? "" : "user-1", c.newAccount));
        ASSERT_TRUE(waitForResult());
        pump->runUntilIdle();
        EXPECT_EQ(result.successes, 0);
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].first, c.code);
        if (c.message) {
            EXPECT_EQ(result.failures[0].second, c.message);
        }
        EXPECT_EQ(PropertyManager::getProperty("UID"), "");
    }
}

// Runs each text once at its bound and once one byte above it. The larger text must make the
// client discard the complete answer, including parts that were fine by themselves, and leave no
// trace of it in the session, the properties or the log.
TEST_F(KivoServiceStartupTest, TextsUpToTheirBoundAreTakenAndOneByteMoreRefusesTheWholeAnswer)
{
    const struct {
        const char* name;
        bool newAccount;
        std::size_t bound;
        std::function<void(testservice::TestService&, const std::string&)> script;
    } cases[] = {
        {"session id", false, KivoService::kMaxSessionIdBytes,
         [](auto& s, const std::string& text) {
             KivoTalk::SimpleResponseType a;
             a.startSession.emplace().sessionId = text;
             s.setAnswer(RequestKind::StartSession, a);
         }},
        {"echo value", false, KivoService::kMaxEchoValueBytes,
         [](auto& s, const std::string& text) {
             ExchangeScript script;
             script.echoValue = text;
             s.queueExchange(script);
         }},
        {"user id", true, KivoService::kMaxUserIdBytes,
         [](auto& s, const std::string& text) {
             KivoTalk::SimpleResponseType a;
             a.newAccount.emplace().userId = text;
             s.setAnswer(RequestKind::NewAccount, a);
         }},
        {"customer id", true, KivoService::kMaxUserIdBytes,
         [](auto& s, const std::string& text) {
             KivoTalk::SimpleResponseType a;
             // The user id is filled in because an account without one fails by itself, which
             // would hide whether the length of the customer id was the cause.
             a.newAccount.emplace().userId = "user-1";
             a.newAccount->customerId = text;
             s.setAnswer(RequestKind::NewAccount, a);
         }},
        {"exception message", false, KivoService::kMaxExceptionMessageBytes,
         [](auto& s, const std::string& text) { s.setException(RequestKind::Authorization, 7, text); }},
        {"batch exception message", false, KivoService::kMaxExceptionMessageBytes,
         [](auto& s, const std::string& text) {
             ExchangeScript script;
             script.batchExceptionCode = 7;
             script.batchExceptionMessage = text;
             s.queueExchange(script);
         }},
    };
    const std::string unreadable = "KivoService: Cannot Unmarshall Kivotalk Response";
    for (const auto& c : cases) {
        for (const std::size_t size : {c.bound, c.bound + 1}) {
            SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(size));
            TearDown();
            SetUp();
            result = LoginResult{};
            startClient();
            c.script(*service, std::string(size, 'x'));
            ASSERT_TRUE(login(c.newAccount ? "" : "user-1", c.newAccount));
            ASSERT_TRUE(waitForResult());
            pump->runUntilIdle();
            const auto alerts = alertTexts();
            // The alert is what tells an unreadable answer from a login that failed for another
            // reason, such as the scripted exceptions with code 7.
            const bool refused = std::find(alerts.begin(), alerts.end(), unreadable) != alerts.end();
            EXPECT_EQ(refused, size > c.bound);
            // At the bound the exception cases still end in a failure, as they should, so success
            // is not demanded here. What must not appear is the code that stands for an answer the
            // client could not use.
            if (size <= c.bound) {
                for (const auto& f : result.failures) {
                    EXPECT_NE(f.first, KivoService::kMissingAnswerCode);
                }
                continue;
            }
            EXPECT_EQ(result.successes, 0);
            ASSERT_EQ(result.failures.size(), 1u);
            EXPECT_EQ(result.failures[0], std::make_pair(KivoService::kMissingAnswerCode,
                                                         std::string("The service sent an answer that could not be read.")));
            EXPECT_EQ(client().getSessionId(), "");
            EXPECT_EQ(client().getEchoValue(), "");
            // A returning subscriber's id came from the caller and not from the refused answer, so
            // it stays. For a new account there is nothing to keep.
            EXPECT_EQ(client().getUserId(), c.newAccount ? "" : "user-1");
            EXPECT_EQ(PropertyManager::getProperty("UID"), "");
            EXPECT_EQ(PropertyManager::getProperty("CID"), "");
            // The refused text is bound + 1 bytes long, so a message shorter than the bound cannot
            // contain it whole.
            for (const auto& r : logRecords()) {
                EXPECT_LT(r.message.size(), c.bound);
            }
        }
    }
}

TEST_F(KivoServiceStartupTest, WithoutTheSigningKeyANewAccountFailsAndNothingIsSent)
{
    startClient(false);
    ASSERT_TRUE(login("", true));
    ASSERT_TRUE(waitForResult());
    pump->runUntilIdle();
    EXPECT_EQ(result.successes, 0);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].first, KivoService::kSigningFailureCode);
    EXPECT_NE(result.failures[0].second.find("signing key"), std::string::npos);
    EXPECT_EQ(client().getQueuedCount(), 0u);
    EXPECT_EQ(service->batchCount(), 0u);

    // A login whose owner went away before the result reports nothing.
    result = LoginResult{};
    // Startup() returns true even though signing will fail: the failure is delivered later through
    // the pump. That leaves time for clearStartup() to withdraw the callbacks before they run.
    ASSERT_TRUE(login("", true));
    KivoService::clearStartup();
    pump->runUntilIdle();
    EXPECT_EQ(result.successes + result.failures.size(), 0u);

    // A returning subscriber needs no signature.
    ASSERT_TRUE(login("user-3", false));
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(result.successes, 1);
}

TEST_F(KivoServiceStartupTest, ALoginStartedAgainCountsOnlyItsOwnAnswers)
{
    startClient();
    service->hold();
    ASSERT_TRUE(login("user-1", false));
    // Makes sure that the first batch has reached the service before the second login starts.
    // Otherwise the two logins might not overlap at all.
    ASSERT_TRUE(service->waitForHeld(1));
    // The second login waits for the first batch; only its answers count.
    LoginResult second;
    ASSERT_TRUE(KivoService::Startup("user-1", "5550000", "", false, loginSucceeded, &second, loginFailed,
                                     static_cast<StartupError*>(&second)));
    service->release();
    // waitForResult() looks at the member result, which must stay empty here, so the wait is
    // written out for the second object.
    ASSERT_TRUE(pump->runUntil([&] { return second.successes > 0 || !second.failures.empty(); }, 1000,
                               std::chrono::seconds(10)));
    pump->runUntilIdle();
    // The first batch is sent and released like the second, hence two batches in total, but its
    // answers reach neither callback of the replaced login.
    EXPECT_EQ(result.successes + result.failures.size(), 0u);
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(service->batchCount(), 2u);
}

// startClient() is left out on purpose: both entry points must refuse with false when there is no
// client, rather than queue anything.
TEST_F(KivoServiceStartupTest, WithoutTheClientNoLoginStarts)
{
    EXPECT_FALSE(login("", true));
    EXPECT_FALSE(KivoService::queueStartupRequests(true, true, false, "5", "", nullptr, {}, {}));
}

} // namespace
