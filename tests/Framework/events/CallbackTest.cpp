/*
 * Tests delayed callbacks from being added to running, being cancelled or being dropped at
 * cleanup. A short delay posts a record to the event loop at once, while a longer one occupies a
 * timer slot and posts its record when the timer fires. The pump moves a virtual clock, so no test
 * waits in real time. Callback functions append to a global list, whose content and order show
 * what ran.
 */
#include "EventLoopFixture.h"

#include "Framework/events/Callback.h"

using namespace plat;

namespace {

// Global because callbacks are plain functions with a single void* and can't reach the fixture.
std::vector<std::intptr_t> g_ran;
void record(void* data) { g_ran.push_back(reinterpret_cast<std::intptr_t>(data)); }
// The offset tells the two functions apart: tag 1 gives 1 through record and 1001 through this
// one.
void other(void* data) { g_ran.push_back(1000 + reinterpret_cast<std::intptr_t>(data)); }
// Carries a number in the pointer; it must not be dereferenced.
void* tag(std::intptr_t v) { return reinterpret_cast<void*>(v); }

// Runs the loop the way the application does: RunCallback records are handed
// to the timer table's delivery, everything else is recorded.
class CallbackTest : public EventLoopFixture {
protected:
    rig::HeadlessRig::Options rigOptions() const override
    {
        return {.window = rig::HeadlessRig::MainWindow::OnLoop, .events = true, .timers = true};
    }
    void SetUp() override
    {
        EventLoopFixture::SetUp();
        // The list outlives each test, so leftovers have to go before the next one.
        g_ran.clear();
    }
};

TEST_F(CallbackTest, ShortDelaysArePostedAtOnce)
{
    // False because the rig has already set up the timers; a second init is refused until cleanup.
    EXPECT_FALSE(Callback::initCallbacks(window));
    EXPECT_TRUE(Callback::addCallback(record, tag(0), 0));
    EXPECT_TRUE(Callback::addCallback(record, tag(9), 9));
    EXPECT_TRUE(Callback::addCallback(record, tag(10), 10));
    // The limit is 10 ms: delays 0 and 9 went straight to the queue, and only 10 took a slot.
    EXPECT_EQ(Callback::usedSlots(), 1);
    EXPECT_EQ(loop().queuedCount(), 2u);
    // Cancelling does not reach a record already posted.
    Callback::cancelCallback(record, tag(0));
    pump->runUntilIdle();
    EXPECT_EQ(g_ran, (std::vector<std::intptr_t>{0, 9}));
    pump->advance(10);
    EXPECT_EQ(g_ran, (std::vector<std::intptr_t>{0, 9, 10}));
    EXPECT_EQ(Callback::usedSlots(), 0);
    EXPECT_FALSE(Callback::addCallback(nullptr, nullptr, 50));
}

TEST_F(CallbackTest, SlotsRunOutAndRefusedRecordsAreFreed)
{
    for (int i = 0; i < Callback::kLocalSlots; ++i)
        ASSERT_TRUE(Callback::addCallback(record, tag(i), 100));
    EXPECT_FALSE(Callback::addCallback(record, tag(99), 100));
    // addCallback takes ownership of the record even when it refuses it, so the caller must not
    // delete it.
    EXPECT_FALSE(Callback::addCallback(new CallbackEvent{record, tag(98), {}, 0}, 100)); // freed (ASan)
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Callback::addGlobalCallback(record, tag(i), 100));
    EXPECT_FALSE(Callback::addGlobalCallback(record, tag(99), 100));
    // 20 local and 10 global slots. The two pools are separate, which is why global callbacks
    // still fit after the local ones ran out.
    EXPECT_EQ(Callback::usedSlots(), 30);
    // A screen switch cancels the local ones only.
    Callback::cancelAllCallbacks();
    pump->advance(100);
    EXPECT_EQ(g_ran.size(), 10u);
}

TEST_F(CallbackTest, CancelMatchesFunctionAndDataOrEvent)
{
    Callback::addCallback(record, tag(1), 50);
    Callback::addCallback(record, tag(2), 50);
    Callback::addCallback(other, tag(1), 50);
    Callback::addEventCallback(KivoEvent::Render, 50);
    Callback::addEventCallback(KivoEvent::Back, 50);
    // Function and data must both match, so record with 2 and other with 1 remain.
    Callback::cancelCallback(record, tag(1));
    Callback::cancelEventCallback(KivoEvent::Render);
    pump->advance(50);
    pump->runUntilIdle();
    EXPECT_EQ(g_ran, (std::vector<std::intptr_t>{2, 1001}));
    ASSERT_EQ(received.size(), 1u); // the Back event record was posted as its event
    EXPECT_EQ(received[0].id, toNumber(KivoEvent::Back));
}

TEST_F(CallbackTest, ResetAfterAFireNotYetRunGivesTwoDeliveries)
{
    Callback::addCallback(record, tag(7), 20);
    // Moves only the clock, so the timer is due but its message is still untouched. The next steps
    // take and dispatch it by hand to stop between firing and running.
    pump->clock().advance(20);
    Message m;
    ASSERT_TRUE(loop().peekMessage(m, true)); // the timer message
    loop().dispatch(m);                       // posts the record; not run yet
    EXPECT_TRUE(g_ran.empty());
    // Restarting the timer doesn't withdraw the record already posted: that one runs now, and the
    // second 20 ms later.
    EXPECT_TRUE(Callback::resetCallback(record, tag(7), 20));
    pump->runUntilIdle();
    EXPECT_EQ(g_ran.size(), 1u);
    pump->advance(20);
    EXPECT_EQ(g_ran.size(), 2u);
}

TEST_F(CallbackTest, OnlyIssuedLiveRecordsRun)
{
    // This record didn't come from the timer table, so its delivery must be ignored, as must the
    // null one below.
    CallbackEvent forged{record, tag(5), {}, 0};
    loop().post(window, toNumber(KivoEvent::RunCallback), reinterpret_cast<WParam>(&forged));
    loop().post(window, toNumber(KivoEvent::RunCallback), 0);
    pump->runUntilIdle();
    EXPECT_TRUE(g_ran.empty());
}

TEST_F(CallbackTest, NothingRunsAfterCleanup)
{
    Callback::addCallback(record, tag(1), 30);
    Callback::addGlobalCallback(record, tag(2), 30);
    Callback::addCallback(record, tag(3), 0); // already travelling
    // Goes further than cancelCallback: even the record already in the queue no longer runs.
    Callback::cleanupCallbacks();
    pump->advance(100);
    EXPECT_TRUE(g_ran.empty());
    EXPECT_FALSE(Callback::cancelAllCallbacks());
    // After a cleanup the table can be set up afresh.
    ASSERT_TRUE(Callback::initCallbacks(window));
}

} // namespace
