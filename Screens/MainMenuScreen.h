#pragma once

#include "Framework/guide/Guide.h"
#include "Framework/ui/Screen.h"

class ListBox;

// The main menu: the guide's bookmarks as a centred, auto-scrolling list;
// choosing one jumps into the guide. Until the bookmarks arrive it shows a
// waiting text.
class MainMenuScreen : public Screen {
public:
    static constexpr const char* kWaitingText = "Please wait while application initializes...";

    MainMenuScreen();
    ~MainMenuScreen() override;

    bool create() override;
    void screenSwitch(bool entering, long parameter) override;

    // The guide's bookmark callback; reaches the active instance.
    static void OnGetMenuItems(BookmarkList* items);
    // Refills `list` from the active instance's bookmarks.
    static void populateMainMenuListBox(ListBox* list);
    // The first instance made, while it lives.
    static MainMenuScreen* getActive() { return active; }

    int getHighlightIndex() const { return highlightIndex; }
    void setHighlightIndex(int i) { highlightIndex = i; }

    BookmarkList* bookmarkList = nullptr; // the guide's, borrowed for the screen's life
    bool menuPresent = false;
    bool menuChanged = false;
    int highlightIndex = 0; // kept while no layout of the screen is current

private:
    Layout* createLayout(OrientationType orientation) override;

    static MainMenuScreen* active;
};
