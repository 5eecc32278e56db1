#pragma once

#include "Framework/ui/Layout.h"
#include "Screens/LayoutFrame.h"
#include "Screens/PremiumLayoutKit.h"

class Image;
class Scrollable;
class TextBox;

// The outcome text in one orientation: title, footer and a growing text box
// inside a scroller. The leaves give the names and places.
class PremiumPurchaseConfirmScreenLayout : public Layout {
public:
    struct Parts : LayoutFrame {
        const char* textName;
        const char* scrollerName;
        PremiumLayoutKit::Box text;
    };

    using Layout::Layout;

    TextBox* getTextBox() const { return textBox; }

protected:
    bool build(const Parts& parts);
    long draw(const Parts& parts, DrawContext* dc, unsigned long bits);

    Image* titleImage = nullptr;  // the owner's
    Image* footerImage = nullptr; // the owner's
    TextBox* textBox = nullptr;   // the owner's
    Scrollable* scroller = nullptr; // the owner's
};
