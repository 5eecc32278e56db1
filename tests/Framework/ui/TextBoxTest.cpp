/*
 * Draws text boxes without a window and checks what reaches the draw context: text, flags,
 * rectangles, fonts and fills. A test makes a box on the fixture's screen, sets it up, renders it
 * and reads the result from the shared draw record. Time comes from the rig's virtual clock, so a
 * marquee test moves the clock by a chosen number of milliseconds and renders again to see the new
 * position. Expected numbers follow from fixed glyph sizes, which makes widths, line breaks and
 * pass lengths exact.
 */
#include "UiFixture.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/FontManager.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/MarqueeAnimation.h"
#include "Framework/ui/TextBox.h"
#include "platform/core/HeadlessPump.h"
#include "platform/gfx/FixedFontProvider.h"
#include "platform/gfx/ScopedFontProvider.h"
#include "testing/rig/HeadlessRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using plat::Rect;

// Every glyph 8 px wide; the default font 16 px high.
class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start({.window = rig::HeadlessRig::MainWindow::None})) << rig.error();
        // The pump belongs to the rig and is fetched once the rig has started; advance() depends
        // on this pointer.
        pump = &rig.pump();
        Utils::resetAppStartTime();
        // Fonts are dropped and set up again, so no test inherits the font state of the one
        // before.
        FontManager::cleanup();
        ASSERT_TRUE(FontManager::init(1));
        screen.selectLayout(OrientationType::Portrait);
        dc.setRecord(&record);
        Utils::setDrawDC(&dc);
    }
    void TearDown() override
    {
        // The shared context is a pointer to this fixture's dc, so it is cleared here, before the
        // members are destroyed.
        Utils::setDrawDC(nullptr);
        FontManager::cleanup();
        rig.stop();
    }
    TextBox* box(int x, int y, int w, int h)
    {
        // Unique names let one test keep several boxes on the same screen. The tests never delete
        // the returned box; where one must go early, it goes through screen.freeControl().
        auto* b = static_cast<TextBox*>(Control::createControl(KivoControlType::TextBox,
                                                               Utils::uniqueName("box"), x, y, w, h, &screen,
                                                               nullptr, -1));
        EXPECT_NE(b, nullptr);
        return b;
    }
    // The one text run of a fresh draw of `b`.
    plat::DrawRecord::Text draw(TextBox* b)
    {
        // Without the clear, runs from earlier draws would stay in the record and break the count
        // of one below.
        record.clear();
        EXPECT_GE(b->renderControl(&dc, 0), 0);
        const auto texts = record.texts();
        EXPECT_EQ(texts.size(), 1u);
        // EXPECT_EQ does not end the function, so a draw without text must not reach back() on an
        // empty vector; the caller gets a blank run and fails on its own checks.
        return texts.empty() ? plat::DrawRecord::Text{} : texts.back();
    }
    void advance(std::uint32_t ms) { pump->clock().advance(ms); }

    // Members are built in this order and destroyed in reverse: the provider must exist before the
    // scope that installs it, and the surface before the context drawing on it. Both font members
    // also outlive the rig and the screen.
    plat::FixedFontProvider fixed{8};
    plat::ScopedFontProvider useFixed{fixed};
    rig::HeadlessRig rig;
    plat::HeadlessPump* pump = nullptr;
    TestScreen screen;
    plat::Surface surface{240, 268};
    plat::DrawContext dc{surface};
    plat::DrawRecord record;
};

TEST_F(TextBoxTest, DrawTextFlagsAndRectangles)
{
    struct Case {
        const char* title;
        bool multi;
        VerticalPlacement v;
        HorizontalPlacement h;
        bool ellipsis;
        bool autoAdjust;
        // In these rows 0x8000 goes with the ellipsis and 0x20 with a single line. The low digit
        // carries the placement: 5 when centred both ways, A for bottom right. Multi-line rows
        // keep only the horizontal centring, 1; Bottom and Right add nothing there.
        unsigned flags;
        Rect rect;
    } cases[] = {
        // Box (10, 20) 100 x 40, margins left 2, right 3, top 4, bottom 5: text area (12, 24, 107, 55).
        {"single, top left", false, VerticalPlacement::Top, HorizontalPlacement::Left, true, true, 0x8830,
         {12, 24, 107, 55}},
        {"single, centred both ways", false, VerticalPlacement::Center, HorizontalPlacement::Center, true, true,
         0x8835, {12, 24, 107, 55}},
        {"single, bottom right, no ellipsis", false, VerticalPlacement::Bottom, HorizontalPlacement::Right, false,
         true, 0x83A, {12, 24, 107, 55}},
        {"single, unknown placement is top left", false, static_cast<VerticalPlacement>(7),
         static_cast<HorizontalPlacement>(7), false, true, 0x830, {12, 24, 107, 55}},
        // 31 px area, 16 px font: 16 spare, 8 off each end.
        {"multi, centred, trimmed", true, VerticalPlacement::Bottom, HorizontalPlacement::Center, true, true, 0x8811,
         {12, 32, 107, 47}},
        {"multi, right draws left", true, VerticalPlacement::Top, HorizontalPlacement::Right, true, false, 0x8810,
         {12, 24, 107, 55}},
        {"multi, no ellipsis", true, VerticalPlacement::Top, HorizontalPlacement::Left, false, false, 0x810,
         {12, 24, 107, 55}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A new box for each row, so no setting carries over from the row before.
        TextBox* b = box(10, 20, 100, 40);
        b->setMargins(2, 3, 4, 5);
        b->useMultipleLines(c.multi);
        b->setPlacement(c.v, c.h);
        b->useEllipsis(c.ellipsis);
        // The single-line rows also ask for adjustment but keep the full text area: only the
        // multi-line row that asks for it is trimmed.
        b->setAutoAdjust(c.autoAdjust, true);
        b->setText("Now playing");
        const auto run = draw(b);
        EXPECT_EQ(run.text, "Now playing");
        EXPECT_EQ(run.flags, c.flags);
        EXPECT_EQ(run.rect, c.rect);
        EXPECT_EQ(run.color, 0xFFFFFFu);
        EXPECT_EQ(run.font.size, 16);
    }
}

TEST_F(TextBoxTest, AutoAdjustKeepsWholeLines)
{
    // The kept height is 47 px in every row, one less than three 16 px lines. An area of 50 has 3
    // px to spare: centred, 2 come off the top and 1 off the foot, giving 2 to 49; otherwise all 3
    // come off the foot. An area of 48 has 1 px to spare, taken from the top when centred.
    struct Case {
        int area;
        bool centred;
        int top, bottom;
    } cases[] = {{50, true, 2, 49}, {50, false, 0, 47}, {48, true, 1, 48}, {48, false, 0, 47}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.area) + (c.centred ? " centred" : ""));
        TextBox* b = box(0, 0, 100, c.area);
        b->useMultipleLines(true);
        b->setAutoAdjust(true, c.centred);
        b->setText("x");
        const auto run = draw(b);
        EXPECT_EQ(run.rect.top, c.top);
        EXPECT_EQ(run.rect.bottom, c.bottom);
    }
}

TEST_F(TextBoxTest, ScrollableBoxTakesTheTextsHeight)
{
    TextBox* b = box(0, 0, 80, 200); // ten glyphs a line
    b->useMultipleLines(true);
    b->setScrollable(true, false);
    b->setText("aaaa bbbb cccc dddd eeee"); // three lines
    auto run = draw(b);
    // This is the multi-line value 0x8810 with 0x100 added, a bit the marquee draws carry too.
    EXPECT_EQ(run.flags, 0x8910u);
    // Ten glyphs hold two words of four and the blank between, so five words take three lines of
    // 16 px. The box shrinks from 200 to 48.
    EXPECT_EQ(b->getHeight(), 48);
    // The lines start at the box's top and end at its foot, from the first
    // frame on: a box that grows to its text has no spare rows to trim.
    EXPECT_EQ(run.rect.top, 0);
    EXPECT_EQ(run.rect.bottom, 48);
    // The second draw starts from the height the first one left, and must not trim or move the
    // lines again.
    run = draw(b);
    EXPECT_EQ(run.rect.top, 0);
    EXPECT_EQ(run.rect.bottom, 48);
    b->setText("aaaa");
    draw(b);
    // The height follows shorter text down as well: one line, 16 px.
    EXPECT_EQ(b->getHeight(), 16);
}

TEST_F(TextBoxTest, MarqueePassLengths)
{
    // Single line: 23 glyphs + two blanks = 200 px; multi-line: three lines + two breaks = 64 px.
    TextBox* line = box(0, 0, 100, 20);
    line->useMarquee(true, 5000);
    line->setText(std::string(23, 'm'));
    ASSERT_TRUE(line->isMarqueeNeeded());
    ASSERT_NE(line->getMarqueeAnimation(), nullptr);
    // The time given to useMarquee() is spent per 100 px of travel: 200 px at 5000 ms is 10000 ms.
    // The loop test below, with an 80 px box and 176 px in 1760 ms, shows that the unit is not the
    // box's width.
    EXPECT_EQ(line->getMarqueeAnimation()->duration, 10000u);
    // The target lies one pass length left of the box's edge, here 0 - 200.
    EXPECT_EQ(line->getMarqueeAnimation()->getToX(), -200);

    TextBox* lines = box(0, 0, 80, 32);
    lines->useMultipleLines(true);
    lines->useMarquee(true, 5000);
    lines->setText("aaaa bbbb cccc dddd eeee");
    ASSERT_TRUE(lines->isMarqueeNeeded());
    // Multi-line text is timed by the line instead: 64 px are four 16 px lines, the blank one
    // included, at 5000 ms each.
    EXPECT_EQ(lines->getMarqueeAnimation()->duration, 20000u);
    EXPECT_EQ(lines->getMarqueeAnimation()->getToY(), -64);
    const auto run = draw(lines);
    EXPECT_EQ(run.flags, 0x910u);
    // The text is drawn twice with the gap between, so the second copy follows the first into
    // view.
    EXPECT_EQ(run.text, "aaaa bbbb cccc dddd eeee\n\naaaa bbbb cccc dddd eeee");
}

TEST_F(TextBoxTest, MarqueeLoopsSeamlesslyOnTheClock)
{
    TextBox* b = box(10, 5, 80, 20);
    b->setMargins(4, 4, 2, 2);
    b->useMarquee(true, 1000);
    const std::string text(20, 'w'); // 160 px; doubled extent 176 px: 1760 ms a pass
    b->setText(text);
    ASSERT_TRUE(b->isMarqueeRunning());
    ASSERT_EQ(b->getMarqueeAnimation()->duration, 1760u);

    auto run = draw(b);
    EXPECT_EQ(run.text, text + "  " + text);
    EXPECT_EQ(run.flags, 0x920u);
    // The doubled run is 20 + 2 + 20 glyphs, 336 px wide. The left margin of 4 does not shift it,
    // while top and bottom give 5 + 2 = 7 and 25 - 2 = 23.
    EXPECT_EQ(run.rect, (Rect{10, 7, 10 + 42 * 8, 23})); // from the box's left edge, inside top and bottom margins
    // Half of the 1760 ms pass covers half of its 176 px, hence 88 px to the left.
    advance(880);
    EXPECT_GT(b->renderControl(&dc, 0), 0);
    EXPECT_EQ(b->getMarqueeX(), 10 - 88);
    EXPECT_EQ(b->getX(), 10); // the box itself stays

    // At the end the second copy stands where the first began, and the pass restarts.
    advance(880);
    record.clear();
    // The frame that ends a pass answers exactly 1 and puts the position back; the next frame
    // answers more than 1 again.
    EXPECT_EQ(b->renderControl(&dc, 0), 1);
    EXPECT_EQ(b->getMarqueeX(), 10); // reset for the next pass
    advance(1);
    EXPECT_GT(b->renderControl(&dc, 0), 1);
    EXPECT_TRUE(b->getMarqueeAnimation()->isRunning());
    // 440 ms is a quarter of the pass, 44 px. The extra millisecond before it is too short to add
    // a whole pixel.
    advance(440);
    b->renderControl(&dc, 0);
    EXPECT_EQ(b->getMarqueeX(), 10 - 44);
}

TEST_F(TextBoxTest, ScrollingLinesMoveALineAtATimeInABandOfWholeLines)
{
    TextBox* b = box(0, 10, 80, 28); // one whole 16-px line and 12 px to spare
    b->useMultipleLines(true);
    b->useMarquee(true, 1000); // 1000 ms a line
    b->setText("aaaa bbbb cccc");  // two lines
    ASSERT_TRUE(b->isMarqueeRunning());
    const struct {
        std::uint32_t after; // ms since the last step
        // The steps add up to 0, 500, 990, 1010 and 1910 ms. The lines stay at 10 until a full
        // 1000 ms have passed, then jump by 16 to -6, and the next jump is not due before 2000.
        int top;             // of the drawn lines
    } steps[] = {{0, 10}, {500, 10}, {490, 10}, {20, -6}, {900, -6}};
    for (const auto& s : steps) {
        advance(s.after);
        const auto run = draw(b);
        SCOPED_TRACE(b->getMarqueeY());
        EXPECT_EQ(run.rect.top, s.top);
        // The visible part is held to 10 to 26, one whole line, so no slice of a neighbouring line
        // shows in the spare 12 px.
        EXPECT_GE(run.visible.top, 10);
        EXPECT_LE(run.visible.bottom, 26);
    }
}

TEST_F(TextBoxTest, AMovedBoxRestartsItsMarqueeFromItsNewEdge)
{
    const struct {
        bool multiLine;
        // Each box is moved along the axis its marquee runs on, since that is where a stale
        // position would show.
        int toX, toY;
    } cases[] = {{false, 79, 0}, {true, 0, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiLine);
        TextBox* b = box(0, 0, 80, 20);
        b->useMultipleLines(c.multiLine);
        b->useMarquee(true, 1000);
        b->setText("wwww wwww wwww wwww wwww wwww wwww wwww"); // 5 lines of 2 words, or one of 312 px
        ASSERT_TRUE(b->isMarqueeRunning());
        b->renderControl(&dc, 0);
        advance(500);
        b->renderControl(&dc, 0);
        // The marquee's own position is already off zero half way through a line, although the
        // drawn lines wait for a whole one.
        ASSERT_NE(c.multiLine ? b->getMarqueeY() : b->getMarqueeX(), 0);

        // Put where it already is (as its owner does every frame): the pass goes on.
        const int x = b->getMarqueeX(), y = b->getMarqueeY();
        // Setting an unchanged position must not count as a move, or a box placed every frame
        // would never get past its start.
        b->setPosition(0, 0, false);
        EXPECT_EQ(b->getMarqueeX(), x);
        EXPECT_EQ(b->getMarqueeY(), y);

        // Moved, with the same text: the next frame starts at its own edge.
        b->setPosition(c.toX, c.toY, false);
        const auto run = draw(b);
        EXPECT_EQ(c.multiLine ? run.rect.top : run.rect.left, c.multiLine ? c.toY : c.toX);
        EXPECT_TRUE(b->isMarqueeRunning());
    }
}

TEST_F(TextBoxTest, MarqueeStartsOnlyForNewTextThatDoesNotFit)
{
    TextBox* b = box(0, 0, 80, 20);
    // At 160 px this text is twice the box's width, yet enabling the marquee afterwards starts
    // nothing: the need is settled when new text is set.
    b->setText(std::string(20, 'w'));
    b->useMarquee(true, 1000); // after the text: nothing yet
    EXPECT_FALSE(b->isMarqueeNeeded());
    EXPECT_EQ(b->getMarqueeAnimation(), nullptr);
    EXPECT_EQ(draw(b).flags, 0x8830u);

    // One glyph more makes the text differ from the current one, which is what gets it considered
    // for the marquee.
    b->setText(std::string(21, 'w'));
    ASSERT_TRUE(b->isMarqueeRunning());
    b->renderControl(&dc, 0);
    advance(500);
    b->renderControl(&dc, 0);
    const int x = b->getMarqueeX();
    b->setText(std::string(21, 'w')); // the same text: the pass goes on
    advance(100);
    b->renderControl(&dc, 0);
    EXPECT_LT(b->getMarqueeX(), x);

    b->setText("fits");
    EXPECT_FALSE(b->isMarqueeNeeded());
    // The animation object outlives the need for it: it is stopped, not removed, and can be used
    // again for the next long text.
    EXPECT_FALSE(b->getMarqueeAnimation()->isRunning());
    auto run = draw(b);
    EXPECT_EQ(run.text, "fits");
    EXPECT_EQ(run.flags, 0x8830u);

    b->setText(std::string(30, 'w'));
    ASSERT_TRUE(b->isMarqueeRunning());
    // Switching the marquee off stops a running pass at once, and the text is drawn as a single
    // copy again.
    b->useMarquee(false, 0);
    EXPECT_FALSE(b->getMarqueeAnimation()->isRunning());
    EXPECT_EQ(draw(b).text, std::string(30, 'w'));
}

TEST_F(TextBoxTest, FontsAndTheirOwnership)
{
    TextBox* b = box(0, 0, 100, 20);
    b->setText("abc");
    EXPECT_EQ(b->textWidth(&dc), 24);
    // Measuring needs a draw context; without one the answer is -1, not 0.
    EXPECT_EQ(b->textWidth(nullptr), -1);
    Font* shared = FontManager::getDefaultFont();
    EXPECT_EQ(b->getFont(), shared);

    // A font that cannot be had leaves the box with the font it already uses.
    EXPECT_FALSE(b->setFont("NoSuchFace", 12, 0));
    EXPECT_EQ(b->getFont(), shared);
    ASSERT_TRUE(b->setFont("Verdana", 24, Font::kBold));
    EXPECT_EQ(draw(b).font.size, 24);
    EXPECT_TRUE(draw(b).font.bold());

    // Boxes that fell back to the default font leave it alive.
    ASSERT_TRUE(screen.freeControl(b->getName()));
    // The first box had its own Verdana by the time it was freed, so this second one covers a box
    // still using the shared font.
    TextBox* c = box(0, 0, 10, 10);
    ASSERT_TRUE(screen.freeControl(c->getName()));
    EXPECT_EQ(FontManager::getDefaultFont(), shared);
    EXPECT_EQ(shared->getHeight(), 16);

    // No font to be had: nothing is drawn or measured.
    FontManager::cleanup();
    TextBox* e = box(0, 0, 100, 20);
    e->setText("abc");
    record.clear();
    // Having no font is not a render failure: the answer is 0, not a negative value.
    EXPECT_EQ(e->renderControl(&dc, 0), 0);
    EXPECT_TRUE(record.texts().empty());
    EXPECT_EQ(e->textWidth(&dc), -1);
    EXPECT_EQ(e->textHeight(&dc), -1);
}

TEST_F(TextBoxTest, BackgroundsUnderTheText)
{
    TextBox* b = box(4, 6, 20, 10);
    b->setBkColor(0, 0, 255, true);
    b->setText("x");
    record.clear();
    b->renderControl(&dc, 0);
    ASSERT_EQ(record.fills().size(), 1u);
    // The fill covers the whole box, 4 + 20 by 6 + 10.
    EXPECT_EQ(record.fills()[0].rect, (Rect{4, 6, 24, 16}));
    // Colours keep red in the lowest byte, so the blue given as the third argument lands in the
    // highest.
    EXPECT_EQ(record.fills()[0].color, 0xFF0000u);

    auto* picture = new Image();
    picture->setName("bg");
    // Setting the picture also registers it on the box's screen, where it is found by name. From
    // then on it follows the box's position, and the test does not delete it.
    EXPECT_TRUE(b->setBkImage(picture));
    EXPECT_EQ(screen.getControl("bg"), picture);
    EXPECT_EQ(picture->getX(), 4);
    b->setPosition(30, 40, false);
    EXPECT_EQ(picture->getX(), 30);
    EXPECT_EQ(picture->getY(), 40);

    TextBox loose;
    auto orphan = std::make_unique<Image>();
    // A box on no screen refuses a picture, so the unique_ptr still owns it. Clearing the
    // background with null succeeds even there.
    EXPECT_FALSE(loose.setBkImage(orphan.get()));
    EXPECT_TRUE(loose.setBkImage(static_cast<Image*>(nullptr)));
    EXPECT_FALSE(loose.setBkImage(ImageType::frameTop));
}

} // namespace
