#pragma once

#include "Screens/LayoutFrame.h"
#include "skins/ImageType.h"

class Layout;
namespace plat {
class DrawContext;
}

// What differs between the help screen's orientations: names, places and
// pictures of the title, footer, help text with its scroller, and the
// welcome-movie button with its label.
struct HelpLayoutParts : LayoutFrame {
    const char* textName;
    const char* scrollerName;
    int textX, textY, textWidth, textHeight;
    const char* buttonName;
    ImageType button;
    int buttonX, buttonY;
    const char* labelName;
    int labelX, labelY;

    bool create(Layout& layout) const;
    long render(Layout& layout, plat::DrawContext* dc, unsigned long bits) const;
    // Gives the movie button the focus when the layout is activated.
    void layoutSwitch(Layout& layout, bool activate) const;
};
