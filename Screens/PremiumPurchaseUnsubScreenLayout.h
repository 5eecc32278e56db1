#pragma once

#include "Framework/ui/Layout.h"
#include "Screens/LayoutFrame.h"
#include "Screens/PremiumLayoutKit.h"

class Button;
class TextBox;

// The package to cancel in one orientation: its description, the
// Unsubscribe button with its label, and the progress bar while the request
// runs. The leaves give names and places.
class PremiumPurchaseUnsubScreenLayout : public Layout {
public:
    struct Parts : LayoutFrame {
        const char* descriptionName;
        PremiumLayoutKit::Box description;
        const char* buttonName;
        int buttonX, buttonY;
        const char* labelName;
        PremiumLayoutKit::Box label;
        const char* progressName;
        PremiumLayoutKit::Box progress;
        bool wide; // the 320-wide button picture
    };

    using Layout::Layout;

    // The screen's package description, when it has one.
    void updatePackageText();
    TextBox* getDescriptionBox() const { return descriptionBox; }

protected:
    bool build(const Parts& parts);
    long draw(const Parts& parts, DrawContext* dc, unsigned long bits);
    void switchTo(bool activate, bool exiting);

    TextBox* descriptionBox = nullptr;    // the owner's, as are the others
    Button* unsubscribeButton = nullptr;
    TextBox* unsubscribeLabel = nullptr;
};
