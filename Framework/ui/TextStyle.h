#pragma once

#include "platform/gfx/Color.h"

#include <memory>
#include <optional>
#include <string>

class Font;

// How a widget draws its text: a font of its own, made by setFont, or else
// FontManager's shared default font, which it holds without owning; the text
// colour; and an optional solid background colour. UI thread only.
class TextStyle {
public:
    explicit TextStyle(plat::Color text);
    ~TextStyle();
    TextStyle(const TextStyle&) = delete;
    TextStyle& operator=(const TextStyle&) = delete;

    // Flags: 1 bold, 2 italic, 4 underline. False keeps the old font.
    bool setFont(const std::string& face, int size, int flags);
    // The own font, else the default font (kept once found); null when there is neither.
    Font* currentFont();
    // The font found so far; null before setFont or the first currentFont.
    Font* getFont() const { return font; }

    bool setTextColor(unsigned char red, unsigned char green, unsigned char blue);
    bool setTextColor(plat::Color color);
    plat::Color getTextColor() const { return textColor; }

    // Switches the solid background; a colour is taken only with it on.
    bool setBackground(unsigned char red, unsigned char green, unsigned char blue, bool on);
    bool backgroundOn() const { return solid; }
    // The colour to fill with: set and switched on.
    std::optional<plat::Color> background() const { return solid ? ground : std::nullopt; }

private:
    Font* font = nullptr; // `ownedFont` or the default font
    std::unique_ptr<Font> ownedFont;
    plat::Color textColor;
    bool solid = false;
    std::optional<plat::Color> ground;
};
