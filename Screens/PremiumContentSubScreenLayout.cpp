/*
 * Builds and draws the subscriptions list for every size, driven by the Parts table that the
 * size's class passes in. The draw polls the screen's request status and makes the rows on the
 * first frame after an answer, so no one has to tell the layout that data came. List box rows and
 * rowItems grow and empty together, which lets a selected row number find its item. The screen
 * owns the items, so the generation noted with the rows is compared before an item pointer is
 * used.
 */
#include "Screens/PremiumContentSubScreenLayout.h"

#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/ListBox.h"
#include "Framework/ui/TextBox.h"
#include "Screens/ListBoxHandler.h"
#include "Screens/PremiumContentSubScreen.h"

#include <cstdint>
#include <memory>

namespace Kit = PremiumLayoutKit;

// Null when no screen is set or it is of another class, so callers test the result.
PremiumContentSubScreen* PremiumContentSubScreenLayout::subScreen() const
{
    return dynamic_cast<PremiumContentSubScreen*>(getScreenField());
}

// Stops with false at the first control that cannot be made. The draw finds the controls by the
// same names, so both must be given the same table.
bool PremiumContentSubScreenLayout::build(const Parts& p)
{
    if (!p.makeFrame(owner))
        return false;
    const Kit::Box& s = p.status;
    statusBox = static_cast<TextBox*>(
        Control::createControl(KivoControlType::TextBox, p.statusName, s.x, s.y, s.width, s.height, owner, nullptr, -1));
    if (!statusBox)
        return false;
    statusBox->setTextColor(255, 255, 255);
    statusBox->setAutoAdjust(false, true);
    statusBox->useMultipleLines(true);

    const Kit::Box& l = p.list;
    listBox = static_cast<ListBox*>(Control::createControl(KivoControlType::ListBox, p.listName, l.x, l.y, l.width,
                                                           l.height, owner, new ListBoxHandler, -1));
    if (!listBox)
        return false;
    listBox->setViewableItems(p.viewableItems);
    listBox->setVerticalSpace(0);
    listBox->setVerticalPadding(8);
    listBox->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
    listBox->useMarquee(true, 5000);
    listBox->setMargins(5, 5, 0, 0);
    listBox->setHlImage(p.wide ? ImageType::mainMenuFocusLandscape : ImageType::mainMenuFocusPortrait);
    listBox->setFont("Verdana", 18, 1);
    listBox->setTextColor(255, 255, 255);
    listBox->setHlTextColor(0, 0, 0);
    if (p.autoScroll) {
        listBox->setAutoCenter(true);
        listBox->setAutoScroll(true, p.scrollTop, p.scrollHeight, ImageType::arrowDown, ImageType::arrowUp);
    }
    // The bar's pointer is not kept, as drawing reaches it by name.
    return Kit::makeProgress(owner, p.progressName, p.progress) != nullptr;
}

void PremiumContentSubScreenLayout::updateStatusText()
{
    if (PremiumContentSubScreen* screen = subScreen(); screen && statusBox)
        statusBox->setText(screen->getScreenText());
}

// Appends without emptying first, so clearRows has to come before a refill or the rows would
// double.
int PremiumContentSubScreenLayout::updateSubscriptionInfo()
{
    PremiumContentSubScreen* screen = subScreen();
    if (!screen || !listBox)
        return 0;
    const auto items = screen->getSubscriptionItems();
    for (const SubscriptionItem* item : items) {
        // The layout itself travels as the callback's data, because the callback is static.
        listBox->addItem(item->displayName, ListBoxAction::Callback,
                         reinterpret_cast<std::intptr_t>(&onSubscriptionItemSelected),
                         reinterpret_cast<std::intptr_t>(this));
        rowItems.push_back(item);
    }
    rowsGeneration = screen->getItemsGeneration();
    return static_cast<int>(items.size());
}

// Both lists go together: if one kept its entries, row numbers would lead to the wrong items. The
// next draw with an answer fills them again.
void PremiumContentSubScreenLayout::clearRows()
{
    if (listBox)
        listBox->deleteAllItems();
    rowItems.clear();
    listFilled = false;
}

void PremiumContentSubScreenLayout::onSubscriptionItemSelected(void* data)
{
    auto* layout = static_cast<PremiumContentSubScreenLayout*>(data);
    PremiumContentSubScreen* screen = layout ? layout->subScreen() : nullptr;
    if (!screen || !layout->listBox || layout->listBox->getItems() == 0)
        return;
    // Rows made from an older list point at items that are gone.
    if (layout->rowsGeneration != screen->getItemsGeneration())
        return;
    // The highlight counts from the first visible row; the rows are counted
    // from the top of the list.
    if (!layout->listBox->getCurrentItem())
        return;
    // With 2 rows scrolled off the top and the second visible row highlighted, 2 + 1 = 3 picks
    // rowItems[3].
    const int row = layout->listBox->getFirstVisibleRow() + layout->listBox->getHighlightIndex();
    if (row < 0 || row >= static_cast<int>(layout->rowItems.size()))
        return;
    const SubscriptionItem* item = layout->rowItems[static_cast<std::size_t>(row)];
    // Asked before the item is read, since the pointer is borrowed from the screen.
    if (!screen->ownsItem(item))
        return;
    // A separate item is made because the list's own one goes away when the screen empties its
    // list. If the post fails, the unique_ptr still holds the new item and frees it.
    std::unique_ptr<SubscriptionItem> chosen;
    if (const ChannelPackageMap* package = Guide::getChannelPackageMap(item->packageName))
        chosen = std::make_unique<SubscriptionItem>(package->name, package->displayName, package->description);
    else // the guide does not know it: the service's name is enough to cancel it
        chosen = std::make_unique<SubscriptionItem>(item->packageName, item->displayName, std::string());
    // The unsubscribe screen takes the item.
    if (Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::PremiumPurchaseUnsubScreen), chosen.get()))
        chosen.release();
}

// Returns the running draw result, or -1 on missing parts or a failed control. The frame comes
// first, then either text and progress bar or list and text.
long PremiumContentSubScreenLayout::draw(const Parts& p, DrawContext* dc, unsigned long bits)
{
    PremiumContentSubScreen* screen = subScreen();
    if (!dc || !owner || !screen)
        return -1;
    long result = Kit::drawNamed(owner, {p.titleName, p.footerName}, dc, bits, 0);
    if (result < 0)
        return -1;
    updateStatusText();
    const int status = screen->getRequestStatus();
    // Leaves early, so rows are neither made nor drawn while the request is open.
    if (status == PremiumContentSubScreen::Idle || status == PremiumContentSubScreen::Pending)
        return Kit::drawNamed(owner, {p.statusName, p.progressName}, dc, bits, result);
    // A replaced item list makes the rows anew.
    if (listFilled && rowsGeneration != screen->getItemsGeneration())
        clearRows();
    // The flag is set even when the answer held no packages; otherwise an empty list would be
    // asked for again on every frame.
    if (!listFilled && status == PremiumContentSubScreen::Answered) {
        updateSubscriptionInfo();
        listFilled = true;
    }
    if (listBox && listBox->getItems() > 0) {
        result = Kit::drawNamed(owner, {p.listName}, dc, bits, result);
        if (result < 0)
            return -1;
    }
    return Kit::drawNamed(owner, {p.statusName}, dc, bits, result);
}

// Clears on the way in and on the way out, so item pointers are not carried from one visit to the
// next.
void PremiumContentSubScreenLayout::switchTo(bool activate, bool exiting)
{
    if (activate || exiting)
        clearRows();
}
