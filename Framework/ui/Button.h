#pragma once

#include "Framework/ui/ButtonFaces.h"
#include "Framework/ui/Control.h"

#include <string>

class TextBox;

// A push button made of a skin picture, swapped for a focused picture while
// the button has its screen's focus, and an optional centred text label. Its
// parts live in the button's parent container, which owns them; the button
// only points at them. It reacts to nothing by itself: its handler does.
class Button : public Control {
public:
    Button() { kind = KivoControlType::Button; }

    // The face; the button takes the picture's size. False when it cannot be made.
    bool setImage(ImageType type) { return faces.setImage(type, "ButtonImage", *this); }
    // Drawn instead of the face while focused; the size is kept.
    bool setFocusedImage(ImageType type) { return faces.setFocusedImage(type, "ButtonFocus", *this); }
    // Made over the button on first use, its text centred both ways.
    bool setLabel(const std::string& text);

    long render(DrawContext* dc, unsigned long bits) override;
    // Moves both pictures (not a label made earlier), then the button.
    void setPosition(int x, int y, bool animated) override;

    Control* getImage() const { return faces.getImage(); }
    Control* getFocusedImage() const { return faces.getFocusedImage(); }
    TextBox* getLabel() const { return label; }

private:
    ButtonFaces faces;
    TextBox* label = nullptr; // the container's
};
