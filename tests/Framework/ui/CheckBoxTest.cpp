/*
 * Checks where a check box puts its state picture, its label and its focus frame. Tests build a
 * box, usually with a picture for both states, draw it through the fixture and compare the
 * recorded rectangles with sums worked out from the box, the 22 px picture and a 4 px gap. Picture
 * and label are each centred vertically by their own height, so their tops differ.
 */
#include "WidgetFixture.h"

#include "Framework/ui/CheckBox.h"

namespace {

using plat::Rect;

class CheckBoxTest : public WidgetTest {
protected:
    // Makes a box with a picture for both states. It uses EXPECT because the ASSERT macros return
    // without a value and so cannot stand in a function that returns a pointer; a failed picture
    // is reported, but the box still comes back.
    CheckBox* box(int x, int y, int w, int h)
    {
        auto* b = make<CheckBox>(KivoControlType::CheckBox, x, y, w, h);
        EXPECT_TRUE(b->setImage(CheckBoxState::Unchecked, ImageType::checkBoxUnchecked));
        EXPECT_TRUE(b->setImage(CheckBoxState::Checked, ImageType::checkBoxChecked));
        return b;
    }
};

TEST_F(CheckBoxTest, StatePictureAndLabelAreCentredOnTheBox)
{
    CheckBox* b = box(10, 20, 200, 25);
    b->setText("Don't show this again");
    b->setState(CheckBoxState::Checked);
    EXPECT_EQ(draw(b), 0);

    // (25 - 22) / 2 = 1 below the top; only the current state's picture.
    ASSERT_NE(drawn(ImageType::checkBoxChecked), nullptr);
    EXPECT_EQ(drawn(ImageType::checkBoxChecked)->rect, Rect::fromSize(10, 21, 22, 22));
    EXPECT_EQ(drawn(ImageType::checkBoxUnchecked), nullptr);
    const auto* label = record.findText("Don't show this again");
    ASSERT_NE(label, nullptr);
    // 22 glyphs of 8 px fit the 178 px label on one 16 px line: (25 - 16) / 2 = 4 below the top.
    EXPECT_EQ(label->rect, (Rect{10 + 4 + 22, 24, 10 + 200 + 4, 40}));
    EXPECT_EQ(label->flags, CheckBox::kLabelFlags);
    EXPECT_EQ(label->color, 0xFFFFFFu);

    b->setState(CheckBoxState::Unchecked);
    draw(b);
    EXPECT_NE(drawn(ImageType::checkBoxUnchecked), nullptr);
    EXPECT_EQ(drawn(ImageType::checkBoxChecked), nullptr);
}

TEST_F(CheckBoxTest, AStateWithoutPictureStartsTheLabelAtTheGap)
{
    // A new box is unchecked, which is the state left without a picture here, so the label starts
    // at 10 + 4 = 14.
    auto* b = make<CheckBox>(KivoControlType::CheckBox, 10, 20, 100, 40);
    ASSERT_TRUE(b->setImage(CheckBoxState::Checked, ImageType::checkBoxChecked));
    b->setText("Option");
    draw(b);
    EXPECT_TRUE(record.images().empty());
    ASSERT_NE(record.findText("Option"), nullptr);
    EXPECT_EQ(record.findText("Option")->rect.left, 14);

    // One value on either side of the two valid states. The child count shows that a refused call
    // leaves no stray picture on the screen.
    for (int bad : {2, -1}) {
        SCOPED_TRACE(bad);
        const std::size_t before = screen.getChildren().size();
        EXPECT_FALSE(b->setImage(static_cast<CheckBoxState>(bad), ImageType::checkBoxUnchecked));
        EXPECT_EQ(screen.getChildren().size(), before);
    }
    EXPECT_EQ(b->getImage(CheckBoxState::Unchecked), nullptr);
}

TEST_F(CheckBoxTest, FocusFrameFollowsTheMeasuredLabel)
{
    // Two wrapped lines (32 px) in a 60 px box: the label spans 14 to 46 below the top.
    CheckBox* b = box(0, 0, 100, 60);
    b->setColor(255, 0, 0);
    b->setText("Stream in background");
    const std::uint32_t red = rgbPixel(plat::rgb(255, 0, 0));
    // The label begins at 4 + 22 = 26 and the frame stands 2 px to its left, in column 24.
    const int left = 4 + 22 - 2;
    draw(b);
    EXPECT_EQ(pixel(left, 30), 0u);

    screen.setFocus(b);
    draw(b);
    const auto* label = record.findText("Stream in background");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect.top, 14);
    EXPECT_EQ(label->rect.bottom, 46);
    for (int y : {14, 30, 45})
        EXPECT_EQ(pixel(left, y), red) << y;
    EXPECT_EQ(pixel(left, 13), 0u);
    EXPECT_EQ(pixel(left, 47), 0u);
    // Row 0 would be red if the frame followed the 60 px box instead of the 32 px label.
    EXPECT_EQ(pixel(left, 0), 0u);
}

TEST_F(CheckBoxTest, LabelGroundAndOwnFont)
{
    CheckBox* b = box(0, 0, 100, 30);
    b->setText("On");
    b->setBkColor(0, 0, 255, true);
    ASSERT_TRUE(b->setFont("Verdana", 20, 1));
    // A face that cannot be made leaves the earlier font in place, as the size of 20 below
    // confirms.
    EXPECT_FALSE(b->setFont("NoSuchFace", 20, 0));
    draw(b);
    const auto fills = record.fills();
    ASSERT_EQ(fills.size(), 1u);
    // Only the label's ground is filled, not the picture's: 4 + 22 = 26 to 100 + 4 = 104 across,
    // and (30 - 20) / 2 = 5 to 25 down.
    EXPECT_EQ(fills[0].rect, (Rect{26, 5, 104, 25}));
    EXPECT_EQ(fills[0].color, plat::rgb(0, 0, 255));
    EXPECT_EQ(record.findText("On")->font.size, 20);

    // Without a screen or a drawing context there is nothing to measure with, so both calls answer
    // -1.
    CheckBox loose;
    EXPECT_EQ(loose.render(&dc, 0), -1);
    EXPECT_EQ(loose.textHeight(nullptr), -1);
}

} // namespace
