/*
 * Draws a captioned button in two layers. render places the button again, then drawButttonImage
 * paints the face and works out useImages, which drawText reads to decide whether to fill behind
 * the caption, so the face has to come first. Focus is not stored here but asked of the screen at
 * each draw.
 */
#include "Framework/ui/TextButton.h"

#include "Framework/ui/Font.h"
#include "Framework/ui/Screen.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/DrawStateGuard.h"

#include <array>

TextButton::TextButton()
{
    kind = KivoControlType::TextButton;
}

TextButton::~TextButton() = default;

bool TextButton::isFocused()
{
    return screen && screen->getFocus() == this;
}

bool TextButton::setText(const std::string& newText)
{
    text = newText;
    return true;
}

void TextButton::setMargins(int left, int right, int top, int bottom)
{
    marginLeft = left;
    marginRight = right;
    marginTop = top;
    marginBottom = bottom;
}

bool TextButton::setTextPostion(TextAlignType align)
{
    // The values differ only in the horizontal part: 2052 for left, plus 1 for centre (2053, the
    // default) or plus 2 for right.
    switch (align) {
    case TextAlignType::Left:
        textFlags = 2052;
        break;
    case TextAlignType::Center:
        textFlags = 2053;
        break;
    case TextAlignType::Right:
        textFlags = 2054;
        break;
    }
    return true;
}

bool TextButton::setButtonImage(ImageType normal, ImageType focused)
{
    setImage(normal);
    setFocusedImage(focused);
    useImages = true;
    return true;
}

long TextButton::render(DrawContext* dc, unsigned long bits)
{
    if (!dc || !style.currentFont())
        return -1;
    if (visible) {
        // The pictures follow the button when it is placed again.
        setPosition(relativeX, relativeY, false);
        drawButttonImage(dc, bits);
        drawText(dc, bits);
    }
    return 0;
}

bool TextButton::drawButttonImage(DrawContext* dc, unsigned long bits)
{
    if (!screen || !dc)
        return false;
    const bool focused = isFocused();
    // Worked out afresh at each draw, whatever setButtonImage set: with just one of the two
    // pictures present the button falls back to its colours.
    useImages = faces.getImage() && faces.getFocusedImage();
    if (useImages) {
        Control* face = focused ? faces.getFocusedImage() : faces.getImage();
        face->setPosition(x, y, false);
        face->renderControl(dc, bits);
        return false;
    }
    if (const auto ground = style.background()) {
        plat::Color border;
        if (focused)
            border = *ground == 0xFFFFFF ? kFocusBorderOnWhite : kFocusBorder;
        else
            border = *ground == 0x000000 ? kBorderOnBlack : kBorder;
        // Fills the whole box in the border colour; drawText then covers the inner part with the
        // background, and the margins remain as the border. At 100 by 30 with margins of 2, the
        // inner fill is 96 by 26.
        dc->fillRect(plat::Rect::fromSize(x, y, width, height), border);
    } else if (focused) {
        plat::DrawStateGuard keep(*dc);
        dc->setPen(plat::Pen{style.getTextColor(), plat::Pen::Style::Solid});
        // The fifth point repeats the first, because a polyline does not close itself.
        const std::array<plat::Point, 5> frame{{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}, {x, y}}};
        dc->polyline(frame);
    }
    return false;
}

bool TextButton::drawText(DrawContext* dc, unsigned long)
{
    Font* f = style.currentFont();
    if (!f || !dc)
        return false;
    plat::Rect rect{x + marginLeft, y + marginTop, x + width - marginRight, y + height - marginBottom};
    if (const auto ground = style.background(); ground && !useImages)
        dc->fillRect(rect, *ground);
    plat::DrawStateGuard keep(*dc);
    dc->setFont(f->getFont());
    dc->setTextColor(style.getTextColor());
    dc->drawText(text, rect, textFlags);
    return true;
}
