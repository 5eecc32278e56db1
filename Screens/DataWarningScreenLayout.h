#pragma once

#include "Framework/ui/Layout.h"
#include "skins/ImageType.h"

#include <string>

class CheckBox;

// The data warning in one orientation: title, footer, the scrollable text
// and the check box. The leaves give their geometry.
class DataWarningScreenLayout : public Layout {
public:
    struct Parts {
        const char* suffix; // with its space: " P"
        ImageType title;
        ImageType footer;
        int footerY;
        int textX, textY, textWidth, textHeight;
        int boxX, boxY;
    };

    DataWarningScreenLayout() : Layout(0, 0) {}
    DataWarningScreenLayout(int width, int height) : Layout(width, height) {}

    CheckBox* getCheckBox() const { return checkBox; }

protected:
    bool build(const Parts& parts);
    long draw(const Parts& parts, DrawContext* dc, unsigned long bits);
    void activate(bool on);

    CheckBox* checkBox = nullptr; // the owner's
};
