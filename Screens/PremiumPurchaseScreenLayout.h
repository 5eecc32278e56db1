#pragma once

#include "Framework/ui/Layout.h"
#include "Screens/LayoutFrame.h"
#include "Screens/PremiumLayoutKit.h"

class Button;
class Image;
class PremiumPurchaseScreen;
class Scrollable;
class TextBox;

// The purchase offer in one orientation: the package description in a
// scroller, the Preview and Subscribe buttons with their labels, and the
// progress bar while a request runs. The leaves give names and places.
class PremiumPurchaseScreenLayout : public Layout {
public:
    struct Parts : LayoutFrame {
        const char* descriptionName;
        const char* scrollerName;
        PremiumLayoutKit::Box description;
        const char* previewName;
        int previewX, previewY;
        const char* subscribeName;
        int subscribeX, subscribeY;
        const char* previewLabelName;
        PremiumLayoutKit::Box previewLabel;
        const char* subscribeLabelName;
        PremiumLayoutKit::Box subscribeLabel;
        const char* progressName;
        PremiumLayoutKit::Box progress;
        bool wide; // the 320-wide button pictures
    };

    using Layout::Layout;

    // 0 the Preview button, otherwise the Subscribe button.
    void setFocus(int which);
    int getFocus() const { return focus; }
    bool isPreviewAvailable() const { return previewAvailable; }
    PremiumPurchaseScreen* purchaseScreen() const;
    TextBox* getDescriptionBox() const { return descriptionBox; }
    TextBox* getPreviewLabel() const { return previewLabel; }

protected:
    bool build(const Parts& parts);
    long draw(const Parts& parts, DrawContext* dc, unsigned long bits);
    void switchTo(bool activate, bool exiting);

    Image* titleImage = nullptr;      // the owner's, as are all below
    Image* footerImage = nullptr;
    Button* previewButton = nullptr;
    Button* subscribeButton = nullptr;
    TextBox* previewLabel = nullptr;
    TextBox* subscribeLabel = nullptr;
    TextBox* descriptionBox = nullptr;
    Scrollable* scroller = nullptr;
    int focus = 0;
    bool previewAvailable = false;
};
