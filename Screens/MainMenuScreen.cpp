/*
 * Asks the guide for its bookmarks and keeps a borrowed pointer to the list it gives, at once or
 * later through OnGetMenuItems. The answer only sets flags and posts a Render event; the layout's
 * drawing code then calls populateMainMenuListBox, which fills the list box and clears the changed
 * flag. The static entry points find their screen through the active pointer.
 */
#include "Screens/MainMenuScreen.h"

#include "Framework/base/ScreenType.h"
#include "Framework/events/Events.h"
#include "Framework/service/Logging.h"
#include "Framework/ui/ListBox.h"
#include "Framework/ui/Softkey.h"
#include "Screens/MainMenuScreen240x240Layout.h"
#include "Screens/MainMenuScreen240x320Layout.h"
#include "Screens/MainMenuScreen320x240Layout.h"
#include "Screens/MainMenuScreen320x320Layout.h"
#include "Screens/OrientationLayouts.h"
#include "Screens/ScreenSoftkey.h"

MainMenuScreen* MainMenuScreen::active = nullptr;

MainMenuScreen::MainMenuScreen() : Screen("MainMenuScreen")
{
    // A further instance does not replace the first, so callbacks keep going to the same screen.
    if (!active)
        active = this;
}

MainMenuScreen::~MainMenuScreen()
{
    // Only the registered instance clears the pointer; after that a late bookmark answer changes
    // no screen.
    if (active == this)
        active = nullptr;
}

bool MainMenuScreen::create()
{
    // A null return means the bookmarks are not at hand yet, and the callback brings them.
    bookmarkList = Guide::getMenuItems(&MainMenuScreen::OnGetMenuItems);
    if (bookmarkList)
        menuChanged = true;
    // The screen is still created when no softkey bar can be made.
    if (Softkey* bar = ScreenSoftkey::make(*this)) {
        ScreenSoftkey::addScreenItem(*bar, "Subscriptions", ScreenType::PremiumContentSubScreen);
        ScreenSoftkey::addScreenItem(*bar, "Settings", ScreenType::SettingsScreen);
        ScreenSoftkey::addScreenItem(*bar, "Help", ScreenType::HelpScreen);
        ScreenSoftkey::addEventItem(*bar, "Exit", Softkey::kRight, KivoEvent::Exit);
        bar->showMenu("", "Options");
    }
    return true;
}

void MainMenuScreen::OnGetMenuItems(BookmarkList* items)
{
    // A null or empty answer is accepted: it marks the menu as changed but not present. The lineup
    // request and the redraw below happen even without an active screen.
    if (active) {
        active->bookmarkList = items;
        active->menuChanged = true;
        active->menuPresent = items && !items->empty();
    }
    Guide::getLineup(0, -1);
    Events::postEvent(KivoEvent::Render);
}

void MainMenuScreen::populateMainMenuListBox(ListBox* list)
{
    if (!list)
        return;
    list->deleteAllItems();
    struct Row {
        std::string name;
        int lineupId;
        int channelId;
    };
    // Copied first: logging may let the guide refill its list.
    std::vector<Row> rows;
    if (active && active->bookmarkList)
        for (const auto& b : *active->bookmarkList)
            if (b)
                rows.push_back({b->name, b->lineupId, b->channelId});
    for (const Row& r : rows) {
        // The ids travel as the row's two parameters, which ListBoxHandler passes to Guide::jump
        // on select.
        list->addItem(r.name, ListBoxAction::Jump, r.lineupId, r.channelId);
        Logging::logMsoTVAppShowScreen("Guide", "[bookmark=" + r.name + "]");
    }
    list->setHighlightIndex(0);
    // Without this reset each draw would refill the list and send the highlight back to the first
    // row.
    if (active)
        active->menuChanged = false;
}

void MainMenuScreen::screenSwitch(bool entering, long)
{
    if (entering)
        Logging::logMsoTVAppShowScreen("Main Menu", "");
}

Layout* MainMenuScreen::createLayout(OrientationType orientation)
{
    using Leaves = OrientationLayouts<MainMenuScreen240x320Layout, MainMenuScreen240x240Layout,
                                      MainMenuScreen320x240Layout, MainMenuScreen320x320Layout>;
    // The template's order is portrait, square, landscape, square 320; a swap would compile and
    // show the wrong layout.
    return Leaves::make(orientation);
}
