/*
 * Checks a list of text rows: moving the highlight, scrolling, sizing and drawing. The highlight
 * index counts from the first visible row, so the current item is the sum of the two; in an
 * auto-scrolling list, up and down move the highlight until it reaches an edge and then move the
 * window instead. Tests fill a list, step through it, draw it and read the texts, fills and
 * pictures from the record. Auto-centred lists place themselves as rows are added, and a
 * highlighted row too wide for the list scrolls sideways as time advances.
 */
#include "WidgetFixture.h"

#include "Framework/ui/Image.h"
#include "Framework/ui/ListBox.h"
#include "platform/gfx/TextFlags.h"

#include <string>
#include <vector>

namespace {

using plat::Rect;

class ListBoxTest : public WidgetTest {
protected:
    // Rows of 16 px from y 40; with auto-scroll the band below the up arrow
    // is 57 to 121: four rows fit.
    ListBox* list(int rows, bool autoScroll = true)
    {
        // The band runs from 50 to 50 + 78 = 128. A 7 px arrow at each end leaves 57 to 121, which
        // is 64 px or four 16 px rows.
        auto* l = make<ListBox>(KivoControlType::ListBox, 0, 40, 200, 100);
        EXPECT_TRUE(l->setFont("Verdana", 16, 0));
        if (autoScroll)
            l->setAutoScroll(true, 50, 78, ImageType::arrowDown, ImageType::arrowUp);
        for (int i = 0; i < rows; ++i)
            EXPECT_TRUE(l->addItem("Row " + std::to_string(i), ListBoxAction::PostEvent, 1000 + i, i));
        return l;
    }
    // The texts of the latest draw from top to bottom, so a test must draw the list before it
    // calls this.
    std::vector<std::string> shownRows() const
    {
        std::vector<std::string> out;
        for (const auto& t : record.texts())
            out.push_back(t.text);
        return out;
    }
    // Both ends are included: rows(1, 4) gives four names.
    static std::vector<std::string> rows(int from, int to)
    {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i)
            out.push_back("Row " + std::to_string(i));
        return out;
    }
    std::string current(ListBox* l) const
    {
        // There may be no current item, as in an empty list or with the highlight past the last
        // row.
        ListBoxItem* item = l->getCurrentItem();
        return item ? item->row->getText() : "(none)";
    }
};

TEST_F(ListBoxTest, AutoScrollMovesTheWindowAtItsEdges)
{
    ListBox* l = list(10);
    EXPECT_EQ(l->getRowsThatFit(), 4);
    EXPECT_EQ(l->getAutoScrollTop(), 57);
    EXPECT_EQ(l->getAutoScrollHeight(), 64);

    for (int i = 0; i < 3; ++i)
        l->down();
    EXPECT_EQ(l->getHighlightIndex(), 3);
    EXPECT_EQ(l->getFirstVisibleRow(), 0);
    // The highlight is already on the last of the four visible rows, so the window moves by one
    // and the index stays: 1 + 3 = row 4.
    l->down();
    EXPECT_EQ(l->getHighlightIndex(), 3);
    EXPECT_EQ(l->getFirstVisibleRow(), 1);
    EXPECT_EQ(current(l), "Row 4");
    EXPECT_EQ(draw(l), 0);
    EXPECT_EQ(shownRows(), rows(1, 4));
    ASSERT_NE(drawn(ImageType::arrowUp), nullptr);
    ASSERT_NE(drawn(ImageType::arrowDown), nullptr);
    // The arrows sit at the right edge, 200 - 13 = 187, one directly above the band and one
    // directly below it.
    EXPECT_EQ(drawn(ImageType::arrowUp)->rect, Rect::fromSize(187, 50, 13, 7));
    EXPECT_EQ(drawn(ImageType::arrowDown)->rect, Rect::fromSize(187, 121, 13, 7));
    // The highlighted row is the fourth one drawn, on yellow, in the highlight colour.
    const auto texts = record.texts();
    // The fourth visible row starts at 40 + 3 * 16 = 88.
    EXPECT_EQ(texts[3].rect, (Rect{0, 88, 200, 104}));
    EXPECT_EQ(texts[3].color, 0x000000u);
    EXPECT_EQ(texts[0].color, 0xFFFFFFu);
    EXPECT_EQ(record.fills().at(0).rect, (Rect{0, 88, 200, 104}));
    EXPECT_EQ(record.fills().at(0).color, ListBox::kHighlightGround);

    // Five steps reach Row 9 and the other five do nothing: the window stops at 10 - 4 = 6.
    for (int i = 0; i < 10; ++i)
        l->down();
    EXPECT_EQ(l->getFirstVisibleRow(), 6);
    EXPECT_EQ(current(l), "Row 9");
    draw(l);
    EXPECT_EQ(shownRows(), rows(6, 9));
    EXPECT_NE(drawn(ImageType::arrowUp), nullptr);
    EXPECT_EQ(drawn(ImageType::arrowDown), nullptr);

    // Going up, the highlight first crosses the visible rows; the window follows only with the
    // fourth step.
    for (int i = 0; i < 3; ++i)
        l->up();
    EXPECT_EQ(l->getHighlightIndex(), 0);
    EXPECT_EQ(l->getFirstVisibleRow(), 6);
    l->up();
    EXPECT_EQ(l->getFirstVisibleRow(), 5);
    EXPECT_EQ(current(l), "Row 5");
}

TEST_F(ListBoxTest, UpAtTheTopStaysAndShowsNoUpArrow)
{
    ListBox* l = list(10);
    l->up();
    EXPECT_EQ(l->getHighlightIndex(), 0);
    EXPECT_EQ(l->getFirstVisibleRow(), 0);
    draw(l);
    EXPECT_EQ(shownRows(), rows(0, 3));
    EXPECT_EQ(drawn(ImageType::arrowUp), nullptr);
    EXPECT_NE(drawn(ImageType::arrowDown), nullptr);
}

TEST_F(ListBoxTest, RefilledListStartsFromTheTop)
{
    ListBox* l = list(10);
    for (int i = 0; i < 8; ++i)
        l->down();
    // Makes sure that the list has scrolled, since otherwise a start from the top would prove
    // nothing.
    ASSERT_GT(l->getFirstVisibleRow(), 0);
    // Resets the highlight and the window along with the rows. Eight steps had put them at 3 and
    // 5, which in a list of two rows would point at nothing.
    l->deleteAllItems();
    EXPECT_EQ(l->getItems(), 0);
    EXPECT_EQ(l->getCurrentItem(), nullptr);
    l->addItem("Row 0", ListBoxAction::None, 0, 0);
    l->addItem("Row 1", ListBoxAction::None, 0, 0);
    EXPECT_EQ(current(l), "Row 0");
    draw(l);
    EXPECT_EQ(shownRows(), rows(0, 1));
    // Two rows fit into the band of four, so neither arrow is drawn.
    EXPECT_TRUE(record.images().empty());
}

TEST_F(ListBoxTest, HighlightStaysOnTheRowsThatExist)
{
    ListBox* empty = list(0, false);
    // Without rows the index must stay at 0, so that the first row added becomes the current one.
    empty->down();
    EXPECT_EQ(empty->getHighlightIndex(), 0);
    empty->addItem("First", ListBoxAction::Jump, 7, 8);
    EXPECT_EQ(empty->getCurrentItem()->p1, 7);

    ListBox* l = list(3, false);
    l->up();
    EXPECT_EQ(l->getHighlightIndex(), 0);
    l->down();
    l->down();
    l->down();
    EXPECT_EQ(l->getHighlightIndex(), 2);
    EXPECT_EQ(current(l), "Row 2");
    draw(l);
    EXPECT_EQ(shownRows(), rows(0, 2)); // without auto-scroll every row is drawn

    ListBox* scrolled = list(10);
    for (int i = 0; i < 6; ++i)
        scrolled->down();
    // Six steps: three move the highlight to the bottom and three move the window.
    ASSERT_EQ(scrolled->getFirstVisibleRow(), 3);
    // The index counts from the first visible row and may go past the window: 3 + 6 is the last
    // row, while 3 + 7 and negative indexes give null.
    EXPECT_EQ(scrolled->getViewItem(0)->row->getText(), "Row 3");
    EXPECT_EQ(scrolled->getViewItem(6)->row->getText(), "Row 9");
    EXPECT_EQ(scrolled->getViewItem(7), nullptr);
    EXPECT_EQ(scrolled->getViewItem(-1), nullptr);
    // The index is stored without being limited to the rows: 3 + 12 is past the end, so callers
    // must expect a null item.
    scrolled->setHighlightIndex(12);
    EXPECT_EQ(scrolled->getCurrentItem(), nullptr);
}

TEST_F(ListBoxTest, AutoCentreSizesAndPlacesTheList)
{
    // In the first case the height is capped at 4 * 16 = 64. Two rows need 32, so y is 57 + (64 -
    // 32) / 2 = 73. Three rows with two gaps of 2 need 52, and half of that is taken from the
    // screen's middle, 134.
    struct Case {
        const char* title;
        bool autoScroll;
        int rows;
        int space;
        int y, height;
    } cases[] = {
        {"more rows than fit: the band's rows, centred in it", true, 6, 0, 57, 64},
        {"fewer rows: shrinks to them", true, 2, 0, 73, 32},
        {"no band: centred on the screen", false, 3, 2, 134 - 26, 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // This position and size are only a start: centring replaces all four values with the
        // screen's width and the height of the rows.
        auto* l = make<ListBox>(KivoControlType::ListBox, 5, 5, 100, 10);
        l->setAutoCenter(true);
        l->setVerticalSpace(c.space);
        l->setFont("Verdana", 16, 0);
        if (c.autoScroll)
            l->setAutoScroll(true, 50, 78, ImageType::arrowDown, ImageType::arrowUp);
        for (int i = 0; i < c.rows; ++i)
            ASSERT_TRUE(l->addItem("Row", ListBoxAction::None, 0, 0));
        EXPECT_EQ(l->getX(), 0);
        EXPECT_EQ(l->getY(), c.y);
        EXPECT_EQ(l->getWidth(), 240);
        EXPECT_EQ(l->getHeight(), c.height);
    }
    // Without a screen there is nothing to centre in, so adding fails and the row is not kept.
    ListBox loose;
    loose.setAutoCenter(true);
    EXPECT_FALSE(loose.addItem("Row", ListBoxAction::None, 0, 0));
    EXPECT_EQ(loose.getItems(), 0);
}

TEST_F(ListBoxTest, HighlightPictureIsDrawnBehindTheHighlightedRow)
{
    ListBox* l = list(0, false);
    ASSERT_TRUE(l->setHlImage(ImageType::mainMenuFocusPortrait));
    l->setHlTextColor(0, 0, 255);
    for (int i = 0; i < 3; ++i)
        l->addItem("Row " + std::to_string(i), ListBoxAction::None, 0, 0);
    l->down();
    draw(l);
    ASSERT_NE(drawn(ImageType::mainMenuFocusPortrait), nullptr);
    // The picture starts at the top of row 1, 40 + 16 = 56, and keeps its own size, although it is
    // wider than the list and taller than a row.
    EXPECT_EQ(drawn(ImageType::mainMenuFocusPortrait)->rect, Rect::fromSize(0, 56, 240, 26));
    EXPECT_EQ(record.images().size(), 1u);
    // The picture takes the place of the yellow ground.
    EXPECT_TRUE(record.fills().empty());
    EXPECT_EQ(record.findText("Row 1")->color, plat::rgb(0, 0, 255));
    EXPECT_EQ(record.findText("Row 0")->color, 0xFFFFFFu);
}

TEST_F(ListBoxTest, RowsThatFitKeepTheirCountWithoutRoom)
{
    ListBox* l = list(10);
    ASSERT_EQ(l->getRowsThatFit(), 4);
    // The two arrows take 14 of the 20 px. As no row fits, the earlier count is kept instead of
    // becoming 0.
    l->setAutoScroll(true, 50, 20, ImageType::arrowDown, ImageType::arrowUp); // 6 px left: no row
    EXPECT_EQ(l->getRowsThatFit(), 4);
    // 16 - 16 = 0, a height by which the band cannot be divided, so the earlier count stays here
    // too.
    l->setVerticalPadding(-16); // rows of no height
    l->setAutoScroll(true, 50, 200, ImageType::arrowDown, ImageType::arrowUp);
    EXPECT_EQ(l->getRowsThatFit(), 4);
    l->setVerticalPadding(4);
    // Gaps lie only between rows, so n rows of 20 px need n * 20 + (n - 1) * 2: four take 86 px
    // and five take 108.
    l->setVerticalSpace(2);
    l->setAutoScroll(true, 50, 121, ImageType::arrowDown, ImageType::arrowUp); // 107 px: one short of 5 rows
    EXPECT_EQ(l->getRowsThatFit(), 4);
    l->setAutoScroll(true, 50, 122, ImageType::arrowDown, ImageType::arrowUp); // 108 px: 5 x 20 + 4 x 2
    EXPECT_EQ(l->getRowsThatFit(), 5);
}

TEST_F(ListBoxTest, AFontThatCannotBeMadeFallsBackToTheDefault)
{
    auto* l = make<ListBox>(KivoControlType::ListBox, 0, 0, 100, 100);
    // The failure is reported, but the list stays usable with rows and text of size 16.
    EXPECT_FALSE(l->setFont("NoSuchFace", 20, 0));
    EXPECT_EQ(l->getLineHeight(), 16);
    ASSERT_TRUE(l->addItem("Row", ListBoxAction::None, 0, 0));
    EXPECT_EQ(l->getRowHeight(), 16);
    draw(l);
    EXPECT_EQ(record.findText("Row")->font.size, 16);
}

TEST_F(ListBoxTest, HighlightedRowThatDoesNotFitScrollsInsideItsRow)
{
    auto* l = make<ListBox>(KivoControlType::ListBox, 0, 40, 80, 100);
    l->useMarquee(true, 5000);
    l->addItem("A long bookmark", ListBoxAction::None, 0, 0); // 120 px in an 80 px row
    l->addItem("Short", ListBoxAction::None, 0, 0);
    // A positive result asks for another frame, which keeps the scrolling going.
    EXPECT_GT(draw(l), 0);
    // The text is drawn twice with two spaces between, so the second copy follows as the first one
    // leaves on the left.
    const std::string doubled = "A long bookmark  A long bookmark";
    const auto* run = record.findText(doubled);
    ASSERT_NE(run, nullptr);
    EXPECT_NE(run->flags & plat::TextFlag::NoClip, 0u);
    EXPECT_EQ(run->rect.left, 0);
    // The offset depends on elapsed time, so the clock has to move between the two draws.
    advance(1000);
    draw(l);
    run = record.findText(doubled);
    ASSERT_NE(run, nullptr);
    EXPECT_LT(run->rect.left, 0);
    // Nothing of it lands outside its row.
    EXPECT_EQ(run->visible.intersected(Rect{0, 40, 80, 56}), run->visible);

    // Moving the highlight away ends the scrolling: the first row is drawn once, as plain text.
    l->down();
    draw(l);
    EXPECT_EQ(record.findText(doubled), nullptr);
    EXPECT_NE(record.findText("A long bookmark"), nullptr);
    EXPECT_NE(record.findText("Short"), nullptr);
    l->up();
    draw(l);
    ASSERT_NE(record.findText(doubled), nullptr);
    EXPECT_EQ(record.findText(doubled)->rect.left, 0); // a new pass from the start
}

} // namespace
