#pragma once

#include "Framework/ui/CheckBoxState.h"
#include "Framework/ui/Control.h"
#include "Framework/ui/TextStyle.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

#include <array>
#include <string>

class Font;

// A two-state option: the current state's picture at the left edge,
// vertically centred, the word-wrapped label right of it, and a thin frame
// around the label while the box has its screen's focus. It only draws its
// state; its handler toggles it. The pictures live in the parent container.
// Fonts as in TextBox: an own font from setFont, else the shared default.
class CheckBox : public Control {
public:
    static constexpr int kLabelGap = 4;
    static constexpr unsigned kLabelFlags = 0x910; // no prefix, no clip, word break

    CheckBox();
    ~CheckBox() override;

    // False for a state other than Unchecked and Checked, or when the picture cannot be made.
    bool setImage(CheckBoxState state, ImageType type);
    bool setState(CheckBoxState s);
    CheckBoxState getState() const { return state; }
    bool setText(const std::string& label);
    std::string getText() const { return text; }
    bool setFont(const std::string& face, int size, int flags) { return style.setFont(face, size, flags); }
    bool setColor(unsigned char red, unsigned char green, unsigned char blue)
    {
        return style.setTextColor(red, green, blue);
    }
    bool setBkColor(unsigned char red, unsigned char green, unsigned char blue, bool on)
    {
        return style.setBackground(red, green, blue, on);
    }

    // Height of the label wrapped in the label rectangle; -1 without a context or font.
    int textHeight(DrawContext* dc);
    // A one-pixel frame along the rectangle's edges in the text colour.
    void focusText(DrawContext* dc, const plat::Rect& rect);

    void setPosition(int x, int y, bool animated) override;
    long render(DrawContext* dc, unsigned long bits) override;

    Control* getImage(CheckBoxState s) const;
    plat::Color getTextColor() const { return style.getTextColor(); }
    Font* getFont() const { return style.getFont(); }

private:
    int imageWidth() const;

    std::array<Control*, 2> stateImages{}; // the container's
    CheckBoxState state = CheckBoxState::Unchecked;
    TextStyle style{0xFFFFFF};
    std::string text;
    int labelGap = kLabelGap;
};
