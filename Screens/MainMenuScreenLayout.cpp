/*
 * Builds and draws the main menu from a table of parts: a background, a bookmark list and a
 * waiting text. build creates the controls under the names in the table, and draw finds them again
 * by those names, so both must get the same table. The screen holds the bookmarks and flags that
 * decide whether a draw refills the list, and it carries the highlight from one layout to the
 * next.
 */
#include "Screens/MainMenuScreenLayout.h"

#include "Framework/ui/Container.h"
#include "Framework/ui/Font.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/ListBox.h"
#include "Framework/ui/TextBox.h"
#include "Screens/ListBoxHandler.h"
#include "Screens/MainMenuScreen.h"

// Null when there is no owner or it is another kind of screen; callers test for that.
MainMenuScreen* MainMenuScreenLayout::menuScreen() const { return dynamic_cast<MainMenuScreen*>(owner); }

void MainMenuScreenLayout::layoutSwitch(bool activate, bool)
{
    MainMenuScreen* s = menuScreen();
    // A layout whose build has not made the list has no highlight to restore or save.
    if (!s || !listBox)
        return;
    // The layout going out stores its row and the one coming in reads it, so row 2 stays chosen
    // after a turn.
    if (activate)
        listBox->setHighlightIndex(s->getHighlightIndex());
    else
        s->setHighlightIndex(listBox->getHighlightIndex());
}

bool MainMenuScreenLayout::build(const Parts& p)
{
    Container* c = owner;
    if (!c)
        return false;
    if (!Control::createImage(p.backgroundType, p.background, c, nullptr))
        return false;
    // The list starts with no place or size of its own; the settings below give it placement and a
    // scroll band.
    listBox = dynamic_cast<ListBox*>(
        Control::createControl(KivoControlType::ListBox, p.list, 0, 0, 0, 0, c, new ListBoxHandler, -1));
    if (!listBox)
        return false;
    listBox->setAutoCenter(true);
    listBox->setViewableItems(3);
    listBox->setVerticalSpace(0);
    listBox->setVerticalPadding(8);
    listBox->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
    listBox->useMarquee(true, 5000);
    listBox->setMargins(5, 5, 0, 0);
    listBox->setHlImage(p.highlight);
    listBox->setFont("Verdana", 18, Font::kBold);
    listBox->setTextColor(255, 255, 255);
    listBox->setHlTextColor(0, 0, 0);
    listBox->setAutoScroll(true, p.scrollTop, p.scrollHeight, ImageType::arrowDown, ImageType::arrowUp);

    auto* wait = dynamic_cast<TextBox*>(Control::createControl(KivoControlType::TextBox, p.waiting, p.waitX, p.waitY,
                                                               p.waitWidth, p.waitHeight, c, nullptr, -1));
    if (!wait)
        return false;
    wait->setFont("Verdana", 15, 0);
    wait->setTextColor(255, 255, 255);
    wait->useMultipleLines(true);
    wait->setText(MainMenuScreen::kWaitingText);
    wait->setAutoAdjust(true, true);
    return true;
}

long MainMenuScreenLayout::draw(const Parts& p, DrawContext* dc, unsigned long bits)
{
    Container* c = owner;
    if (!dc || !c)
        return -1;
    // Each result is handed to the next renderControl call, and a negative one ends the draw with
    // -1.
    long acc = c->renderControl(p.background, dc, bits, 0);
    if (acc < 0)
        return -1;
    MainMenuScreen* s = menuScreen();
    auto* list = dynamic_cast<ListBox*>(c->getControl(p.list));
    const bool haveBookmarks = s && s->bookmarkList && !s->bookmarkList->empty();
    // Filled whenever it is empty and bookmarks are at hand, not only after
    // an answer, so a layout made after a cached list shows it too.
    if (list && s && (s->menuChanged || (haveBookmarks && list->getItems() == 0))) {
        // This also clears the changed flag, so the next draw keeps the rows. The waiting text is
        // not drawn in a pass that fills the list.
        MainMenuScreen::populateMainMenuListBox(list);
    } else if (!s || !s->menuPresent) {
        acc = c->renderControl(p.waiting, dc, bits, acc);
        if (acc < 0)
            return -1;
    }
    // The list comes last, over the background, and is drawn even when the waiting text was.
    const long r = c->renderControl(p.list, dc, bits, acc);
    return r < 0 ? -1 : r;
}
