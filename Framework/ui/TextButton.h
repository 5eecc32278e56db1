#pragma once

#include "Framework/ui/ButtonFaces.h"
#include "Framework/ui/Control.h"
#include "Framework/ui/TextAlignType.h"
#include "Framework/ui/TextStyle.h"
#include "platform/gfx/Color.h"

#include <string>

class Font;

// A push button drawing a caption inside margins over either a picture pair
// (normal and focused) or a solid face whose border shows the focus. With
// neither, the focused button gets a one-pixel frame in the text colour.
// Fonts as in TextBox: an own font from setFont, else the shared default.
class TextButton : public Control {
public:
    // No prefix, vertically centred, centred.
    static constexpr unsigned kDefaultTextFlags = 2053;
    static constexpr plat::Color kFocusBorder = 0xFFFFFF;
    static constexpr plat::Color kFocusBorderOnWhite = 0xC8C8C8;
    static constexpr plat::Color kBorder = 0x000000;
    static constexpr plat::Color kBorderOnBlack = 0xFF0000; // blue

    TextButton();
    ~TextButton() override;

    long render(DrawContext* dc, unsigned long bits) override;

    bool setText(const std::string& text);
    std::string getText() const { return text; }
    bool setFont(const std::string& face, int size, int flags) { return style.setFont(face, size, flags); }
    bool setTextColor(unsigned char red, unsigned char green, unsigned char blue)
    {
        return style.setTextColor(red, green, blue);
    }
    bool setTextColor(plat::Color color) { return style.setTextColor(color); }
    bool setBkColor(unsigned char red, unsigned char green, unsigned char blue, bool on)
    {
        return style.setBackground(red, green, blue, on);
    }
    bool setTextPostion(TextAlignType align);
    // The face picture; the button takes its size.
    bool setImage(ImageType type) { return faces.setImage(type, "TextButtonImage", *this); }
    bool setFocusedImage(ImageType type) { return faces.setFocusedImage(type, "TextButtonFocus", *this); }
    bool setButtonImage(ImageType image, ImageType focused);

    // The face; always false.
    bool drawButttonImage(DrawContext* dc, unsigned long bits);
    bool drawText(DrawContext* dc, unsigned long bits);

    unsigned getTextFlags() const { return textFlags; }
    plat::Color getTextColor() const { return style.getTextColor(); }

private:
    void setMargins(int left, int right, int top, int bottom);
    bool isFocused();

    TextStyle style{0xFFFFFF};
    int marginLeft = 2, marginRight = 2, marginTop = 2, marginBottom = 2;
    ButtonFaces faces;
    bool useImages = false;
    unsigned textFlags = kDefaultTextFlags;
    std::string text;
};
