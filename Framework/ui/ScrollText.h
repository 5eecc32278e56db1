#pragma once

#include "Framework/ui/ScrollableEx.h"

#include <string>

class TextBox;

// A skinned scroller over an inner multi-line text box, made by create() in
// the parent container under a name made unique.
class ScrollText : public ScrollableEx {
public:
    ScrollText() { kind = KivoControlType::ScrollText; }

    bool create() override;
    // Sizes the inner box to its text and lays out the bar when the text is taller than the scroller.
    bool setUpControl() override;

    bool setText(const std::string& text);
    std::string getText() const;
    bool setFont(const std::string& face, int size, int flags);
    bool setTextColor(unsigned char red, unsigned char green, unsigned char blue);
    void up();
    void down();

    TextBox* getTextBox() const { return textBox; }

private:
    TextBox* textBox = nullptr; // the container's
};
