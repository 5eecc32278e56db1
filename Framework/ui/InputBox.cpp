/*
 * Edits one line of text and draws it in a frame, with a scrolling window and a blinking caret.
 * add, del, left and right move the cursor and shift firstVisible, while keepWindow holds 0 <=
 * firstVisible <= cursor <= text length. How many characters fit is measured when drawing, so
 * edits before the first draw count with the initial 127. The overflow flag decides whether render
 * draws the whole text or just the window.
 */
#include "Framework/ui/InputBox.h"

#include "Framework/ui/Font.h"
#include "Framework/ui/Screen.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/DrawStateGuard.h"
#include "platform/gfx/TextFlags.h"

#include <algorithm>

bool InputBox::caretOn = true;

InputBox::InputBox()
{
    kind = KivoControlType::InputBox;
}

InputBox::~InputBox() = default;

bool InputBox::create()
{
    setClipPercent(0, 0, 100, 100);
    frameBrush = 0x000000;
    fieldBrush = 0xFFFFFF;
    return true;
}

void InputBox::setPosition(int px, int py, bool)
{
    Control::setPosition(px, py, false);
}

// The order matters: firstVisible is bounded by the cursor, so the cursor is brought into the text
// first. For a text of 3 characters, cursor 9 and firstVisible 5 both become 3.
void InputBox::keepWindow()
{
    cursor = std::clamp(cursor, 0, GetTextLength());
    firstVisible = std::clamp(firstVisible, 0, cursor);
}

bool InputBox::setText(const std::string& newText)
{
    text = newText;
    cursor = GetTextLength();
    keepWindow();
    return true;
}

bool InputBox::setFont(const std::string& face, int size, int flags)
{
    if (size > height || size < 10)
        size = 16;
    return style.setFont(face, size, flags);
}

void InputBox::setCursorPosition(int position)
{
    cursor = position;
    keepWindow();
}

void InputBox::callerInputValid(bool on, Validator check)
{
    validate = on;
    validator = std::move(check);
}

bool InputBox::InputValid(char c) const
{
    if (!validate)
        return true;
    return validator ? validator(c) : false;
}

bool InputBox::isOverRect()
{
    // A text that exactly fills the box already overflows: with 10 visible characters a length of
    // 10 does, 9 does not and puts the window back at the start.
    overflow = GetTextLength() >= visibleCharacters;
    if (!overflow)
        firstVisible = 0;
    return overflow;
}

void InputBox::add(char c)
{
    if (!InputValid(c))
        return;
    if (GetTextLength() >= maxLength)
        return;
    // insert throws for a position past the end of the text, so the cursor is clamped first.
    keepWindow();
    text.insert(static_cast<std::size_t>(cursor), 1, c);
    isOverRect();
    ++cursor;
    // With 10 visible, typing an 11th character at the end makes the cursor 11, and 11 - 0 > 10
    // moves firstVisible to 1.
    if (overflow && cursor - firstVisible > visibleCharacters)
        ++firstVisible;
}

void InputBox::del()
{
    keepWindow();
    if (cursor == 0)
        return;
    --cursor;
    text.erase(static_cast<std::size_t>(cursor), 1);
    if (!isOverRect())
        return;
    // The window stays while the cursor is beyond its start and at least two characters follow;
    // otherwise it moves back by one. With 10 visible and firstVisible 2, deleting at the end of
    // 12 characters leaves cursor and length at 11 and firstVisible at 1.
    if (firstVisible < cursor && cursor < GetTextLength() - 1)
        return;
    firstVisible = std::max(0, firstVisible - 1);
    keepWindow();
}

void InputBox::left()
{
    cursor = std::max(0, cursor - 1);
    if (overflow && cursor < firstVisible)
        firstVisible = std::max(0, firstVisible - 1);
    keepWindow();
}

void InputBox::right()
{
    cursor = std::min(GetTextLength(), cursor + 1);
    // The window follows by one and stops where the end of the text fills it: 12 characters with
    // 10 visible let firstVisible reach 2.
    if (overflow && cursor - firstVisible > visibleCharacters)
        firstVisible = std::min(firstVisible + 1, GetTextLength() - visibleCharacters);
    keepWindow();
}

int InputBox::textWidth(DrawContext* dc, const std::string& s)
{
    Font* f = style.currentFont();
    if (!dc || !f)
        return -1;
    plat::DrawStateGuard keep(*dc);
    dc->setFont(f->getFont());
    const auto extent = dc->textExtent(s);
    return extent ? extent->width : -1;
}

int InputBox::textHeight(DrawContext* dc)
{
    Font* f = style.currentFont();
    if (!dc || !f)
        return -1;
    plat::DrawStateGuard keep(*dc);
    dc->setFont(f->getFont());
    return dc->calcTextRect(text, plat::Rect::fromSize(x, y, width, height),
                            plat::TextFlag::CalcRect | plat::TextFlag::WordBreak | plat::TextFlag::NoPrefix)
        .height();
}

int InputBox::getMaxLength(DrawContext* dc)
{
    const int w2 = textWidth(dc, "2");
    // A failed measurement (-1) or a zero width keeps the last count and avoids dividing by zero.
    if (w2 < 1)
        return 0;
    digitWidth = w2;
    // A box 105 wide with digits 8 wide shows (105 - 5) / 8 - 1 = 11 characters; max keeps a very
    // narrow box from going negative.
    visibleCharacters = std::max(0, (width - 5) / w2 - 1);
    return visibleCharacters;
}

long InputBox::render(DrawContext* dc, unsigned long)
{
    if (!dc)
        return -1;
    Font* f = style.currentFont();
    if (!f)
        return -1;
    getMaxLength(dc);
    // The substr calls below throw when their start lies past the end of the text, so firstVisible
    // is clamped before them.
    keepWindow();

    if (frameBrush)
        dc->fillRect(plat::Rect::fromSize(x, y, width, height), *frameBrush);
    const plat::Rect inner{x + 1, y + 1, x + width - 1, y + height - 1};
    if (style.backgroundOn()) {
        if (const auto ground = style.background())
            dc->fillRect(inner, *ground);
    } else if (fieldBrush) {
        dc->fillRect(inner, *fieldBrush);
    }

    plat::DrawStateGuard keep(*dc);
    dc->setFont(f->getFont());
    dc->setTextColor(style.getTextColor());
    const std::size_t from = static_cast<std::size_t>(firstVisible);
    const std::string shown
        = overflow ? text.substr(from, static_cast<std::size_t>(visibleCharacters)) : text;
    plat::Rect rect{x + 2, y + 1, x + width - 1, y + height - 1};
    dc->drawText(shown, rect, kTextFlags);

    const bool focused = screen && screen->getFocus() == this;
    if (focused) {
        if (caretOn) {
            const std::string prefix = text.substr(from, static_cast<std::size_t>(cursor - firstVisible));
            // The caret follows the visible text before the cursor, moved left by two sevenths of
            // the digit width, rounded up: for 8 pixels (16 + 6) / 7 = 3, so x 0 and a prefix of
            // 40 give 2 + 40 - 3 = 39.
            const int caretLeft = (x + 2) + textWidth(dc, prefix) - (2 * digitWidth + 6) / 7;
            plat::Rect caret{caretLeft, y + 1, x + width - 1, y + height - 1};
            dc->drawText("|", caret, kTextFlags);
            caretOn = false;
        } else {
            caretOn = true;
        }
    }
    // The caret changes just when the field is drawn again, so a focused field returns its phase
    // length, 500, and an unfocused one 0.
    return focused ? kCaretMs : 0;
}
