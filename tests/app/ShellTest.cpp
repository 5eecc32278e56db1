/*
 * These tests drive the application's shell in-process, on a headless window backend with a
 * simulated clock, and check how window messages, start-up and shutdown reach the application's
 * hooks. The fixture resets the global state, installs recording hooks and builds the pump, window
 * system and instance; start() then runs initInstance and puts a recorder in front of the main
 * window's procedure. Tests replace single hooks before the step they observe, post messages or
 * press keys, and let runMessageLoop run until it returns. The last two tests cover the time
 * functions and need no shell.
 */
#include "app/ApplicationHooks.h"
#include "app/Shell.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/core/KeyState.h"
#include "platform/window/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace plat;
namespace fs = std::filesystem;

namespace {

struct Seen {
    MsgId id;
    WParam w;
    LParam l;
};

// The shell on the headless backend and a virtual clock, with the
// application's hooks recording what reaches them.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The event loop, key state, shell and hooks are process-wide, so whatever an earlier test
        // left in them is cleared before anything is built on them.
        EventLoop::instance().reset();
        KeyState::clear();
        resetShell();
        applicationHooks() = ApplicationHooks{};
        applicationHooks().handleEvent = [this](WindowId, MsgId id, WParam w, LParam l) {
            events.push_back({id, w, l});
            // Returning false leaves the message to the shell's default handling, so recording
            // does not change what happens.
            return false;
        };
        applicationHooks().shutDown = [this] { ++shutDowns; };
        char pattern[] = "/tmp/dravik-shell-XXXXXX";
        home = ::mkdtemp(pattern);
        pump = std::make_unique<HeadlessPump>();
        windows = std::make_unique<WindowSystem>(std::make_unique<HeadlessBackend>());
        instance = std::make_unique<SingleInstance>(home);
    }
    void TearDown() override
    {
        // The objects go in the reverse order of their creation in SetUp.
        instance.reset();
        windows.reset();
        pump.reset();
        // The recording hooks capture this fixture, so they must be dropped before it is
        // destroyed.
        applicationHooks() = ApplicationHooks{};
        resetShell();
        EventLoop::instance().reset();
        KeyState::clear();
        fs::remove_all(home);
    }
    void start()
    {
        ASSERT_TRUE(initInstance(*windows, *instance));
        ASSERT_NE(mainWindow(), 0u);
        // Watch what the window procedure gets, then let it handle it.
        windows->setProc(mainWindow(), [this](WindowId w, MsgId id, WParam wp, LParam lp) {
            delivered.push_back({id, wp, lp});
            return mainWndProc(w, id, wp, lp);
        });
    }
    std::vector<MsgId> deliveredIds() const
    {
        std::vector<MsgId> out;
        for (const auto& s : delivered)
            out.push_back(s.id);
        return out;
    }

    fs::path home;
    std::unique_ptr<HeadlessPump> pump;
    std::unique_ptr<WindowSystem> windows;
    std::unique_ptr<SingleInstance> instance;
    std::vector<Seen> events;
    std::vector<Seen> delivered;
    int shutDowns = 0;
};

TEST_F(ShellTest, MainWindowHasTheClassAndTitle)
{
    start();
    EXPECT_EQ(windows->findWindow("DravikTV", "DravikTV"), mainWindow());
    EXPECT_TRUE(windows->window(mainWindow())->visible());
    // Painted once when shown, through the default handling.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().id, msg::Paint);
}

// The session mark is a settings write that waits for the disk: the window
// shows its first picture before it.
TEST_F(ShellTest, TheSessionIsMarkedAfterTheFirstPaint)
{
    std::vector<std::string> order;
    // This replaces the fixture's recorder, so `events` stays empty in this test. It is set before
    // start() because the paint happens in there.
    applicationHooks().handleEvent = [&](WindowId, MsgId id, WParam, LParam) {
        order.push_back(id == msg::Paint ? "paint" : "other");
        return false;
    };
    applicationHooks().sessionCheck = [&] {
        order.push_back("session");
        EXPECT_TRUE(windows->window(mainWindow())->visible());
    };
    start();
    // The whole list is compared, so a second paint or a message of another kind during the start
    // would fail as well.
    EXPECT_EQ(order, (std::vector<std::string>{"paint", "session"}));
}

TEST_F(ShellTest, CloseBecomesDestroyWithItsParametersAndEndsTheLoopWithZero)
{
    start();
    // The values 7 and 9 only have to be recognisable again in the Destroy message that the Close
    // turns into.
    EventLoop::instance().post(mainWindow(), msg::Close, 7, 9);
    EXPECT_EQ(runMessageLoop(acceleratorTable()), 0);
    // Index 0 is the Close itself and index 1 the Destroy made from it.
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].id, msg::Destroy);
    EXPECT_EQ(delivered[1].w, 7u);
    EXPECT_EQ(delivered[1].l, 9);
    EXPECT_EQ(shutDowns, 1);
    // Neither reaches the application's event handling.
    for (const auto& e : events) {
        EXPECT_NE(e.id, msg::Close);
        EXPECT_NE(e.id, msg::Destroy);
    }
}

TEST_F(ShellTest, DestroyIsHandledOnceAndOnlyFromTheOutermostLoop)
{
    start();
    constexpr MsgId kOpenBox = msg::User + 500, kCloseBox = msg::User + 501;
    // The start value -1 tells a box that never ran apart from one that ran and saw 0 shutdowns.
    int shutDownsSeenInBox = -1;
    applicationHooks().handleEvent = [&](WindowId w, MsgId id, WParam, LParam) {
        if (id != kOpenBox)
            return false;
        // A message box's loop over the same queue: the exit arrives inside it.
        auto& loop = EventLoop::instance();
        // The test has already queued a Destroy behind kOpenBox. Taken in posting order, the inner
        // loop therefore meets two Destroys before kCloseBox, and neither may shut the application
        // down.
        loop.post(w, msg::Destroy);
        loop.post(w, kCloseBox);
        Message m;
        while (loop.getMessage(m)) {
            loop.dispatch(m);
            if (m.id == kCloseBox)
                break;
        }
        shutDownsSeenInBox = shutDowns;
        return true;
    };
    EventLoop::instance().post(mainWindow(), kOpenBox);
    EventLoop::instance().post(mainWindow(), msg::Destroy);
    EXPECT_EQ(runMessageLoop(acceleratorTable()), 0);
    EXPECT_EQ(shutDownsSeenInBox, 0);
    // Two Destroys were dispatched inside the box, yet the outer loop shuts down just once.
    EXPECT_EQ(shutDowns, 1);
}

TEST_F(ShellTest, DestroyDuringStartUpWaitsForTheLoop)
{
    applicationHooks().start = [this](const StartContext& context) {
        EXPECT_NE(context.epoch, nullptr);
        EXPECT_NE(context.localTime, nullptr);
        // send delivers at once, while initInstance is still running and no message loop has been
        // entered.
        EventLoop::instance().send(context.window, msg::Destroy); // an alert's loop at start would do this
        EXPECT_EQ(shutDowns, 0);
        return true;
    };
    start();
    // Nothing further is posted, so the Destroy seen during the start must be remembered for this
    // loop to end.
    EXPECT_EQ(runMessageLoop(acceleratorTable()), 0);
    EXPECT_EQ(shutDowns, 1);
}

TEST_F(ShellTest, CtrlAAndCtrlQBecomeCommandsAndTheKeysAreSwallowed)
{
    start();
    std::vector<std::pair<MsgId, WParam>> got;
    applicationHooks().handleEvent = [&](WindowId, MsgId id, WParam w, LParam) {
        if (id == msg::KeyDown || id == msg::Command)
            got.emplace_back(id, w);
        // The second half of the test starts from inside the loop, once Ctrl+Q has arrived as a
        // command. Control is released first so that the next A is a plain key, and the close
        // request lets runMessageLoop return.
        if (id == msg::Command && loWord(w) == kCommandCtrlQ) {
            windows->keyUp(vk::Control);
            windows->keyPress(vk::A); // without Ctrl: a plain key
            windows->requestClose();
        }
        return false;
    };
    // Control is pressed without a release, so it is still held for both key presses that follow.
    windows->keyDown(vk::Control);
    windows->keyPress(vk::A);
    windows->keyPress(vk::Q);
    EXPECT_EQ(runMessageLoop(acceleratorTable()), 0);
    // The low word is the command number and the high word is 1: 501 | 65536 is 66037, and loWord
    // gives 501 back. No KeyDown for A or Q stands beside the commands, which shows that the keys
    // were swallowed.
    const std::vector<std::pair<MsgId, WParam>> expected{
        {msg::KeyDown, vk::Control},
        {msg::Command, 503u | (1u << 16)},
        {msg::Command, 501u | (1u << 16)},
        {msg::KeyDown, vk::A},
    };
    EXPECT_EQ(got, expected);
}

TEST_F(ShellTest, AFailedStartEndsBeforeTheLoop)
{
    applicationHooks().start = [](const StartContext&) { return false; };
    bool sessionChecked = false;
    applicationHooks().sessionCheck = [&] { sessionChecked = true; };
    // initInstance is called directly because start() asserts that it succeeds.
    EXPECT_FALSE(initInstance(*windows, *instance));
    EXPECT_FALSE(sessionChecked);
}

TEST(TimeFunctionsTest, EpochToLocalTime)
{
    const char* saved = std::getenv("TZ");
    // The value is copied because changing TZ may invalidate the pointer from getenv. `saved`
    // itself is later used only to tell whether TZ was set.
    const std::string savedTz = saved ? saved : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    struct Case {
        std::int64_t seconds;
        // Days of the week count from Sunday as 0, so Thursday, 1 January 1970, is 4 and the
        // second before it falls on Wednesday, 3.
        SystemTime expected; // year, month, day of week, day, hour, minute, second, ms
    } cases[] = {
        {0, {1970, 1, 4, 1, 0, 0, 0, 0}},
        {-1, {1969, 12, 3, 31, 23, 59, 59, 0}},
        {951782400, {2000, 2, 2, 29, 0, 0, 0, 0}},
        {2147483648LL, {2038, 1, 2, 19, 3, 14, 8, 0}}, // past the 32-bit limit
    };
    for (const auto& c : cases) {
        SystemTime t;
        // A value other than zero shows that the conversion really writes the milliseconds.
        t.milliseconds = 77;
        ASSERT_TRUE(epochToSystemTime(c.seconds, t)) << c.seconds;
        EXPECT_EQ(t.year, c.expected.year) << c.seconds;
        EXPECT_EQ(t.month, c.expected.month) << c.seconds;
        EXPECT_EQ(t.dayOfWeek, c.expected.dayOfWeek) << c.seconds;
        EXPECT_EQ(t.day, c.expected.day) << c.seconds;
        EXPECT_EQ(t.hour, c.expected.hour) << c.seconds;
        EXPECT_EQ(t.minute, c.expected.minute) << c.seconds;
        EXPECT_EQ(t.second, c.expected.second) << c.seconds;
        EXPECT_EQ(t.milliseconds, 0) << c.seconds;
    }
    SystemTime untouched;
    untouched.year = 1234;
    // The year for this many seconds does not fit the calendar fields; a failed conversion must
    // leave the caller's value as it was.
    EXPECT_FALSE(epochToSystemTime(INT64_MAX, untouched));
    EXPECT_EQ(untouched.year, 1234);

    // An unset TZ and an empty one mean different things, so the variable is removed if it was not
    // there before.
    if (saved)
        ::setenv("TZ", savedTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(TimeFunctionsTest, EpochSecondsFollowThePlatformClock)
{
    HeadlessPump pump(1000, 3'000'000'000LL);
    // The start time is beyond the signed 32-bit range, so a narrowed result would not match.
    EXPECT_EQ(getEpochSeconds(), 3'000'000'000LL);
    pump.clock().advance(2500);
    // Advancing by 2500 ms adds 2 seconds; the remaining half second is dropped.
    EXPECT_EQ(getEpochSeconds(), 3'000'000'002LL);
}

} // namespace
