#pragma once

#include "Framework/ui/Layout.h"
#include "Screens/LayoutFrame.h"
#include "Screens/PremiumLayoutKit.h"

#include <vector>

class ListBox;
class PremiumContentSubScreen;
struct SubscriptionItem;
class TextBox;

// The subscriptions list in one orientation: the status text, then either
// the progress bar (while asking) or one row per subscribed package. Each row
// carries its item, so selection does not depend on display names being
// unique.
class PremiumContentSubScreenLayout : public Layout {
public:
    struct Parts : LayoutFrame {
        const char* statusName;
        PremiumLayoutKit::Box status;
        const char* listName;
        PremiumLayoutKit::Box list;
        const char* progressName;
        PremiumLayoutKit::Box progress;
        int viewableItems;
        bool wide;       // the 320-wide highlight picture
        bool autoScroll; // with the band below
        int scrollTop, scrollHeight;
    };

    using Layout::Layout;

    void updateStatusText();
    // One row per item of the screen; the number of rows.
    int updateSubscriptionInfo();
    // 50 ms after a row is selected; `layout` is the layout.
    static void onSubscriptionItemSelected(void* layout);

    ListBox* getListBox() const { return listBox; }
    bool isListFilled() const { return listFilled; }

protected:
    bool build(const Parts& parts);
    long draw(const Parts& parts, DrawContext* dc, unsigned long bits);
    void switchTo(bool activate, bool exiting);
    PremiumContentSubScreen* subScreen() const;
    void clearRows();

    ListBox* listBox = nullptr;  // the owner's
    TextBox* statusBox = nullptr; // the owner's
    bool listFilled = false;
    std::vector<const SubscriptionItem*> rowItems; // the screen's, by row
    int rowsGeneration = -1; // the screen's item generation the rows were made from
};
