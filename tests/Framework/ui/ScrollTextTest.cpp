/*
 * Checks the scrollers that draw a bar with arrows, track and slider beside a text or a list. The
 * fixture replaces the usual pictures with small one-colour pieces, so a single pixel tells which
 * piece was drawn there. A test gives the scroller its content, step and bar pictures first, then
 * calls setUpControl(), which works out the geometry that drawing, tapping and dragging rely on.
 * The list tests reuse the same pictures and add the rule that the highlighted row stays visible.
 */
#include "WidgetFixture.h"

#include "Framework/ui/Image.h"
#include "Framework/ui/ListBox.h"
#include "Framework/ui/ScrollListBox.h"
#include "Framework/ui/ScrollText.h"
#include "Framework/ui/TextBox.h"
#include "platform/gfx/PngEncoder.h"
#include "skins/ModuleResource.h"
#include "skins/ResourceModule.h"

#include <array>
#include <string>
#include <vector>

namespace {

using plat::Rect;

// Bar pieces of solid colours (a8r8g8b8), under the first ten picture numbers.
struct Piece {
    int w, h;
    std::uint32_t colour;
};
// The same colour in two byte orders: red 0x23, green 0x24 and blue 0x24 here, with red in the
// lowest byte in the other notation.
constexpr std::uint32_t kSliderKeyPixel = 0xFF232424; // colour 0x242423
// The order matters: scrollText() and scrollList() hand the pictures over by position, and
// initImages() gives piece i the picture number i + 1. The sizes fix the expected numbers of the
// tests, such as 6 px for each arrow and 10 px for the bar's width.
constexpr std::array<Piece, ScrollableEx::kImageCount> kPieces{{
    {10, 3, 0xFFFF0000}, // bar top
    {10, 1, 0xFF00FF00}, // bar middle
    {10, 3, 0xFF0000FF}, // bar bottom
    {8, 2, 0xFFFFFF00},  // slider top
    {8, 1, 0xFF00FFFF},  // slider middle; its first pixel is the slider's key
    {8, 2, 0xFFFF00FF},  // slider bottom
    {10, 6, 0xFF800000}, // up
    {10, 6, 0xFF008000}, // up pressed
    {10, 6, 0xFF000080}, // down
    {10, 6, 0xFF808080}, // down pressed
}};
constexpr ImageType kBarImages[ScrollableEx::kImageCount] = {
    ImageType(1), ImageType(2), ImageType(3), ImageType(4), ImageType(5),
    ImageType(6), ImageType(7), ImageType(8), ImageType(9), ImageType(10),
};

class ScrollBarTest : public WidgetTest {
protected:
    bool initImages() override
    {
        // Each piece is encoded as a real PNG and put in the table slot that equals its picture
        // number, so slot 0 stays empty. Pictures are then loaded through the same resource path
        // as ordinary ones.
        for (std::size_t i = 0; i < kPieces.size(); ++i) {
            const Piece& p = kPieces[i];
            plat::Surface s(p.w, p.h);
            s.fill(p.colour);
            // Only the slider's middle piece gets the key pixel, at its left edge. Where this
            // column is drawn, the track has to show through.
            if (i == 4)
                s.setPixel(0, 0, kSliderKeyPixel);
            bytes[i] = plat::encodePng(s, plat::PngFormat::Rgb);
            ImageMap& r = table[i + 1];
            r.type = static_cast<ImageType>(i + 1);
            r.resourceId = 600 + static_cast<int>(i);
            resources.push_back({"PNG", r.resourceId, 1033, bytes[i]});
        }
        module = std::make_unique<ResourceModule>(resources);
        return ImageManager::init(table.data(), module.get());
    }
    // 120 x 100 at (20, 10) over 20 lines of 16 px, scrolled 16 px a step:
    // bar 88 long at x 130 from y 16, slider 22 long, last step 13.
    ScrollText* scrollText(int height = 100, int lines = 20)
    {
        auto* s = make<ScrollText>(KivoControlType::ScrollText, 20, 10, 120, height);
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += "line " + std::to_string(i) + "\n";
        EXPECT_TRUE(s->setText(text));
        s->setVStep(16);
        EXPECT_TRUE(s->setScrollBarImage(kBarImages));
        return s;
    }

    std::array<ImageMap, ImageManager::kSkinCount> table{};
    std::array<std::vector<std::uint8_t>, ScrollableEx::kImageCount> bytes;
    std::vector<ModuleResource> resources;
    // Declared after the bytes and the resource list, so it is destroyed before them.
    std::unique_ptr<ResourceModule> module;
};

TEST_F(ScrollBarTest, ScrollTextLaysOutItsBarFromTheText)
{
    ScrollText* s = scrollText();
    ASSERT_TRUE(s->setUpControl());
    EXPECT_TRUE(s->ishaveBar());
    // The text gives up 20 px of the 120 to make room beside the 10 px bar.
    EXPECT_EQ(s->getTextBox()->getWidth(), 100);
    EXPECT_EQ(s->getTextBox()->getHeight(), 320);
    // The two 6 px arrows leave 100 - 12 = 88 px. The text can move 320 - 100 = 220 px, and 220 /
    // 16 gives 13 whole steps.
    EXPECT_EQ(s->getBarLength(), 88);
    EXPECT_EQ(s->getSliderLength(), 22);
    EXPECT_EQ(s->getLastStep(), 13);
    EXPECT_EQ(s->getTapStep(), 4);
    EXPECT_EQ(s->getBarX(), 130);
    EXPECT_EQ(s->getBarY(), 16);
    EXPECT_EQ(s->getDownArrowY(), 104);

    EXPECT_EQ(draw(s), 0);
    // Arrows, the composed track (top, middles, bottom) and the slider, keyed.
    EXPECT_EQ(pixel(130, 10), 0x800000u);
    EXPECT_EQ(pixel(130, 104), 0x000080u);
    EXPECT_EQ(pixel(130, 16), 0xFF0000u);
    EXPECT_EQ(pixel(139, 50), 0x00FF00u);
    EXPECT_EQ(pixel(130, 103), 0x0000FFu);
    // The slider is 8 px wide, centred on the 10 px track, and starts 2 px below the track's top,
    // hence x 131 and y 18. Its 22 px end at y 39, so y 40 shows the track again.
    EXPECT_EQ(pixel(131, 18), 0xFFFF00u);
    EXPECT_EQ(pixel(132, 25), 0x00FFFFu);
    EXPECT_EQ(pixel(131, 25), 0x00FF00u); // the slider's key shows the track
    EXPECT_EQ(pixel(131, 39), 0xFF00FFu);
    EXPECT_EQ(pixel(131, 40), 0x00FF00u);
    EXPECT_TRUE(s->isTop());
    EXPECT_FALSE(s->isBottom());
    EXPECT_EQ(s->getTextBox()->getY(), 10);
}

TEST_F(ScrollBarTest, APressedArrowShowsForOneFrame)
{
    ScrollText* s = scrollText();
    ASSERT_TRUE(s->setUpControl());
    s->down();
    EXPECT_EQ(s->getVPosition(), 16);
    EXPECT_EQ(s->getStepCount(), 1);
    // The answer is the time until the next frame, which puts the normal arrow back. Without it
    // the arrow would stay pressed on the screen.
    EXPECT_EQ(draw(s), ScrollableEx::kPressedArrowMs);
    EXPECT_EQ(pixel(130, 104), 0x808080u);
    // The slider can travel 88 - 2 * 2 - 22 = 62 px over 13 steps, so one step is 4 px after
    // rounding down and its top moves from y 18 to y 22.
    EXPECT_EQ(pixel(131, 22), 0xFFFF00u); // the slider moved a step: 62 / 13 px
    EXPECT_EQ(draw(s), 0);
    EXPECT_EQ(pixel(130, 104), 0x000080u);

    s->up();
    EXPECT_EQ(draw(s), ScrollableEx::kPressedArrowMs);
    EXPECT_EQ(pixel(130, 10), 0x008000u);
    EXPECT_EQ(s->getStepCount(), 0);
    // At the top a further step up changes nothing; the count does not go below 0.
    s->up();
    EXPECT_EQ(s->getStepCount(), 0);

    for (int i = 0; i < 20; ++i)
        s->down();
    EXPECT_EQ(s->getStepCount(), 13);
    draw(s);
    EXPECT_TRUE(s->isBottom());
    // Thirteen steps of 16 px would be 208, but the last step goes to the very end at 220, so the
    // final lines are not left cut off.
    EXPECT_EQ(s->getVPosition(), 220);
}

TEST_F(ScrollBarTest, TapZonesOfTheBar)
{
    ScrollText* s = scrollText();
    ASSERT_TRUE(s->setUpControl());
    // The far edges count as inside: the bar takes x 130 to 140, the up arrow y 10 to 16, the
    // slider y 18 to 40 and the down arrow y 104 to 110. The track is open to taps only over the
    // slider's travel, so y 102 is already outside.
    struct Case {
        int x, y;
        TapZone zone;
    } cases[] = {
        {129, 50, TapZone::Outside}, {141, 50, TapZone::Outside}, {130, 10, TapZone::UpArrow},
        {140, 16, TapZone::UpArrow}, {135, 17, TapZone::Outside}, // the gap above the slider's travel
        {135, 18, TapZone::Slider},  {135, 40, TapZone::Slider},  {135, 41, TapZone::Track},
        {135, 101, TapZone::Track},  {135, 102, TapZone::Outside}, {135, 104, TapZone::DownArrow},
        {135, 110, TapZone::DownArrow}, {135, 111, TapZone::Outside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(s->isInScrollTapBounds(c.x, c.y), c.zone);
    }
    EXPECT_TRUE(s->isInScrollDragBounds(135, 30));
    EXPECT_FALSE(s->isInScrollDragBounds(135, 41));
    // Switching the bar off must also switch off its tap and drag areas, or invisible parts would
    // still react.
    s->setScrollBarFlag(false);
    EXPECT_EQ(s->isInScrollTapBounds(135, 30), TapZone::Outside);
    EXPECT_FALSE(s->isInScrollDragBounds(135, 30));
}

TEST_F(ScrollBarTest, PagingAndDragging)
{
    ScrollText* s = scrollText();
    ASSERT_TRUE(s->setUpControl());
    // The argument is the y of the tap, not a number of steps. The slider covers y 18 to 40 here,
    // so 80 lies below it and pages by the tap step of 4, or 64 px.
    s->setStepCount(80); // below the slider: a page down
    EXPECT_EQ(s->getStepCount(), 4);
    EXPECT_EQ(s->getVPosition(), 64);
    s->setDragStep(85); // the move right after the paging tap
    EXPECT_EQ(s->getStepCount(), 4);
    EXPECT_EQ(s->getVPosition(), 64);

    // At step 4 the slider has moved 62 * 4 / 13 = 19 px, so its top is at 18 + 19 = 37.
    ASSERT_EQ(s->sliderTop(), 37);
    // This check has to come before the drag: the 10 px of the next move are counted from its y of
    // 40.
    ASSERT_EQ(s->isInScrollTapBounds(135, 40), TapZone::Slider);
    // 10 * 13 / 62 is a little over 2 and is rounded up to 3, so step 4 becomes 7.
    s->setDragStep(50); // 10 px at 13 / 62 steps a pixel: 3 steps
    EXPECT_EQ(s->getStepCount(), 7);
    EXPECT_EQ(s->getVPosition(), 112);
    // Measured from the last drag point: 5 px back is just over 1 step, rounded up to 2, so 7
    // becomes 5.
    s->setDragStep(45);
    EXPECT_EQ(s->getStepCount(), 5);
    EXPECT_EQ(s->getVPosition(), 80);
    // Far below the bar the drag stops at the last step and at the end of the text.
    s->setDragStep(500);
    EXPECT_EQ(s->getStepCount(), 13);
    EXPECT_EQ(s->getVPosition(), 220);

    s->setStepCount(20); // above the slider: a page up
    EXPECT_EQ(s->getStepCount(), 9);
    // The page is taken off the actual position: 220 - 4 * 16 = 156, not 9 * 16 = 144.
    EXPECT_EQ(s->getVPosition(), 156);
}

TEST_F(ScrollBarTest, TextThatFitsOrABarWithoutRoomIsNotShown)
{
    // Three lines are 48 px and fit into 100, so the text is at its top and its bottom at once.
    ScrollText* fits = scrollText(100, 3);
    ASSERT_TRUE(fits->setUpControl());
    EXPECT_FALSE(fits->ishaveBar());
    EXPECT_TRUE(fits->isTop());
    EXPECT_TRUE(fits->isBottom());
    EXPECT_EQ(draw(fits), 0);
    EXPECT_EQ(pixel(130, 10), 0u);

    // A 20 px scroller leaves an 8 px track for a slider of at least 6 px and two 2 px insets.
    ScrollText* cramped = scrollText(20);
    ASSERT_TRUE(cramped->setUpControl());
    // The text still needs a bar, so the flag stays set, but the bar is neither drawn nor open to
    // taps, and the set-up does not fail.
    EXPECT_TRUE(cramped->ishaveBar());
    EXPECT_EQ(draw(cramped), 0);
    EXPECT_EQ(pixel(130, 10), 0u);
    EXPECT_EQ(cramped->isInScrollTapBounds(135, 12), TapZone::Outside);

    // A bar that is needed but cannot be made fails the set-up.
    auto* bare = make<ScrollText>(KivoControlType::ScrollText, 0, 0, 100, 50);
    bare->setText("a\nb\nc\nd\ne\nf");
    EXPECT_FALSE(bare->setUpControl());
    EXPECT_EQ(bare->render(&dc, 0), -1); // a bar without its pictures
    EXPECT_FALSE(bare->setScrollBarImage(nullptr));
    // Number 11 has no entry in the fixture's table. One picture that cannot be loaded is enough
    // to refuse the whole set.
    const ImageType oneMissing[ScrollableEx::kImageCount] = {
        ImageType(1), ImageType(2), ImageType(3), ImageType(4), ImageType(5),
        ImageType(6), ImageType(7), ImageType(8), ImageType(9), ImageType(11),
    };
    EXPECT_FALSE(bare->setScrollBarImage(oneMissing));
    EXPECT_FALSE(bare->setUpControl());
}

class ScrollListBoxTest : public ScrollBarTest {
protected:
    // Ten 16 px rows in a 70 px scroller: four rows shown, the scroller cut to 64.
    ScrollListBox* scrollList(int rows)
    {
        auto* s = make<ScrollListBox>(KivoControlType::ScrollListBox, 0, 0, 120, 70);
        EXPECT_TRUE(s->setFont("Verdana", 16, 0));
        for (int i = 0; i < rows; ++i)
            EXPECT_TRUE(s->addItem("Row " + std::to_string(i), ListBoxAction::None, 0, 0));
        EXPECT_TRUE(s->setScrollBarImage(kBarImages));
        return s;
    }
};

TEST_F(ScrollListBoxTest, KeepsTheHighlightedRowInView)
{
    ScrollListBox* s = scrollList(10);
    ASSERT_TRUE(s->setUpControl());
    EXPECT_TRUE(s->ishaveBar());
    // The 70 px are cut down to whole rows: 70 / 16 gives 4 rows, or 64 px. With 10 rows the last
    // step is 10 - 4 = 6.
    EXPECT_EQ(s->getHeight(), 64);
    EXPECT_EQ(s->getVStep(), 16);
    EXPECT_EQ(s->getLastStep(), 6);
    EXPECT_EQ(s->getTapStep(), 4);
    EXPECT_EQ(s->getViewableItems(), 4);
    EXPECT_EQ(s->getListBox()->getWidth(), 100);
    EXPECT_EQ(s->getListBox()->getHeight(), 160);

    // Rows 1 to 3 are already in view, so the highlight moves alone. The fourth step reaches row
    // 4, which is below the view, and scrolls by one row.
    for (int i = 0; i < 3; ++i)
        s->down();
    EXPECT_EQ(s->getVPosition(), 0);
    s->down();
    EXPECT_EQ(s->getRowMemo(), 4);
    EXPECT_EQ(s->getVStepCount(), 1);
    EXPECT_EQ(s->getVPosition(), 16);
    EXPECT_EQ(s->getCurrentItem()->row->getText(), "Row 4");
    EXPECT_EQ(s->getHighlightIndex(), 4);
    EXPECT_EQ(draw(s), ScrollableEx::kPressedArrowMs);

    for (int i = 0; i < 20; ++i)
        s->down();
    EXPECT_EQ(s->getRowMemo(), 9);
    EXPECT_EQ(s->getVStepCount(), 6);
    EXPECT_EQ(s->getVPosition(), 96);
    // Rows 6 to 9 are in view here, so the first three steps up only move the highlight; the
    // fourth reaches row 5 and scrolls back to step 5.
    for (int i = 0; i < 4; ++i)
        s->up();
    EXPECT_EQ(s->getRowMemo(), 5);
    EXPECT_EQ(s->getVStepCount(), 5);

    // The bounds cover the 100 px list with its far edge and leave the bar out.
    EXPECT_TRUE(s->isInBounds(100, 30));
    EXPECT_FALSE(s->isInBounds(101, 30));
}

TEST_F(ScrollListBoxTest, RowsThatFitNeedNoBar)
{
    ScrollListBox* s = scrollList(3);
    ASSERT_TRUE(s->setUpControl());
    EXPECT_FALSE(s->ishaveBar());
    EXPECT_TRUE(s->isTop());
    EXPECT_TRUE(s->isBottom());
    draw(s);
    EXPECT_EQ(record.texts().size(), 3u);
    EXPECT_TRUE(record.images().empty());

    // Without creation there is no list behind the scroller, so the queries give their empty
    // answers, and adding a row or setting up fails.
    ScrollListBox loose;
    EXPECT_EQ(loose.getHighlightIndex(), -2);
    EXPECT_EQ(loose.getViewableItems(), 0);
    EXPECT_EQ(loose.getCurrentItem(), nullptr);
    EXPECT_FALSE(loose.addItem("Row", ListBoxAction::None, 0, 0));
    EXPECT_FALSE(loose.setUpControl());
}

} // namespace
