/*
 * Holds a widget's font and colours, asking FontManager for the default font only when one is
 * first needed.
 */
#include "Framework/ui/TextStyle.h"

#include "Framework/ui/FontManager.h"

TextStyle::TextStyle(plat::Color text) : textColor(text) {}

TextStyle::~TextStyle() = default;

bool TextStyle::setFont(const std::string& face, int size, int flags)
{
    Font* made = FontManager::getFont(face, size, flags);
    if (!made)
        return false;
    // Deletes the previous own font, so a pointer to it from getFont is no longer valid.
    ownedFont.reset(made);
    font = made;
    return true;
}

Font* TextStyle::currentFont()
{
    if (!font)
        font = FontManager::getDefaultFont();
    return font;
}

bool TextStyle::setTextColor(unsigned char red, unsigned char green, unsigned char blue)
{
    textColor = plat::rgb(red, green, blue);
    return true;
}

bool TextStyle::setTextColor(plat::Color color)
{
    textColor = color;
    return true;
}

bool TextStyle::setBackground(unsigned char red, unsigned char green, unsigned char blue, bool on)
{
    solid = on;
    // Switching off keeps the stored colour, which background() hides while solid is false.
    if (on)
        ground = plat::rgb(red, green, blue);
    return true;
}
