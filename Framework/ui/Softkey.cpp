/*
 * Collects menu items for the left and right soft keys and turns them into one shell soft-key bar.
 * Items are added first; showMenu then picks the bar definition from the two counts, creates the
 * bar, fills its popups and sets the key texts. A chosen command comes back through
 * handleItemSelected, which finds the item by number and schedules its callback or posts its
 * event. Items changed after showMenu reach the screen only at the next showMenu, except for popup
 * entries rewritten by modifyMenuItem. A static blank instance is created on demand and shared by
 * the static methods.
 */
#include "Framework/ui/Softkey.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Events.h"
#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/SoftkeyCommand.h"
#include "Framework/ui/SoftkeyResources.h"
#include "platform/shell/SoftkeyBar.h"
#include "platform/window/WindowSystem.h"

std::unique_ptr<Softkey> Softkey::blankBar;

namespace {

// Only spares early reallocations and is no limit: the left list may hold up to kMaxLeftItems and
// the right one grows as needed.
constexpr int kReservedItems = 10;

bool leftIsPopup(SoftkeyBarId id) { return id == SoftkeyBarId::TwoMenus || id == SoftkeyBarId::LeftMenu; }
bool rightIsPopup(SoftkeyBarId id) { return id == SoftkeyBarId::TwoMenus || id == SoftkeyBarId::RightMenu; }

// The application's main window, or the window system's when the
// application has not named one that is alive there.
plat::WindowId ownerWindow()
{
    plat::WindowSystem* windows = plat::WindowSystem::current();
    if (!windows)
        return 0;
    const plat::WindowId w = Utils::getMainWindow();
    return w != 0 && windows->window(w) ? w : windows->mainWindow();
}

} // namespace

Softkey::Softkey()
{
    leftItems.reserve(kReservedItems);
    rightItems.reserve(kReservedItems);
}

// Defined here because the header only forward-declares plat::SoftkeyBar, and the unique_ptr needs
// the complete type to delete it.
Softkey::~Softkey() = default;

bool Softkey::addMenuItem(const std::string& label, std::uint32_t flags, int side, KivoEvent event,
                          CallbackFunction callback, void* data)
{
    const bool left = side == kLeft;
    if (left && leftCount >= kMaxLeftItems)
        return false;
    auto item = std::make_unique<KivoMenuItemType>();
    item->label = label;
    // The position counts from 0 on each side and also fixes the command number: the third left
    // item gets position 2 and command 512, the third right item 532. The cap of 20 keeps left
    // commands at 529 or below, so they never run into the right side's, which start at 530.
    item->position = left ? leftCount++ : rightCount++;
    item->commandId = (left ? SoftkeyCommand::LeftItemBase : SoftkeyCommand::RightItemBase) + item->position;
    item->flags = flags;
    item->event = event;
    item->callback = callback;
    item->data = data;
    (left ? leftItems : rightItems).push_back(std::move(item));
    return true;
}

// Empties the lists but leaves the bar on screen. Until items are added again, its commands find
// no item and handleItemSelected returns false. Pointers to the old items are dead after this.
void Softkey::resetMenu()
{
    leftItems.clear();
    rightItems.clear();
    leftCount = 0;
    rightCount = 0;
}

// A side with no items counts as a plain key, just like a side with one. For example, 3 left and 1
// right give LeftMenu, while 1 and 0 give TwoKeys.
SoftkeyBarId Softkey::chooseBar(int left, int right)
{
    if (left >= 2 && right >= 2)
        return SoftkeyBarId::TwoMenus;
    if (left >= 2)
        return SoftkeyBarId::LeftMenu;
    if (right >= 2)
        return SoftkeyBarId::RightMenu;
    return SoftkeyBarId::TwoKeys;
}

bool Softkey::showMenu(const std::string& leftLabel, const std::string& rightLabel)
{
    // The new bar draws once, with its labels, not first with the defaults.
    const plat::SoftkeyBar::PaintHold hold;
    // The same id must drive all three steps, since it decides which key commands exist on the bar
    // and which keys have a popup to fill.
    const SoftkeyBarId id = chooseBar(leftCount, rightCount);
    if (!createCommandBar(id))
        return false;
    setupMenuItems(id);
    // A side without items gets an empty text, which replaces the default text from the bar
    // definition.
    setSoftKeyLabel(id, leftItems.empty() ? std::string() : leftLabel,
                    rightItems.empty() ? std::string() : rightLabel);
    return true;
}

bool Softkey::createCommandBar(SoftkeyBarId id)
{
    // The new bar is made first: when it cannot be, the screen keeps the old one.
    std::unique_ptr<plat::SoftkeyBar> made
        = plat::SoftkeyBar::create(ownerWindow(), SoftkeyResources::table(), static_cast<int>(id));
    if (!made)
        return false;
    // The assignment destroys the previous bar, so the window id has to be read again from the new
    // one.
    bar = std::move(made);
    menuBar = bar->window();
    barId = id;
    return true;
}

// Passes on only the flags that change how an entry looks. Callback and PostEvent say what a
// selection does and are read in handleItemFeedback instead.
unsigned Softkey::translateFlags(std::uint32_t flags)
{
    unsigned out = 0;
    if (flags & MenuItemFlag::Grayed)
        out |= plat::menuentry::Grayed;
    if (flags & MenuItemFlag::Checked)
        out |= plat::menuentry::Checked;
    if (flags & MenuItemFlag::Separator)
        out |= plat::menuentry::Separator;
    return out;
}

void Softkey::setupMenuItems(SoftkeyBarId id)
{
    auto fill = [this](std::uint16_t keyCommand, const std::vector<std::unique_ptr<KivoMenuItemType>>& items) {
        plat::Menu* popup = bar->popupFor(keyCommand);
        if (!popup)
            return;
        // This must come before the inserts: item positions start at 0, the place the placeholder
        // occupies.
        popup->remove(0); // the definition's placeholder
        for (const auto& item : items) {
            popup->insert(item->position, plat::MenuEntry{item->label, static_cast<std::uint16_t>(item->commandId),
                                                          translateFlags(item->flags)});
        }
    };
    if (leftIsPopup(id))
        fill(SoftkeyCommand::LeftMenu, leftItems);
    if (rightIsPopup(id))
        fill(SoftkeyCommand::RightMenu, rightItems);
}

void Softkey::setSoftKeyLabel(SoftkeyBarId id, const std::string& leftLabel, const std::string& rightLabel)
{
    // A key that opens a popup has a different command from a plain key on the same side, so the
    // label must be addressed by the kind of key this bar has.
    bar->setKeyLabel(leftIsPopup(id) ? SoftkeyCommand::LeftMenu : SoftkeyCommand::LeftKey, leftLabel);
    bar->setKeyLabel(rightIsPopup(id) ? SoftkeyCommand::RightMenu : SoftkeyCommand::RightKey, rightLabel);
}

// A plain key sends its own command rather than an item's, so 507 and 508 stand for the only item
// on their side and match nothing when that side has none or several. Any other number is compared
// with base plus position, left side first.
KivoMenuItemType* Softkey::getMenuItem(int command) const
{
    if (command == SoftkeyCommand::LeftKey && leftItems.size() == 1)
        return leftItems.front().get();
    if (command == SoftkeyCommand::RightKey && rightItems.size() == 1)
        return rightItems.front().get();
    for (const auto& item : leftItems) {
        if (SoftkeyCommand::LeftItemBase + item->position == command)
            return item.get();
    }
    for (const auto& item : rightItems) {
        if (SoftkeyCommand::RightItemBase + item->position == command)
            return item.get();
    }
    return nullptr;
}

// Duplicate labels resolve to the first match, with the left side searched before the right. The
// side is written only when an item is found.
KivoMenuItemType* Softkey::getMenuItem(const std::string& label, int& side) const
{
    for (const auto& item : leftItems) {
        if (item->label == label) {
            side = kLeft;
            return item.get();
        }
    }
    for (const auto& item : rightItems) {
        if (item->label == label) {
            side = kRight;
            return item.get();
        }
    }
    return nullptr;
}

bool Softkey::handleItemSelected(int command)
{
    const KivoMenuItemType* item = getMenuItem(command);
    return item && handleItemFeedback(*item);
}

bool Softkey::handleItemFeedback(const KivoMenuItemType& item)
{
    // Callback wins when both action flags are set, so such an item posts no event. The data
    // pointer is handed on as it is, and what it points to must still exist when the callback runs
    // after the delay.
    if (item.flags & MenuItemFlag::Callback) {
        Callback::addCallback(item.callback, item.data, kCallbackDelayMs);
        return true;
    }
    if (item.flags & MenuItemFlag::PostEvent) {
        Events::postEvent(item.event, item.data);
        return true;
    }
    return false;
}

std::string Softkey::getMenuItemLabel(int command) const
{
    const KivoMenuItemType* item = getMenuItem(command);
    return item ? item->label : std::string();
}

bool Softkey::modifyMenuItem(const std::string& label, const std::string& newLabel, std::uint32_t flags)
{
    int side = kLeft;
    // The search uses the label given to addMenuItem. As a rewrite does not change the stored
    // item, later calls must still pass that first label, not the text now on screen.
    const KivoMenuItemType* item = getMenuItem(label, side);
    return item && modifyMenu(side, *item, newLabel, flags);
}

bool Softkey::modifyMenu(int side, const KivoMenuItemType& item, const std::string& newLabel, std::uint32_t flags)
{
    if (!bar)
        return false;
    // A side shown as a plain key has no popup, so the change is refused there. The command number
    // stays the same, and the rewritten entry still runs the same item.
    plat::Menu* popup = bar->popupFor(side == kLeft ? SoftkeyCommand::LeftMenu : SoftkeyCommand::RightMenu);
    if (!popup)
        return false;
    return popup->modify(item.position, plat::MenuEntry{newLabel, static_cast<std::uint16_t>(item.commandId),
                                                        translateFlags(flags)});
}

// Any value other than 0 shows the bar; without a bar nothing happens.
void Softkey::hideShowSoftkey(int showCommand)
{
    if (bar)
        bar->show(showCommand != kHide);
}

bool Softkey::init()
{
    if (blankBar)
        return false;
    blankBar = std::make_unique<Softkey>();
    // With no items this makes a two-key bar with empty texts, hidden straight away. If the bar
    // cannot be made, the object still exists and ensureBlankBar tries again later.
    blankBar->showMenu("", "");
    blankBar->hideShowSoftkey(kHide);
    return true;
}

void Softkey::cleanup()
{
    blankBar.reset();
}

// Callers may use blankBar->bar only after this returns true. A bar made anew starts hidden, so
// the caller decides whether it shows.
bool Softkey::ensureBlankBar()
{
    if (!blankBar)
        init();
    // A bar made for an earlier window system (tests) is made again.
    if (!blankBar->bar || !blankBar->bar->alive()) {
        if (!blankBar->showMenu("", ""))
            return false;
        blankBar->hideShowSoftkey(kHide);
    }
    return true;
}

void Softkey::hideShowBlankMenuBar(int showCommand)
{
    if (ensureBlankBar())
        blankBar->hideShowSoftkey(showCommand);
}

void Softkey::enableFullScreenSoftkey(bool on, OrientationType orientation)
{
    if (!ensureBlankBar())
        return;
    plat::SoftkeyBar* shared = blankBar->bar.get();
    const plat::Rect r = shared->rect();
    const int w = r.width(), h = r.height();
    // Full screen uses 241 whatever the orientation. Otherwise the top is set back by the bar's
    // own height: a bar 26 high goes to 295 in portrait and 215 in landscape. Any other
    // orientation gives 0.
    int top = 241;
    if (!on) {
        if (orientation == OrientationType::Portrait)
            top = 321 - h;
        else if (orientation == OrientationType::Landscape)
            top = 241 - h;
        else
            top = 0;
    }
    blankBar->hideShowSoftkey(on ? kShow : kHide);
    // Only the top changes in size or place terms that depend on the mode: width and height are
    // those read before the move, and the left edge is 0.
    shared->move(plat::Rect::fromSize(0, top, w, h));
}

void Softkey::testCallback()
{
    Utils::KivoAlert("Some key w/ callback is pressed", "Hey!", "ERROR");
}
