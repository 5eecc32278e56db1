/*
 * Checks how application events become window messages and back again. Posting maps an event and
 * its arguments to a message id, wParam and lParam; translating reads these into an event, and not
 * every event that can be posted has a way back. Most tests take messages raw from the queue,
 * while the threaded one lets the loop deliver them to the fixture's window, which records them.
 * Render events share a pending flag that keeps a second one from being queued until the first is
 * handled.
 */
#include "EventLoopFixture.h"

#include <thread>

using namespace plat;

namespace {

using Params = std::vector<std::intptr_t>;

// One row of the expected mapping: the event as posted, the message it must turn into, and the
// event read back from that message. KivoEvent::None in the back field means that translation must
// fail.
struct RoundTrip {
    KivoEvent type;
    Params args;
    MsgId message;
    WParam wParam;
    LParam lParam;
    KivoEvent back; // type after translation
    Params backArgs;
};

std::vector<RoundTrip> roundTrips()
{
    using K = KivoEvent;
    // Tap packs its first two arguments into one lParam and puts the third, 512, in wParam.
    const auto tap = makeLong(10, 20);
    // Arguments left out travel as 0, so SetScreen posted with {5} comes back as {5, 0}. The named
    // key events take no arguments and supply their own key code, such as 37 for left. Activate
    // and Deactivate are accepted but go out as a Null message, which doesn't translate.
    std::vector<RoundTrip> t = {
        {K::SetScreen, {5}, 1025, 5, 0, K::SetScreen, {5, 0}},
        {K::SetScreen, {4, 77}, 1025, 4, 77, K::SetScreen, {4, 77}},
        {K::Render, {}, 1026, 0, 0, K::Render, {}},
        {K::OtherKeyDown, {50, 3}, msg::KeyDown, 50, 3, K::OtherKeyDown, {50, 3}},
        {K::LeftKeyDown, {}, msg::KeyDown, 37, 0, K::LeftKeyDown, {37, 0}},
        {K::RightKeyDown, {}, msg::KeyDown, 39, 0, K::RightKeyDown, {39, 0}},
        {K::UpKeyDown, {}, msg::KeyDown, 38, 0, K::UpKeyDown, {38, 0}},
        {K::DownKeyDown, {}, msg::KeyDown, 40, 0, K::DownKeyDown, {40, 0}},
        {K::SelectKeyDown, {}, msg::KeyDown, 41, 0, K::SelectKeyDown, {41, 0}},
        {K::LeftKeyUp, {}, msg::KeyUp, 37, 0, K::LeftKeyUp, {37, 0}},
        {K::RightKeyUp, {}, msg::KeyUp, 39, 0, K::RightKeyUp, {39, 0}},
        {K::UpKeyUp, {}, msg::KeyUp, 38, 0, K::UpKeyUp, {38, 0}},
        {K::DownKeyUp, {}, msg::KeyUp, 40, 0, K::DownKeyUp, {40, 0}},
        {K::SelectKeyUp, {}, msg::KeyUp, 41, 0, K::SelectKeyUp, {41, 0}},
        {K::Exit, {}, msg::Destroy, 0, 0, K::Exit, {}},
        {K::Tap, {10, 20, 512}, 1042, 512, tap, K::Tap, {10, 20, 512}},
        {K::Activate, {}, msg::Null, 0, 0, K::None, {}},
        {K::Deactivate, {}, msg::Null, 0, 0, K::None, {}},
        {K::OrientationChanged, {0, 2}, 1055, 0, 2, K::OrientationChanged, {0, 2}},
        {K::ChannelChanged, {3, 9}, 1059, 3, 9, K::ChannelChanged, {3, 9}},
        {K::MenuPopup, {6, 7}, 1060, 6, 7, K::None, {}},
        // Stylus moves are read back from the low and high words of lParam.
        {K::StylusMove, {30, 40}, 1070, 30, 40, K::StylusMove, {40, 0}},
        {K::Character, {'#', 1}, msg::Char, '#', 1, K::Character, {'#', 1}},
        {K::ConditionalBack, {1}, 1063, 1, 0, K::None, {}},
    };
    // Events that carry only their number, and those carrying argument 0.
    for (std::uint32_t n : {1027u, 1044u, 1048u, 1050u, 1051u, 1056u, 1057u, 1058u, 1061u, 1068u, 1069u, 1071u, 1072u,
                            1073u, 1074u, 1075u, 1079u})
        t.push_back({KivoEvent(n), {}, n, 0, 0, KivoEvent(n), {}});
    // These can be posted but have no translation, so a reader has to handle the raw message.
    for (std::uint32_t n : {1065u, 1066u, 1067u})
        t.push_back({KivoEvent(n), {}, n, 0, 0, K::None, {}});
    // Three times the event number gives each row a different argument, for example 3123 for 1041,
    // so a value from the wrong message would show.
    for (std::uint32_t n : {1041u, 1043u, 1047u, 1049u, 1052u, 1076u, 1077u, 1078u})
        t.push_back({KivoEvent(n), {static_cast<std::intptr_t>(n) * 3}, n, n * 3u, 0, KivoEvent(n), {static_cast<std::intptr_t>(n) * 3}});
    t.push_back({K::PushHistory, {6}, 1064, 6, 0, K::None, {}});
    return t;
}

class EventsTest : public EventLoopFixture {};

TEST_F(EventsTest, EveryPostableEventRoundTrips)
{
    for (const auto& c : roundTrips()) {
        SCOPED_TRACE(toNumber(c.type));
        Event e(c.type);
        for (auto a : c.args)
            e.addParam(a);
        // Messages are taken raw here, so the application code that clears the pending flag
        // doesn't run. With the flag still set, a Render post would report success without
        // queueing a message.
        Events::setRendering(false);
        ASSERT_TRUE(Events::postEvent(&e));
        Message m;
        ASSERT_TRUE(take(m));
        EXPECT_EQ(m.id, c.message);
        EXPECT_EQ(m.wParam, c.wParam);
        EXPECT_EQ(m.lParam, c.lParam);

        Event back;
        const bool translated = Events::translateEvent(&back, m.window, m.id, m.wParam, m.lParam);
        // The return value and the type must agree: false goes with None and true with a real
        // event.
        EXPECT_EQ(translated, c.back != KivoEvent::None);
        EXPECT_EQ(back.type, c.back);
        Params got;
        // Reads just as many parameters as the event holds. Going further would add -1 for each
        // missing one.
        for (int i = 0; i < back.getCount(); ++i)
            got.push_back(back.getParam(i));
        EXPECT_EQ(got, c.backArgs);
        // One post must give exactly one message.
        EXPECT_FALSE(take(m));
    }
}

TEST_F(EventsTest, UnpostableEventsAreRefused)
{
    // These numbers have no message mapping. A refusal must also leave the queue empty, which is
    // checked after the loop.
    for (std::uint32_t n : {1024u, 1029u, 1045u, 1046u, 1080u, 1100u}) {
        EXPECT_FALSE(Events::postEvent(KivoEvent(n))) << n;
    }
    EXPECT_FALSE(Events::postEvent(nullptr));
    EXPECT_EQ(loop().queuedCount(), 0u);
}

TEST_F(EventsTest, NegativeAndPointerArgumentsTravel)
{
    // Only the address matters. The message is taken raw and not dispatched, so nothing tries to
    // run it as a callback record.
    int object = 0;
    ASSERT_TRUE(Events::postEvent(KivoEvent::RunCallback, &object));
    ASSERT_TRUE(Events::postEvent(KivoEvent::Progress, -1));
    Message m;
    ASSERT_TRUE(take(m));
    Event e;
    Events::translateEvent(&e, m.window, m.id, m.wParam, m.lParam);
    EXPECT_EQ(reinterpret_cast<int*>(e.getParam(0)), &object);
    ASSERT_TRUE(take(m));
    Event p;
    Events::translateEvent(&p, m.window, m.id, m.wParam, m.lParam);
    // The value passes through the unsigned wParam and must come back with its sign.
    EXPECT_EQ(p.getParam(0), -1);
    // A missing parameter also reads as -1, so the value alone can't tell it from a real -1;
    // getCount() can.
    EXPECT_EQ(p.getParam(1), -1); // out of range
    EXPECT_EQ(p.getParam(-1), -1);
}

TEST_F(EventsTest, RendersCoalesceUntilHandled)
{
    EXPECT_TRUE(Events::postEvent(KivoEvent::Render));
    // Success here means that a render is already on its way, not that a message was added.
    EXPECT_TRUE(Events::postEvent(KivoEvent::Render));
    EXPECT_EQ(loop().queuedCount(), 1u);
    EXPECT_TRUE(Events::isRendering());
    Events::setRendering(false); // what the application does when it renders
    EXPECT_TRUE(Events::postEvent(KivoEvent::Render));
    // The first message was not taken out, so clearing the flag lets a second one join it.
    EXPECT_EQ(loop().queuedCount(), 2u);
}

TEST_F(EventsTest, FailedRenderPostClearsThePendingFlag)
{
    Events::setWindow(0);
    EXPECT_FALSE(Events::postEvent(KivoEvent::Render));
    // If the flag stayed set after a failed post, later renders would be taken as already pending
    // and the screen would not be drawn again.
    EXPECT_FALSE(Events::isRendering());
    Events::setWindow(window);
    EXPECT_TRUE(Events::postEvent(KivoEvent::Render));
    EXPECT_EQ(loop().queuedCount(), 1u);
}

TEST_F(EventsTest, RealKeysTranslateLikePostedOnes)
{
    // Codes 13 and 41 both mean select, and a system key is treated like an ordinary one. Keys
    // without an event of their own, such as 112, become OtherKeyDown or OtherKeyUp.
    struct Case {
        MsgId message;
        WParam key;
        KivoEvent expected;
    } cases[] = {
        {msg::KeyDown, 13, KivoEvent::SelectKeyDown}, {msg::KeyDown, 41, KivoEvent::SelectKeyDown},
        {msg::SysKeyDown, 37, KivoEvent::LeftKeyDown}, {msg::KeyUp, 13, KivoEvent::SelectKeyUp},
        {msg::KeyDown, 112, KivoEvent::OtherKeyDown},  {msg::KeyUp, 112, KivoEvent::OtherKeyUp},
        {msg::Command, 501 | (1 << 16), KivoEvent::MenuCommand},
    };
    for (const auto& c : cases) {
        Event e;
        ASSERT_TRUE(Events::translateEvent(&e, window, c.message, c.key, 0x4000'0001));
        EXPECT_EQ(e.type, c.expected) << c.key;
        // Parameter 0 is the whole wParam, including the high word: the command arrives as 501 +
        // 65536 = 66037, not 501.
        EXPECT_EQ(e.getParam(0), static_cast<std::intptr_t>(c.key));
    }
    Event none;
    // A message without a matching event gives false, and so does a null event to fill.
    EXPECT_FALSE(Events::translateEvent(&none, window, msg::Paint, 0, 0));
    EXPECT_FALSE(Events::translateEvent(nullptr, window, msg::KeyDown, 37, 0));
}

// Each value holds the thread and its counter: thread 2 posting its number 203 sends 200203. With
// 1000 posts per thread the counter stays below 100000, so the two parts can't mix.
TEST_F(EventsTest, FourThreadsPostingKeepPerThreadOrder)
{
    constexpr int kEach = 1000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                ASSERT_TRUE(Events::postEvent(KivoEvent::PhoneStatus, t * 100000 + i));
        });
    for (auto& th : threads)
        th.join();
    // All threads have been joined by now, so the full set of messages is queued before the loop
    // delivers it.
    pump->runUntilIdle();
    ASSERT_EQ(received.size(), 4u * kEach);
    // Starts at -1 so that the first number expected from each thread is 0. The threads may
    // interleave in any way; only the order within one thread is checked.
    int last[4] = {-1, -1, -1, -1};
    for (const auto& m : received) {
        Event e;
        ASSERT_TRUE(Events::translateEvent(&e, m.window, m.id, m.wParam, m.lParam));
        const auto v = e.getParam(0);
        const int thread = static_cast<int>(v / 100000), i = static_cast<int>(v % 100000);
        EXPECT_EQ(i, last[thread] + 1);
        last[thread] = i;
    }
}

// The sixth parameter takes the capacity from 5 to 10, and the five stored before it must survive
// the move. An Event needs no loop or window, so this test does without the fixture.
TEST(EventTest, ParamsGrowInStepsOfFive)
{
    Event e;
    for (int i = 0; i < 5; ++i)
        e.addParam(i);
    EXPECT_EQ(e.getCapacity(), 5);
    e.addParam(5);
    EXPECT_EQ(e.getCapacity(), 10);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(e.getParam(i), i);
}

} // namespace
