/*
 * Drives control animations by hand: a test queues one, advances the rig's clock and calls
 * renderControl, which moves the control and answers with the milliseconds until the next draw is
 * wanted. An answer of 0 asks for no further draw, and -1 means that the draw failed. Adding an
 * animation does not start it; it runs only after queueAnimation.
 */
#include "UiFixture.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/AutoScrollAnimation.h"
#include "Framework/ui/BounceAnimation.h"
#include "Framework/ui/MoveAnimation.h"
#include "platform/core/HeadlessPump.h"
#include "testing/rig/HeadlessRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AnimationTest : public ::testing::Test {
protected:
    // No main window is made, since the tests render the controls directly and read the answers
    // themselves.
    void SetUp() override
    {
        ASSERT_TRUE(rig.start({.window = rig::HeadlessRig::MainWindow::None})) << rig.error();
        pump = &rig.pump();
        Utils::resetAppStartTime();
        screen.selectLayout(OrientationType::Portrait);
    }
    void TearDown() override
    {
        rig.stop();
    }
    // The answer is what the control's own drawing returns, seen when no animation runs. The
    // caller keeps a raw pointer and does not delete the control after handing it to the screen.
    FillControl* add(const std::string& name, long answer = 0)
    {
        auto* c = new FillControl(0x0000FF, answer);
        c->setName(name);
        c->setDimensions(10, 10);
        EXPECT_TRUE(screen.addControl(c));
        return c;
    }
    void advance(std::uint32_t ms) { pump->clock().advance(ms); }

    rig::HeadlessRig rig;
    plat::HeadlessPump* pump = nullptr;
    TestScreen screen;
    plat::Surface surface{240, 268};
    // Built on the surface, so it has to be declared after it.
    plat::DrawContext dc{surface};
};

// Position follows elapsed time, rounded down: at 999 ms, 100 * 999 / 1000 gives 99. The wait runs
// to the frame after the next one, so at 150 ms, in frame 1 of 100 ms, it is 300 - 150 = 150. At
// 30 frames per second a frame is 1000 / 30 = 33 ms, hence 66.
TEST_F(AnimationTest, MoveFollowsTheClockAndPacesFrames)
{
    FillControl* c = add("mover");
    ASSERT_TRUE(c->addAnimation(new MoveAnimation(c, 0, 0, 100, 0, 1000, 10, 0)));
    c->queueAnimation(AnimationType::Move);
    struct Step {
        std::uint32_t at; // ms after the start
        int x;
        long answer;
    } steps[] = {
        {0, 0, 200},    // two frames of 100 ms ahead
        {150, 15, 150},
        {250, 25, 150},
        {999, 99, 101},
        {1000, 100, 0}, // lands exactly and stops
        {1500, 100, 0}, // idle until queued again
    };
    std::uint32_t now = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        // The table holds absolute times, so only the difference is added: from 150 to 250 the
        // clock moves by 100.
        advance(s.at - now);
        now = s.at;
        EXPECT_EQ(c->renderControl(&dc, 0), s.answer);
        EXPECT_EQ(c->getRelativeX(), s.x);
    }

    // A new run starts only when queued again; at 30 frames per second the first wait is 66 ms.
    auto* move = static_cast<MoveAnimation*>(c->findAnimation(AnimationType::Move));
    ASSERT_TRUE(move->reset(100, 0, 0, 0, 1000, 30, 0));
    EXPECT_EQ(c->renderControl(&dc, 0), 0);
    c->queueAnimation(AnimationType::Move);
    EXPECT_EQ(c->renderControl(&dc, 0), 66);
}

// While the delay lasts, the answer is what is left of it, 500 and then 300, and the control keeps
// its own x of 7. At 500 ms the move begins, x jumps to the starting 0 and the usual two frames,
// 200 ms, are asked for.
TEST_F(AnimationTest, DelayHoldsTheControlStill)
{
    FillControl* c = add("late");
    c->setPosition(7, 8, false);
    ASSERT_TRUE(c->addAnimation(new MoveAnimation(c, 0, 0, 100, 0, 1000, 10, 500)));
    c->queueAnimation(AnimationType::Move);
    EXPECT_EQ(c->renderControl(&dc, 0), 500);
    EXPECT_EQ(c->getRelativeX(), 7);
    advance(200);
    EXPECT_EQ(c->renderControl(&dc, 0), 300);
    EXPECT_EQ(c->getRelativeX(), 7);
    advance(300);
    EXPECT_EQ(c->renderControl(&dc, 0), 200);
    EXPECT_EQ(c->getRelativeX(), 0);
}

TEST_F(AnimationTest, AnimationThatCannotBeginFailsTheDrawAndDrawsNothing)
{
    struct Case {
        const char* title;
        std::function<Animation*(Control*)> make;
        AnimationType type;
    } cases[] = {
        {"rate 0", [](Control* c) { return new MoveAnimation(c, 0, 0, 9, 9, 1000, 0, 0); }, AnimationType::Move},
        {"duration 0", [](Control* c) { return new MoveAnimation(c, 0, 0, 9, 9, 0, 10, 0); }, AnimationType::Move},
        {"auto-scroll", [](Control*) { return new AutoScrollAnimation(nullptr, 0, 10, true, 500); },
         AnimationType::AutoScroll},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.title);
        surface.fill(0xFF000000);
        FillControl* c = add(k.title, 40);
        ASSERT_TRUE(c->addAnimation(k.make(c)));
        EXPECT_EQ(c->renderControl(&dc, 0), 40); // not queued: nothing runs
        c->queueAnimation(k.type);
        EXPECT_EQ(c->renderControl(&dc, 0), -1);
        // The unqueued draw above could paint the control, so the surface is filled again before
        // the pixel shows whether a failed draw leaves it untouched.
        surface.fill(0xFF000000);
        c->queueAnimation(k.type);
        EXPECT_EQ(c->renderControl(&dc, 0), -1);
        EXPECT_EQ(surface.pixel(1, 1), 0xFF000000u);
    }
}

TEST_F(AnimationTest, DelaysCombineByTheLargestUpToTheScreen)
{
    std::vector<std::string> log;
    RecordingLayout* layout = nullptr;
    // The factory stores the layout it creates, so the pointer is null until selectLayout has run.
    // The log is declared before the screen because the layout refers to it.
    TestScreen framed([&](OrientationType) { return layout = new RecordingLayout("P", log); });
    ASSERT_TRUE(framed.selectLayout(OrientationType::Portrait));
    auto place = [&](const std::string& name, long answer) {
        auto* c = new FillControl(0x0000FF, answer);
        c->setName(name);
        EXPECT_TRUE(framed.addControl(c));
        return c;
    };
    FillControl* a = place("a", 30);
    FillControl* b = place("b", 0);
    ASSERT_TRUE(a->addAnimation(new MoveAnimation(a, 0, 0, 50, 0, 1000, 10, 0)));   // 200
    ASSERT_TRUE(b->addAnimation(new MoveAnimation(b, 0, 0, 50, 0, 1000, 30, 0)));   // 66
    ASSERT_TRUE(b->addAnimation(new MoveAnimation(b, 0, 0, 0, 50, 1000, 10, 450))); // 450
    a->queueAnimation(AnimationType::Move);
    b->queueAnimation(AnimationType::Move);
    layout->drawList = {"a", "b"};
    // Control b answers the larger of 66 and 450, and the screen the larger of that and a's 200.
    EXPECT_EQ(framed.render(&dc, 0), 450);
    advance(450);
    // a: frame 4 of 100 ms, next frame after 150; b's moves: 1000/30 pacing and the delayed one starting.
    EXPECT_EQ(a->renderControl(&dc, 0), 150);
    // The first move is in frame 13 of 33 ms and wants 15 * 33 - 450 = 45; the delayed one is just
    // starting and wants 200, which wins.
    EXPECT_EQ(b->renderControl(&dc, 0), 200);
}

// A control as large as its parent has no room to travel, so both ends of the leg are 0. The
// duration is checked only against its limits, as it may fall anywhere between them.
TEST_F(AnimationTest, BounceInAParentOfItsOwnSizeStaysAtTheOrigin)
{
    Control* c = add("bouncer");
    c->setDimensions(screen.getWidth(), screen.getHeight());
    auto* bounce = new BounceAnimation(c);
    ASSERT_TRUE(c->addAnimation(bounce));
    ASSERT_TRUE(bounce->selectPath());
    EXPECT_EQ(bounce->getFromX(), 0);
    EXPECT_EQ(bounce->getFromY(), 0);
    EXPECT_EQ(bounce->getToX(), 0);
    EXPECT_EQ(bounce->getToY(), 0);
    EXPECT_GE(bounce->duration, BounceAnimation::kMinLegMs);
    EXPECT_LE(bounce->duration, BounceAnimation::kMaxLegMs);

    c->queueAnimation(AnimationType::Bounce);
    EXPECT_GT(c->renderControl(&dc, 0), 0);
    // Advancing by the longest possible leg ends the current one whatever duration was picked.
    advance(BounceAnimation::kMaxLegMs);
    EXPECT_EQ(c->renderControl(&dc, 0), 1); // the leg ended; the next one is queued
    EXPECT_GT(c->renderControl(&dc, 0), 1);
    EXPECT_TRUE(bounce->isRunning());
    EXPECT_EQ(c->getRelativeX(), 0);
    EXPECT_EQ(c->getRelativeY(), 0);

    // Without a parent there is no area to bounce in, so no path can be selected.
    Control loose;
    EXPECT_FALSE(BounceAnimation(&loose).selectPath());
}

} // namespace
