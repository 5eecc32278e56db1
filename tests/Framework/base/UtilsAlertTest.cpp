/*
 * Tests the helpers in Utils that show alerts, count fake progress, send text messages and open
 * the debug log, all on a headless rig with simulated time. A scripted answerer stands in for the
 * user: it closes each message box and records what the box showed. Alerts block their caller but
 * keep the message pump turning, so several tests look at what happens while a box is open. Usage
 * records, posted events and the SMS simulator supply the rest of the evidence.
 */
#include "tests/Framework/service/TempHomeFixture.h"

#include "Debug/Debug.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/service/Logging.h"
#include "Framework/service/PhoneManager.h"
#include "platform/device/SmsSimulator.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"

namespace {

using plat::MessageBoxIcon;
using plat::MessageBoxResult;

// The application's loop as far as alerts need it: timer-table records are
// delivered, every message is recorded.
class UtilsAlertTest : public TempHomeFixture {
protected:
    rig::HeadlessRig::Options rigOptions() const override
    {
        // Keeps the base options and adds the application's behaviour; the timers in these tests
        // depend on it.
        return rig::HeadlessRig::asApplication(TempHomeFixture::rigOptions());
    }
    void SetUp() override
    {
        TempHomeFixture::SetUp();
        // Borrowed from the rig, so it is set only after the base SetUp() and must not be deleted
        // here.
        answerer = &rig.alerts();
        plat::SmsSimulator::instance().reset();
    }
    void TearDown() override
    {
        // The running count, the debug log and the simulator outlive the fixture object, so each
        // is reset before the base class takes the rig down.
        Utils::stopFakeProgress();
        Utils::cleanUpDebug();
        PropertyManager::cleanup();
        PhoneManager::cleanup();
        plat::SmsSimulator::instance().reset();
        TempHomeFixture::TearDown();
    }
    // Settings from the registry store, as at start-up. DEBUG has a built-in
    // default, so only the override key changes it.
    void startSettings(std::initializer_list<std::pair<const char*, const char*>> overrides)
    {
        // Written before init(), which reads the override key once.
        for (const auto& [name, value] : overrides)
            setString(PropertyManager::kOverrideKey, name, value);
        PhoneManager::init();
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(PropertyManager::init());
    }
    std::vector<std::string> alertLog() const
    {
        // Texts of the alert records in log order, which is the order in which the boxes closed.
        // Other records and empty slots are skipped.
        std::vector<std::string> out;
        for (int i = 0; i < Logging::getLogCount(); ++i) {
            auto r = Logging::getLogInfo(i);
            if (r && r->name == "app.alert")
                out.push_back(r->message);
        }
        return out;
    }

    plat::ScriptedMessageBoxAnswerer* answerer = nullptr;
};

TEST_F(UtilsAlertTest, KindChoosesTheIcon)
{
    // The kind is matched exactly and with case. "Error", "WARNING" and an empty kind still give a
    // box, but without an icon.
    const struct {
        const char* kind;
        MessageBoxIcon icon;
    } cases[] = {
        {"ERROR", MessageBoxIcon::Error},      {"INFO", MessageBoxIcon::Information},
        {"WARN", MessageBoxIcon::Warning},     {"Error", MessageBoxIcon::None},
        {"", MessageBoxIcon::None},            {"WARNING", MessageBoxIcon::None},
    };
    for (const auto& c : cases)
        Utils::KivoAlert(std::string("text ") + c.kind, "Title", c.kind);

    const auto& records = answerer->records();
    // Has to stop the test on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(records.size(), std::size(cases));
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].icon, cases[i].icon) << cases[i].kind;
        EXPECT_EQ(records[i].text, std::string("text ") + cases[i].kind);
        EXPECT_EQ(records[i].title, "Title");
        EXPECT_EQ(records[i].buttons, plat::MessageBoxButtons::Ok);
        EXPECT_EQ(records[i].owner, window);
    }
}

TEST_F(UtilsAlertTest, UsageRecordIsMadeAfterTheBoxCloses)
{
    bool checked = false;
    // Runs at the moment the box opens, when the flag must be up and the record not yet made.
    answerer->setOnOpen([&](const plat::ScriptedMessageBoxAnswerer::Record&) {
        EXPECT_TRUE(Utils::isMessageBoxUp());
        EXPECT_TRUE(alertLog().empty());
        checked = true;
    });
    EXPECT_FALSE(Utils::isMessageBoxUp());
    Utils::KivoAlert("Network State out of sync!", "KivoService", "ERROR");
    // Without this the test would pass even if the box never opened and the callback never ran.
    EXPECT_TRUE(checked);
    EXPECT_FALSE(Utils::isMessageBoxUp());
    EXPECT_EQ(alertLog(), (std::vector<std::string>{"Network State out of sync!"}));
}

// A global because the callback is a plain function that is given no context here; the test sets
// it back to zero first.
int g_timerRuns = 0;
void timerAlert(void*)
{
    ++g_timerRuns;
    // An alert raised while another is open stacks on top of it.
    Utils::KivoAlert("inner", "", "INFO");
    // Closing the inner box must not clear the state for the outer one, so it stays true until the
    // last box is gone.
    EXPECT_TRUE(Utils::isMessageBoxUp()); // the outer box is still open
}

TEST_F(UtilsAlertTest, EventsAndTimersRunWhileTheBoxIsOpen)
{
    g_timerRuns = 0;
    ASSERT_TRUE(Callback::addCallback(timerAlert, nullptr, 500));
    Events::postEvent(KivoEvent::Render);
    // Answers are used in the order in which boxes open. The outer box stays for 1000 ms, so the
    // 500 ms timer fires halfway through; the inner box then takes the second answer and closes at
    // once.
    answerer->answer(MessageBoxResult::Ok, 1000); // the outer box, after a second
    answerer->answer(MessageBoxResult::Ok);       // the inner one at once

    Utils::KivoAlert("outer", "", "ERROR");

    EXPECT_EQ(g_timerRuns, 1);
    EXPECT_EQ(countOf(toNumber(KivoEvent::Render)), 1);
    ASSERT_EQ(answerer->records().size(), 2u);
    // The gap equals the timer's delay, which proves that simulated time moved on while the outer
    // box was waiting.
    EXPECT_EQ(answerer->records()[1].openedAt - answerer->records()[0].openedAt, 500u);
    EXPECT_FALSE(Utils::isMessageBoxUp());
    // The inner alert comes first because a record is made on closing, not on opening.
    EXPECT_EQ(alertLog(), (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(UtilsAlertTest, FakeProgressPostsOneToLimitOncePerSecond)
{
    Utils::startFakeProgress(3);
    // If this took effect, the count would run on to 5 instead of ending at 3.
    Utils::startFakeProgress(5); // already running: nothing
    // One millisecond short of the first step, to show that nothing is posted at the start.
    pump->advance(999);
    EXPECT_TRUE(argsOf(KivoEvent::Progress).empty());
    pump->advance(1);
    EXPECT_EQ(argsOf(KivoEvent::Progress), (std::vector<std::uintptr_t>{1}));
    // Ten seconds is far more than needed; the count must stop by itself at the limit.
    pump->advance(10000);
    EXPECT_EQ(argsOf(KivoEvent::Progress), (std::vector<std::uintptr_t>{1, 2, 3}));

    // Finished but not stopped: blocked.
    received.clear();
    Utils::startFakeProgress(2);
    pump->advance(5000);
    EXPECT_TRUE(argsOf(KivoEvent::Progress).empty());

    // A screen switch cancels a running count, which stays blocked until stopped.
    Utils::stopFakeProgress();
    Utils::startFakeProgress(4);
    pump->advance(1000);
    // Removes the timer but not the mark that a count is running, so the next start is ignored and
    // only the 1 already posted remains.
    Callback::cancelAllCallbacks();
    Utils::startFakeProgress(4);
    pump->advance(5000);
    EXPECT_EQ(argsOf(KivoEvent::Progress), (std::vector<std::uintptr_t>{1}));

    Utils::stopFakeProgress();
    Utils::startFakeProgress(2);
    pump->advance(5000);
    // After a proper stop the count begins again at 1. The first entry is left from the cancelled
    // run.
    EXPECT_EQ(argsOf(KivoEvent::Progress), (std::vector<std::uintptr_t>{1, 1, 2}));
}

TEST_F(UtilsAlertTest, SendSmsTellsItsOutcome)
{
    auto& sms = plat::SmsSimulator::instance();
    // A failed send is reported with a warning, while a service that does not open gives no box at
    // all.
    const struct {
        const char* label;
        bool openFails, sendFails;
        std::size_t sent;
        const char* alert; // null: none
        const char* title;
        MessageBoxIcon icon;
    } cases[] = {
        {"sent", false, false, 1, "Message send success!", "Success", MessageBoxIcon::Information},
        {"send fails", false, true, 0, "Message send failure!", "Fail", MessageBoxIcon::Warning},
        {"service does not open", true, false, 0, nullptr, nullptr, MessageBoxIcon::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        sms.reset();
        answerer->clear();
        sms.setOpenFails(c.openFails);
        sms.setSendFails(c.sendFails);
        Utils::SendSMS("+15555550123", "JOIN TV", true, false, "+15555550000");
        EXPECT_EQ(sms.sent().size(), c.sent);
        // The service is closed again on every path, including a failed send.
        EXPECT_FALSE(sms.isOpen());
        if (!c.alert) {
            EXPECT_TRUE(answerer->records().empty());
            continue;
        }
        ASSERT_EQ(answerer->records().size(), 1u);
        EXPECT_EQ(answerer->records()[0].text, c.alert);
        EXPECT_EQ(answerer->records()[0].title, c.title);
        EXPECT_EQ(answerer->records()[0].icon, c.icon);
    }

    sms.reset();
    // 300 digits are cut to 256. With false and true for the two flags, the given centre "+1999"
    // is not used, no status report is asked for, and the class is 1.
    Utils::SendSMS(std::string(300, '1'), "hi", false, true, "+1999");
    ASSERT_EQ(sms.sent().size(), 1u);
    const plat::SmsMessage m = sms.sent()[0];
    EXPECT_EQ(m.recipient.size(), 256u);
    EXPECT_FALSE(m.centre.has_value()); // the default centre
    EXPECT_FALSE(m.statusReport);
    EXPECT_EQ(m.messageClass, 1);
}

TEST_F(UtilsAlertTest, DebugAreasAreSubstringsOfTheSetting)
{
    // One setting can name several areas; an area is on when its name occurs anywhere in the text,
    // so "interactions" stays off.
    startSettings({{"DEBUG", "wmplayer,kivotalk"}});
    Utils::initDebug();
    EXPECT_TRUE(Utils::isDebugEnabled("kivotalk"));
    EXPECT_TRUE(Utils::isDebugEnabled("wmplayer"));
    EXPECT_FALSE(Utils::isDebugEnabled("interactions"));
    EXPECT_TRUE(Debug::isOpen());
    // The log is created directly in the home folder, which the next test relies on when it looks
    // for one.
    EXPECT_EQ(Debug::logPath().parent_path(), home);
    Utils::cleanUpDebug();
    EXPECT_FALSE(Debug::isOpen());
}

TEST_F(UtilsAlertTest, NoDebugSettingNoLogFile)
{
    // No override leaves DEBUG at its default, which enables no area.
    startSettings({});
    Utils::initDebug();
    EXPECT_FALSE(Utils::isDebugEnabled("kivotalk"));
    EXPECT_FALSE(Debug::isOpen());
    // Looks at the folder itself, so a log that was created and closed again would be caught too.
    for (const auto& entry : std::filesystem::directory_iterator(home))
        EXPECT_EQ(entry.path().string().find("_debug.txt"), std::string::npos);
}

} // namespace
