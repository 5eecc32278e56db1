#include "Framework/ui/TextButton.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/FontManager.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/Screen.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/DrawStateGuard.h"

#include <array>

TextButton::TextButton()
{
    kind = KivoControlType::TextButton;
}

TextButton::~TextButton() = default;

Font* TextButton::currentFont()
{
    if (!font)
        font = FontManager::getDefaultFont();
    return font;
}

bool TextButton::isFocused()
{
    return screen && screen->getFocus() == this;
}

bool TextButton::setText(const std::string& newText)
{
    text = newText;
    return true;
}

bool TextButton::setFont(const std::string& face, int size, int flags)
{
    Font* made = FontManager::getFont(face, size, flags);
    if (!made)
        return false;
    ownedFont.reset(made);
    font = made;
    return true;
}

bool TextButton::setTextColor(unsigned char red, unsigned char green, unsigned char blue)
{
    textColor = plat::rgb(red, green, blue);
    return true;
}

bool TextButton::setTextColor(plat::Color color)
{
    textColor = color;
    return true;
}

bool TextButton::setBkColor(unsigned char red, unsigned char green, unsigned char blue, bool on)
{
    solidBackground = on;
    if (on) {
        bkColor = plat::rgb(red, green, blue);
        brush = bkColor;
    }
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

bool TextButton::setImage(ImageType type)
{
    Image* made = Control::createImage(type, Utils::uniqueName("TextButtonImage"), parent, nullptr);
    if (!made)
        return false;
    image = made;
    image->setPosition(x, y, false);
    setDimensions(image->getWidth(), image->getHeight());
    return true;
}

bool TextButton::setFocusedImage(ImageType type)
{
    Image* made = Control::createImage(type, Utils::uniqueName("TextButtonFocus"), parent, nullptr);
    if (!made)
        return false;
    focusedImage = made;
    focusedImage->setPosition(x, y, false);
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
    if (!dc || !currentFont())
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
    useImages = image && focusedImage;
    if (useImages) {
        Control* face = focused ? focusedImage : image;
        face->setPosition(x, y, false);
        face->renderControl(dc, bits);
        return false;
    }
    if (solidBackground) {
        plat::Color border;
        if (focused)
            border = bkColor == 0xFFFFFF ? kFocusBorderOnWhite : kFocusBorder;
        else
            border = bkColor == 0x000000 ? kBorderOnBlack : kBorder;
        dc->fillRect(plat::Rect::fromSize(x, y, width, height), border);
    } else if (focused) {
        plat::DrawStateGuard keep(*dc);
        dc->setPen(plat::Pen{textColor, plat::Pen::Style::Solid});
        const std::array<plat::Point, 5> frame{{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}, {x, y}}};
        dc->polyline(frame);
    }
    return false;
}

bool TextButton::drawText(DrawContext* dc, unsigned long)
{
    Font* f = currentFont();
    if (!f || !dc)
        return false;
    plat::Rect rect{x + marginLeft, y + marginTop, x + width - marginRight, y + height - marginBottom};
    if (solidBackground && !useImages && brush)
        dc->fillRect(rect, bkColor);
    plat::DrawStateGuard keep(*dc);
    dc->setFont(f->getFont());
    dc->setTextColor(textColor);
    dc->drawText(text, rect, textFlags);
    return true;
}
