/*
 * Checks a scroller that shows part of another control by moving it and clipping what is drawn.
 * The content is a plain filled control, so its recorded fill gives the visible area directly. The
 * scroll range is the content's size less the band it is seen through, and arrows or whole-line
 * scrolling make that band smaller. Positions set or stepped beyond the range stop at its ends,
 * while percentages outside 0 to 100 are refused.
 */
#include "WidgetFixture.h"

#include "Framework/ui/Scrollable.h"

namespace {

using plat::Rect;

class ScrollableTest : public WidgetTest {
protected:
    // A scroller at (10, 20) onto a filled control of `w` x `h`.
    Scrollable* scroller(int sw, int sh, int w, int h)
    {
        auto* s = make<Scrollable>(KivoControlType::Scrollable, 10, 20, sw, sh);
        content = new FillControl(0x336699);
        // A test may call this helper twice on the same screen, so each content gets a name of its
        // own. The content member then points to the newer one.
        content->setName(Utils::uniqueName("content"));
        EXPECT_TRUE(screen.addControl(content)); // the screen owns it
        content->setDimensions(w, h);
        EXPECT_TRUE(s->setControl(content));
        return s;
    }
    FillControl* content = nullptr;
};

TEST_F(ScrollableTest, AControlThatFitsNeverMoves)
{
    // With arrows the control is seen between them: 105 - 2 x 7 = 91 px.
    Scrollable* withArrows = scroller(200, 105, 200, 91);
    withArrows->enableArrows();
    // The content is exactly as high as the band, so there is no range and the step has no effect.
    withArrows->down();
    EXPECT_EQ(withArrows->getVPosition(), 0);
    EXPECT_EQ(draw(withArrows), 0);
    EXPECT_TRUE(record.images().empty());
    EXPECT_FALSE(withArrows->areArrowsOn()); // for good
    // The first frame finds the arrows needless and turns them off, but still places the content 7
    // px down, below the up arrow.
    EXPECT_EQ(content->getY(), 20 + 7);
    // From the next frame on it is seen whole, no longer cut to the band.
    draw(withArrows);
    EXPECT_EQ(content->getY(), 20);
    ASSERT_EQ(record.fills().size(), 1u);
    EXPECT_EQ(record.fills()[0].visible, Rect::fromSize(10, 20, 187, 91)); // narrowed by the arrows

    Scrollable* plain = scroller(200, 105, 200, 105);
    plain->down();
    EXPECT_EQ(plain->getVPosition(), 0);
    draw(plain);
    EXPECT_EQ(content->getY(), 20);
}

TEST_F(ScrollableTest, ArrowsShowWhileThereIsMoreAboveOrBelow)
{
    // 300 px seen through the 91 px between two 7 px arrows: the range is 209.
    Scrollable* s = scroller(200, 105, 200, 300);
    // The steps run 20, 40 and so on up to 200; the next would be 220 and is held at 209.
    s->setVStep(20);
    s->enableArrows();
    // The arrows are 13 px wide and take that from the content: 200 - 13 = 187. Their column
    // therefore starts at x 10 + 187 = 197.
    EXPECT_EQ(content->getWidth(), 187);
    EXPECT_EQ(s->getMaxVPosition(), 209);

    std::vector<int> seen;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(s->getVPosition());
        draw(s);
        EXPECT_EQ(content->getY(), 20 + 7 - s->getVPosition());
        const auto fills = record.fills();
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].visible, Rect::fromSize(10, 27, 187, 91)); // only the band between the arrows
        // An arrow is drawn only while there is something left in its direction: no up arrow at 0,
        // no down arrow at 209.
        EXPECT_EQ(drawn(ImageType::arrowUp) != nullptr, s->getVPosition() > 0);
        EXPECT_EQ(drawn(ImageType::arrowDown) != nullptr, s->getVPosition() < 209);
        if (const auto* up = drawn(ImageType::arrowUp)) {
            EXPECT_EQ(up->rect, Rect::fromSize(197, 20, 13, 7));
        }
        if (const auto* down = drawn(ImageType::arrowDown)) {
            EXPECT_EQ(down->rect, Rect::fromSize(197, 118, 13, 7));
        }
        // The clip set for the band must be gone after drawing, or it would cut whatever is drawn
        // next.
        EXPECT_FALSE(dc.hasClip());
        s->down();
        seen.push_back(s->getVPosition());
    }
    EXPECT_EQ(seen, (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 209, 209}));
    s->up();
    EXPECT_EQ(s->getVPosition(), 189);
}

TEST_F(ScrollableTest, ByWholeLinesEveryPositionShowsWholeLines)
{
    // 20 lines of 15 px; between the arrows 91 px, of which 6 whole lines show.
    Scrollable* s = scroller(200, 105, 200, 300);
    s->setVStep(20);
    s->enableArrows();
    // The line height replaces the step of 20 set before, so that a step cannot end in the middle
    // of a line.
    s->setLineHeight(15);
    EXPECT_EQ(s->getVStep(), 15);
    EXPECT_EQ(s->getVisibleBand(), 90);
    // The band is trimmed from 91 to 6 * 15 = 90 px, and the range becomes 300 - 90 = 210, a
    // multiple of 15. With 209 the last position would split a line.
    EXPECT_EQ(s->getMaxVPosition(), 210);
    // The end is reached after 210 / 15 = 14 steps; the remaining two must stay there.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(s->getVPosition());
        EXPECT_EQ(s->getVPosition() % 15, 0);
        draw(s);
        const auto fills = record.fills();
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].visible, Rect::fromSize(10, 27, 187, 90));
        s->down();
    }
    EXPECT_EQ(s->getVPosition(), 210);

    // Without arrows the whole scroller is the band, trimmed the same way.
    Scrollable* plain = scroller(100, 50, 100, 150);
    plain->setLineHeight(15);
    // 50 px hold 3 whole lines, or 45 px, so the range is 150 - 45 = 105.
    EXPECT_EQ(plain->getMaxVPosition(), 105);
    draw(plain);
    EXPECT_EQ(record.fills().at(0).visible, Rect::fromSize(10, 20, 100, 45));
}

TEST_F(ScrollableTest, WithoutArrowsTheWholeScrollerShowsTheControl)
{
    Scrollable* s = scroller(100, 50, 160, 90);
    s->setVPosition(30);
    s->setHPosition(25);
    draw(s);
    EXPECT_EQ(content->getX(), 10 - 25);
    EXPECT_EQ(content->getY(), 20 - 30);
    EXPECT_EQ(record.fills().at(0).visible, Rect::fromSize(10, 20, 100, 50));

    s->setHStep(50);
    s->right();
    // The horizontal range is 160 - 100 = 60, so 25 + 50 stops at 60. Two steps left give 10 and
    // then 0, not -40.
    EXPECT_EQ(s->getHPosition(), 60);
    s->left();
    s->left();
    EXPECT_EQ(s->getHPosition(), 0);
    // With vertical scrolling off, down() leaves the position of 30 as it is.
    s->setVScroll(false);
    s->down();
    EXPECT_EQ(s->getVPosition(), 30);
    EXPECT_TRUE(s->getHScroll());
    // Automatic scrolling clears both flags, including the horizontal one that was still on.
    s->setAutoScroll(true);
    EXPECT_FALSE(s->getHScroll());
    EXPECT_FALSE(s->getVScroll());
}

TEST_F(ScrollableTest, PositionsByPercent)
{
    // Both ranges are 100 px, 200 - 100 and 150 - 50, so a percentage equals its position in
    // pixels.
    Scrollable* s = scroller(100, 50, 200, 150);
    // The rows build on each other: the two refused values leave the 50 of the first row in place.
    // 33.3 is cut to 33.
    struct Case {
        float percent;
        bool ok;
        int position;
    } cases[] = {{50, true, 50}, {101, false, 50}, {-1, false, 50}, {0, true, 0}, {100, true, 100}, {33.3f, true, 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(s->setVPositionByPercent(c.percent), c.ok);
        EXPECT_EQ(s->getVPosition(), c.position);
    }
    EXPECT_TRUE(s->setHPositionByPercent(25));
    EXPECT_EQ(s->getHPosition(), 25);
    // Unlike a percentage, a position in pixels that is too large is accepted and limited to the
    // range.
    EXPECT_TRUE(s->setVPosition(1000));
    EXPECT_EQ(s->getVPosition(), 100);

    // With no content there is nothing to move: setting a position fails, a step does nothing, and
    // drawing still succeeds.
    auto* empty = make<Scrollable>(KivoControlType::Scrollable, 0, 0, 10, 10);
    EXPECT_FALSE(empty->setControl(nullptr));
    EXPECT_FALSE(empty->setVPositionByPercent(50));
    EXPECT_FALSE(empty->setVPosition(5));
    empty->down();
    EXPECT_EQ(empty->getVPosition(), 0);
    EXPECT_EQ(draw(empty), 0);
}

} // namespace
