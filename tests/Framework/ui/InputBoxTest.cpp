/*
 * Checks a single-line edit box: which part of the text it shows, where the cursor goes, what it
 * accepts and how it draws. Drawing measures the font and settles how many characters fit, and
 * typing, deleting and moving then shift the visible window so that the cursor stays inside it.
 * The fixture therefore draws each box once before a test types into it. A font provider with
 * fixed 7 px characters makes the widths predictable, and the draw record shows the resulting
 * text, fills and caret.
 */
#include "WidgetFixture.h"

#include "Framework/ui/InputBox.h"

#include <string>

namespace {

using plat::Rect;

// A 100 px wide box whose "2" is 7 px wide shows (95 / 7) - 1 = 12 characters.
class InputBoxTest : public WidgetTest {
protected:
    InputBox* box(int w = 100)
    {
        auto* b = make<InputBox>(KivoControlType::InputBox, 10, 20, w, 20);
        draw(b); // learns how many characters it shows
        return b;
    }
    void type(InputBox* b, const std::string& s)
    {
        for (char c : s)
            b->add(c);
    }
    // Declared before the scope object that puts it to use, so it is built first and destroyed
    // last.
    plat::FixedFontProvider seven{7};
    plat::ScopedFontProvider useSeven{seven};
};

TEST_F(InputBoxTest, VisibleCharactersFollowTheDigitWidth)
{
    // The formula gives (95 / 7) - 1 = 12 and (15 / 7) - 1 = 1. For a width of 4 it would give -1,
    // which is held at 0.
    EXPECT_EQ(box(100)->getVisibleCharacters(), 12);
    EXPECT_EQ(box(20)->getVisibleCharacters(), 1);
    EXPECT_EQ(box(4)->getVisibleCharacters(), 0);
}

TEST_F(InputBoxTest, TypingIntoAFullWindowMovesItOn)
{
    InputBox* b = box();
    type(b, "123456789012");
    // Twelve characters exactly fill the window, which already counts as overflowing although
    // nothing has scrolled yet.
    EXPECT_TRUE(b->isOverflowing());
    EXPECT_EQ(b->getFirstVisible(), 0);
    type(b, "345");
    EXPECT_EQ(b->getCursorPosition(), 15);
    // The window ends at the cursor: 15 - 12 = 3, so the first three digits are out of view.
    EXPECT_EQ(b->getFirstVisible(), 3);
    draw(b);
    ASSERT_EQ(record.texts().size(), 1u);
    EXPECT_EQ(record.texts()[0].text, "456789012345");
    EXPECT_EQ(record.texts()[0].rect, (Rect{12, 21, 109, 39}));
    EXPECT_EQ(record.texts()[0].flags, InputBox::kTextFlags);
    // A one-pixel black frame around a white field.
    EXPECT_EQ(record.fills().at(0).color, 0x000000u);
    EXPECT_EQ(record.fills().at(1).rect, (Rect{11, 21, 109, 39}));
    EXPECT_EQ(record.fills().at(1).color, 0xFFFFFFu);

    for (int i = 0; i < 15; ++i)
        b->left();
    EXPECT_EQ(b->getCursorPosition(), 0);
    EXPECT_EQ(b->getFirstVisible(), 0);
    EXPECT_TRUE(b->isLeftEnd());
    // Five more steps than there are characters: the cursor stops at 15 and the window returns to
    // 3.
    for (int i = 0; i < 20; ++i)
        b->right();
    EXPECT_TRUE(b->isRightEnd());
    EXPECT_EQ(b->getFirstVisible(), 3);
}

TEST_F(InputBoxTest, DeletingAndTheEnds)
{
    InputBox* b = box();
    b->del();
    EXPECT_EQ(b->getText(), "");
    type(b, "abc");
    b->left();
    // Deletes the character before the cursor: after one step left it stands behind "b", so "ac"
    // remains.
    b->del();
    EXPECT_EQ(b->getText(), "ac");
    EXPECT_EQ(b->getCursorPosition(), 1);
    b->left();
    b->left();
    EXPECT_EQ(b->getCursorPosition(), 0);
    b->del();
    EXPECT_EQ(b->getText(), "ac");
    b->right();
    b->right();
    b->right();
    EXPECT_EQ(b->getCursorPosition(), 2);

    // Deleting from a scrolled window pulls it back.
    type(b, "defghijklmnopq");
    // "ac" and fourteen more letters make 16 characters, so the window starts at 16 - 12 = 4.
    ASSERT_EQ(b->getFirstVisible(), 4);
    b->del();
    EXPECT_EQ(b->getFirstVisible(), 3);
}

TEST_F(InputBoxTest, ValidatorAndMaximumLength)
{
    InputBox* b = box();
    // With checking on but no validator, no character is accepted.
    b->callerInputValid(true, nullptr);
    type(b, "12");
    EXPECT_EQ(b->getText(), "");

    b->callerInputValid(true, [](char c) { return c >= '0' && c <= '9'; });
    type(b, "1a2-3");
    EXPECT_EQ(b->getText(), "123");

    // With checking off, letters are accepted again. They are added to "123" until the default
    // limit, and the rest are dropped.
    b->callerInputValid(false, nullptr);
    type(b, std::string(60, 'x'));
    EXPECT_EQ(b->GetTextLength(), InputBox::kDefaultMaxLength);
    b->setMaxTextInputLength(52);
    type(b, "yyy");
    EXPECT_EQ(b->GetTextLength(), 52);
}

TEST_F(InputBoxTest, SetTextAndCursorStayInsideTheText)
{
    InputBox* b = box();
    type(b, "12345678901234567890");
    // 20 characters less the 12 visible ones. This start lies beyond the end of "abc", so
    // setText() has to bring it back.
    ASSERT_EQ(b->getFirstVisible(), 8);
    ASSERT_TRUE(b->isOverflowing());
    b->setText("abc");
    EXPECT_EQ(b->getCursorPosition(), 3);
    EXPECT_TRUE(b->isOverflowing()); // not recomputed here
    EXPECT_LE(b->getFirstVisible(), 3);
    EXPECT_EQ(draw(b), 0); // a window past the text would draw nothing sensible
    b->setCursorPosition(99);
    EXPECT_EQ(b->getCursorPosition(), 3);
    b->setCursorPosition(-4);
    EXPECT_EQ(b->getCursorPosition(), 0);
    EXPECT_EQ(b->getFirstVisible(), 0);
    // Typing inserts at the cursor, here in front, and works out the overflow again: 4 characters
    // are fewer than 12.
    b->add('z');
    EXPECT_EQ(b->getText(), "zabc");
    EXPECT_FALSE(b->isOverflowing());
}

TEST_F(InputBoxTest, FocusedFieldBlinksItsCaret)
{
    InputBox* b = box();
    type(b, "12");
    EXPECT_EQ(draw(b), 0);
    EXPECT_EQ(record.findText("|"), nullptr);

    screen.setFocus(b);
    int carets = 0;
    // Each draw returns the delay until the next blink and flips the caret, so two of the four
    // frames show it.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(draw(b), InputBox::kCaretMs);
        if (const auto* caret = record.findText("|")) {
            ++carets;
            // After "12" (14 px), less ceil(2 x 7 / 7) = 2.
            EXPECT_EQ(caret->rect.left, 12 + 14 - 2);
        }
    }
    EXPECT_EQ(carets, 2);
}

TEST_F(InputBoxTest, FontSizeFallsBackTo16AndBackground)
{
    InputBox* b = box();
    // The call succeeds although the size is too large; the fallback shows only when the text is
    // drawn.
    ASSERT_TRUE(b->setFont("Verdana", 40, 0)); // above the box's 20 px
    b->setText("1");
    draw(b);
    EXPECT_EQ(record.texts()[0].font.size, 16);
    ASSERT_TRUE(b->setFont("Verdana", 12, 0));
    b->setBkColor(0, 255, 0, true);
    draw(b);
    EXPECT_EQ(record.texts()[0].font.size, 12);
    EXPECT_EQ(record.fills().at(1).color, plat::rgb(0, 255, 0));
    EXPECT_FALSE(b->setFont("NoSuchFace", 12, 0));
    // Drawing and measuring without a context report -1.
    EXPECT_EQ(b->render(nullptr, 0), -1);
    EXPECT_EQ(b->textWidth(nullptr, "2"), -1);
}

} // namespace
