/*
 * Draws buttons and text buttons through a fixture screen and checks what each draw leaves behind.
 * A test makes a widget, changes its focus, colours or pictures, calls draw, and then reads the
 * recorded images, fills and texts or single pixels. The record describes the latest draw, so a
 * picture seen earlier must be missing once the state has changed. Focus belongs to the screen,
 * which is why tests set it there and not on the widget.
 */
#include "WidgetFixture.h"

#include "Framework/ui/Button.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/TextBox.h"
#include "Framework/ui/TextButton.h"
#include "platform/gfx/TextFlags.h"

namespace {

using plat::Rect;

class ButtonTest : public WidgetTest {};

TEST_F(ButtonTest, FaceTakesItsSizeAndSwapsForTheFocusedPicture)
{
    // Created with no size of its own, so the 22 by 22 read below can only come from the pictures.
    auto* button = make<Button>(KivoControlType::Button, 10, 20, 0, 0);
    ASSERT_TRUE(button->setImage(ImageType::checkBoxUnchecked));
    ASSERT_TRUE(button->setFocusedImage(ImageType::checkBoxChecked));
    EXPECT_EQ(button->getWidth(), 22);
    EXPECT_EQ(button->getHeight(), 22);

    EXPECT_EQ(draw(button), 0);
    ASSERT_NE(drawn(ImageType::checkBoxUnchecked), nullptr);
    EXPECT_EQ(drawn(ImageType::checkBoxUnchecked)->rect, Rect::fromSize(10, 20, 22, 22));
    EXPECT_EQ(drawn(ImageType::checkBoxChecked), nullptr);

    // Focus replaces the plain face instead of drawing over it, so exactly one of the two pictures
    // may appear.
    screen.setFocus(button);
    draw(button);
    EXPECT_NE(drawn(ImageType::checkBoxChecked), nullptr);
    EXPECT_EQ(drawn(ImageType::checkBoxUnchecked), nullptr);

    // Both pictures follow the button; the label is centred over it.
    button->setPosition(30, 40, false);
    ASSERT_TRUE(button->setLabel("Go"));
    draw(button);
    EXPECT_EQ(drawn(ImageType::checkBoxChecked)->rect, Rect::fromSize(30, 40, 22, 22));
    const auto* label = record.findText("Go");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect, Rect::fromSize(30, 40, 22, 22));
    // The mask keeps only the two centring bits, so other flags on the label cannot fail the
    // check.
    EXPECT_EQ(label->flags & (plat::TextFlag::Center | plat::TextFlag::VCenter),
              plat::TextFlag::Center | plat::TextFlag::VCenter);
    ASSERT_TRUE(button->setLabel("Stop"));
    EXPECT_EQ(button->getLabel()->getText(), "Stop");
}

TEST_F(ButtonTest, WithoutFaceOrScreenNothingIsDrawn)
{
    auto* button = make<Button>(KivoControlType::Button, 0, 0, 50, 20);
    EXPECT_FALSE(button->setImage(ImageType::icon)); // the record without a picture
    EXPECT_EQ(button->getImage(), nullptr);
    // A refused picture must not disturb the size given at creation.
    EXPECT_EQ(button->getWidth(), 50);
    // A focused picture alone is drawn only while focused.
    ASSERT_TRUE(button->setFocusedImage(ImageType::checkBoxChecked));
    EXPECT_EQ(draw(button), 0);
    EXPECT_TRUE(record.empty());

    // Never put on a screen, so render reports an error (-1), unlike the 0 of a button that merely
    // has nothing to draw.
    Button loose;
    EXPECT_EQ(loose.render(&dc, 0), -1);
}

TEST_F(ButtonTest, TextButtonFacesAndBorders)
{
    // White and black backgrounds have border colours of their own, and focus decides which set
    // applies. 0x336699 stands for a background that is neither.
    struct Case {
        const char* title;
        bool focused;
        plat::Color background;
        plat::Color border;
    } cases[] = {
        {"focused on white", true, 0xFFFFFF, TextButton::kFocusBorderOnWhite},
        {"focused", true, 0x336699, TextButton::kFocusBorder},
        {"plain on black", false, 0x000000, TextButton::kBorderOnBlack},
        {"plain", false, 0x336699, TextButton::kBorder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto* button = make<TextButton>(KivoControlType::TextButton, 10, 20, 60, 24);
        button->setBkColor(plat::redOf(c.background), plat::greenOf(c.background), plat::blueOf(c.background), true);
        button->setText("OK");
        // Passing null clears the focus, so the plain rows do not inherit it from the focused
        // ones.
        screen.setFocus(c.focused ? button : nullptr);
        EXPECT_EQ(draw(button), 0);
        // The whole box in the border colour, then the text area (2 px margins) in the background.
        const auto fills = record.fills();
        // The order of the two fills matters: the border fill covers the whole box, so it would
        // hide the background if it came second.
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].rect, Rect::fromSize(10, 20, 60, 24));
        EXPECT_EQ(fills[0].color, c.border);
        // The margins are 2 px on each side: 10 + 2 = 12, 20 + 2 = 22, 10 + 60 - 2 = 68 and 20 +
        // 24 - 2 = 42.
        EXPECT_EQ(fills[1].rect, (Rect{12, 22, 68, 42}));
        EXPECT_EQ(fills[1].color, c.background);
        const auto* text = record.findText("OK");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->rect, (Rect{12, 22, 68, 42}));
        EXPECT_EQ(text->flags, TextButton::kDefaultTextFlags);
        // This point lies in the 2 px ring outside the text area, so it shows that the border
        // survives the second fill.
        EXPECT_EQ(pixel(11, 21), rgbPixel(c.border));
    }
}

TEST_F(ButtonTest, FocusedTextButtonWithoutFaceGetsAFrameInItsTextColour)
{
    auto* button = make<TextButton>(KivoControlType::TextButton, 10, 20, 30, 16);
    button->setTextColor(plat::rgb(255, 0, 0));
    draw(button);
    EXPECT_EQ(pixel(15, 20), 0u); // not focused: no frame

    screen.setFocus(button);
    draw(button);
    const std::uint32_t red = rgbPixel(plat::rgb(255, 0, 0));
    // Two corners and four edge points of the frame. Its far edges lie on x = 10 + 30 = 40 and y =
    // 20 + 16 = 36, one pixel beyond the last column and row of a half-open 30 by 16 box.
    for (auto [x, y] : {std::pair{10, 20}, {25, 20}, {40, 20}, {40, 30}, {25, 36}, {10, 30}})
        EXPECT_EQ(pixel(x, y), red) << x << "," << y;
    // The middle stays untouched: the frame is an outline, not a fill.
    EXPECT_EQ(pixel(25, 28), 0u);
}

TEST_F(ButtonTest, TextButtonAlignmentAndPicturePair)
{
    auto* button = make<TextButton>(KivoControlType::TextButton, 0, 0, 40, 20);
    // A value outside the enumeration, 7 here, must give the same flags as Right.
    struct Case {
        TextAlignType align;
        unsigned flags;
    } cases[] = {
        {TextAlignType::Left, 2052},
        {TextAlignType::Right, 2054},
        {static_cast<TextAlignType>(7), 2054},
        {TextAlignType::Center, 2053},
    };
    // One button takes all rows in turn, so each call has to clear the previous alignment. Merely
    // adding the Center bits to Right would turn 2054 into 2055 instead of 2053.
    for (const auto& c : cases) {
        EXPECT_TRUE(button->setTextPostion(c.align));
        EXPECT_EQ(button->getTextFlags(), c.flags);
    }

    // The first picture is the plain face, the second the focused one. The pair also resizes the
    // button, from 40 px wide to 22.
    EXPECT_TRUE(button->setButtonImage(ImageType::checkBoxUnchecked, ImageType::checkBoxChecked));
    EXPECT_EQ(button->getWidth(), 22);
    draw(button);
    EXPECT_NE(drawn(ImageType::checkBoxUnchecked), nullptr);
    screen.setFocus(button);
    draw(button);
    EXPECT_NE(drawn(ImageType::checkBoxChecked), nullptr);
    // With pictures set, even the focused button paints no border or background box.
    EXPECT_TRUE(record.fills().empty());
}

} // namespace
