/*
 * Checks the two progress widgets by drawing them and reading back the recorded pictures,
 * positions and render answers. The plain bar is driven from outside through a percentage, while
 * the sweeping bar runs on the fixture's clock, so its tests alternate advance() and draw(), and a
 * picture's new position is read after the draw. In both widgets moving the bar has to carry its
 * child pictures along, and creation without an owner has to fail.
 */
#include "WidgetFixture.h"

#include "Framework/ui/CylonProgressBar.h"
#include "Framework/ui/MoveAnimation.h"
#include "Framework/ui/ProgressBar.h"

namespace {

using plat::Rect;

class ProgressBarTest : public WidgetTest {};

TEST_F(ProgressBarTest, BarTakesThePictureHeightAndShowsItsShare)
{
    // The height is passed as 0 and the bar still reports 10, so the picture decides the height
    // and not the caller.
    auto* bar = make<ProgressBar>(KivoControlType::ProgressBar, 20, 100, 200, 0);
    EXPECT_EQ(bar->getHeight(), 10);
    for (Control* part : {bar->getBackground(), bar->getForeground()}) {
        EXPECT_EQ(part->getWidth(), 200);
        EXPECT_EQ(part->getHeight(), 10);
        EXPECT_EQ(part->getX(), 20);
        EXPECT_EQ(part->getY(), 100);
    }

    // Percentages outside 0 to 100 are accepted and limited: 101 draws the full 200 px, and -5
    // behaves like 0. For 25 the width is 200 * 25 / 100 = 50 px. At 0 the foreground is left out
    // of the frame instead of being drawn with no width.
    struct Case {
        int percent;
        int shown; // px of the foreground; -1: not drawn at all
    } cases[] = {{50, 100}, {100, 200}, {0, -1}, {101, 200}, {-5, -1}, {25, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_TRUE(bar->setPercent(c.percent));
        EXPECT_EQ(draw(bar), 0);
        const auto* back = drawn(ImageType::progressBg);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->visible, Rect::fromSize(20, 100, 200, 10)); // the wider picture kept to the bar
        const auto* front = drawn(ImageType::progressFg);
        if (c.shown < 0) {
            EXPECT_EQ(front, nullptr);
        } else {
            ASSERT_NE(front, nullptr);
            EXPECT_EQ(front->visible, Rect::fromSize(20, 100, c.shown, 10));
        }
    }

    // The move must reach both child pictures, since they hold screen positions of their own.
    bar->setPosition(0, 50, false);
    EXPECT_EQ(bar->getForeground()->getY(), 50);
    EXPECT_EQ(bar->getBackground()->getX(), 0);
}

TEST_F(ProgressBarTest, AnswerIsTheLargerOfThePicturesOrAFailure)
{
    auto* bar = make<ProgressBar>(KivoControlType::ProgressBar, 0, 0, 100, 0);
    Control* front = bar->getForeground();
    // This animation and the one on the background differ in their seventh argument: with 10 it
    // runs and yields a wait of 200, with 0 it fails.
    ASSERT_TRUE(front->addAnimation(new MoveAnimation(front, 0, 0, 0, 0, 1000, 10, 0)));
    front->queueAnimation(AnimationType::Move);
    EXPECT_EQ(bar->render(&dc, 0), 200);

    Control* back = bar->getBackground();
    ASSERT_TRUE(back->addAnimation(new MoveAnimation(back, 0, 0, 0, 0, 1000, 0, 0))); // cannot run
    back->queueAnimation(AnimationType::Move);
    // A failing picture overrides the other's wait: the answer is -1 and not the larger 200.
    EXPECT_EQ(bar->render(&dc, 0), -1);

    EXPECT_EQ(Control::createControl(KivoControlType::ProgressBar, "loose", 0, 0, 10, 0, nullptr, nullptr, -1),
              nullptr);
    // A bar built directly, without createControl, has no pictures to size or draw, so both calls
    // report failure.
    ProgressBar empty;
    EXPECT_FALSE(empty.setPercent(50));
    EXPECT_EQ(empty.render(&dc, 0), -1);
}

class CylonProgressBarTest : public WidgetTest {
protected:
    int leftX(CylonProgressBar* bar) const { return bar->getLeftPicture()->getX(); }
    int rightX(CylonProgressBar* bar) const { return bar->getRightPicture()->getX(); }
};

TEST_F(CylonProgressBarTest, PicturesSweepFromTheMiddleToTheEnds)
{
    auto* bar = make<CylonProgressBar>(KivoControlType::CylonProgressBar, 0, 50, 240, 10);
    MoveAnimation* left = bar->getLeftSweep();
    MoveAnimation* right = bar->getRightSweep();
    // The pictures are 16 px wide and start side by side at the middle of 240 px: the left one at
    // 120 - 16 = 104, the right one at 120. They end flush with the edges, at 0 and 240 - 16 =
    // 224.
    EXPECT_EQ(left->getFromX(), 104);
    EXPECT_EQ(left->getToX(), 0);
    EXPECT_EQ(right->getFromX(), 120);
    EXPECT_EQ(right->getToX(), 224);
    EXPECT_EQ(left->rate, CylonProgressBar::kFirstPassRate);
    EXPECT_EQ(left->duration, 1000u);

    EXPECT_GT(draw(bar), 1);
    EXPECT_EQ(leftX(bar), 104);
    EXPECT_EQ(rightX(bar), 120);
    EXPECT_NE(drawn(ImageType::cylonBg), nullptr);
    advance(500);
    EXPECT_GT(draw(bar), 1);
    // Half of the 1000 ms pass covers half of the 104 px way: 104 - 52 = 52 and 120 + 52 = 172.
    EXPECT_EQ(leftX(bar), 52);
    EXPECT_EQ(rightX(bar), 172);

    // The frame that ends the pass answers 1 and installs the next one, at 10 frames a second.
    advance(500);
    EXPECT_EQ(draw(bar), 1);
    EXPECT_EQ(leftX(bar), 0);
    EXPECT_EQ(rightX(bar), 224);
    EXPECT_EQ(left->rate, CylonProgressBar::kPassRate);
    // The next pass is installed but not yet drawn, so the clock moves 1 ms and another draw is
    // needed before the pictures are back at the middle.
    advance(1);
    EXPECT_GT(draw(bar), 1);
    EXPECT_EQ(leftX(bar), 104);
    EXPECT_EQ(rightX(bar), 120);

    // Stopped, the next draw starts a pass at once.
    advance(300);
    bar->stop();
    EXPECT_EQ(draw(bar), 1);
    advance(1);
    draw(bar);
    EXPECT_EQ(leftX(bar), 104);
}

TEST_F(CylonProgressBarTest, MovingRestartsBetweenTheNewEnds)
{
    auto* bar = make<CylonProgressBar>(KivoControlType::CylonProgressBar, 0, 50, 240, 10);
    draw(bar);
    advance(400);
    draw(bar);
    ASSERT_TRUE(bar->getLeftSweep()->isRunning());

    // A move to the present position must leave the running sweep alone, or repeated layout calls
    // would keep throwing it back to the start.
    bar->setPosition(0, 50, false); // where it is: nothing changes
    EXPECT_TRUE(bar->getLeftSweep()->isRunning());
    EXPECT_EQ(bar->getLeftSweep()->rate, CylonProgressBar::kFirstPassRate);

    // A real move stops the sweep and shifts its ends by the same 20 px: 104 becomes 124 and 224
    // becomes 244. The next draw starts it again from there.
    bar->setPosition(20, 80, false);
    EXPECT_EQ(bar->getX(), 20);
    EXPECT_EQ(bar->getBackground()->getY(), 80);
    EXPECT_FALSE(bar->getLeftSweep()->isRunning());
    EXPECT_EQ(bar->getLeftSweep()->getFromX(), 124);
    EXPECT_EQ(bar->getRightSweep()->getToX(), 244);
    EXPECT_EQ(bar->getRightSweep()->getToY(), 80);
    draw(bar);
    EXPECT_EQ(leftX(bar), 124);
    EXPECT_EQ(bar->getLeftPicture()->getY(), 80);

    EXPECT_EQ(Control::createControl(KivoControlType::CylonProgressBar, "loose", 0, 0, 10, 0, nullptr, nullptr, -1),
              nullptr);
}

} // namespace
