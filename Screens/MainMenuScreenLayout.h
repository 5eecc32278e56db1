#pragma once

#include "Framework/ui/Layout.h"
#include "skins/ImageType.h"

class ListBox;
class MainMenuScreen;

// What the four main-menu layouts share: the list box, kept across
// orientation changes through the screen's highlight index.
class MainMenuScreenLayout : public Layout {
public:
    struct Parts {
        const char* background;
        ImageType backgroundType;
        const char* list;
        ImageType highlight;
        int scrollTop, scrollHeight;
        const char* waiting;
        int waitX, waitY, waitWidth, waitHeight;
    };

    using Layout::Layout;

    void layoutSwitch(bool activate, bool exiting) override;
    ListBox* getListBox() const { return listBox; }

protected:
    bool build(const Parts& parts);
    long draw(const Parts& parts, DrawContext* dc, unsigned long bits);
    MainMenuScreen* menuScreen() const;

    ListBox* listBox = nullptr; // the screen container's
};
