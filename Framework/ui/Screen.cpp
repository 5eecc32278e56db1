/*
 * Shows one of up to five layouts at a time, each paired with its own event registry, and steers
 * events and focus for the tree. selectLayout() builds a pair on first use, keeps it for later and
 * points currentRegistry at its registry. registerEvent(), sortRegistry() and handleEvent() go
 * through that pointer, so a registration belongs to the orientation that is current when it is
 * made. The focus chosen by setFocus() and the tab methods is handed to the registry with the
 * events that reach it.
 */
#include "Framework/ui/Screen.h"

#include "Framework/events/Event.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Softkey.h"

#include <algorithm>

Screen::Screen(std::string screenName)
{
    kind = KivoControlType::Screen;
    name = std::move(screenName);
    drawBackground = true;
}

Screen::~Screen()
{
    clearTabOrder();
    layouts.clear();
    // Children go before the registries and layouts that refer to them.
    children.clear();
    for (auto& l : orientationLayouts)
        l.reset();
    currentRegistry = nullptr;
    for (auto& r : orientationRegistries)
        r.reset();
}

namespace {
bool validIndex(OrientationType o)
{
    const int i = static_cast<int>(o);
    return i >= 0 && i < Screen::kOrientations;
}
}

// Null for an index outside 0 to 4 and for an orientation never selected; after a failed
// createLayout() the registry exists while the layout does not.
EventRegistry* Screen::getRegistry(OrientationType o) const
{
    return validIndex(o) ? orientationRegistries[static_cast<int>(o)].get() : nullptr;
}

Layout* Screen::getOrientationLayout(OrientationType o) const
{
    return validIndex(o) ? orientationLayouts[static_cast<int>(o)].get() : nullptr;
}

bool Screen::selectLayout(OrientationType o)
{
    if (!validIndex(o))
        return false;
    const int i = static_cast<int>(o);
    if (o == orientation) {
        if (Layout* l = orientationLayouts[i].get())
            l->layoutSwitch(true, false);
        return true;
    }
    if (Layout* old = getOrientationLayout(orientation))
        old->layoutSwitch(false, false);

    // The registry is made first, so handlers bound while the layout builds
    // its controls register in the registry of their own orientation.
    EventRegistry* previous = currentRegistry;
    if (!orientationRegistries[i])
        orientationRegistries[i] = std::make_unique<EventRegistry>();
    currentRegistry = orientationRegistries[i].get();
    if (!orientationLayouts[i]) {
        std::unique_ptr<Layout> made(createLayout(o));
        if (!made) {
            // Keep the old registry current, so events still reach the
            // layout that is still shown.
            currentRegistry = previous;
            return false;
        }
        orientationLayouts[i] = std::move(made);
    }
    Layout* layout = orientationLayouts[i].get();
    clearLayouts();
    setDimensions(layout->getWidth(), layout->getHeight());
    addLayout(layout);
    layout->layoutSwitch(true, false);
    // Set last, so getOrientation() still names the old orientation while createLayout() and
    // layoutSwitch() run.
    orientation = o;
    return true;
}

void Screen::layoutExit()
{
    if (Layout* l = getOrientationLayout(orientation))
        l->layoutSwitch(false, true);
}

bool Screen::registerEvent(KivoEvent event, Control* control, bool always)
{
    return currentRegistry && currentRegistry->registerEvent(event, control, always);
}

void Screen::sortRegistry()
{
    if (currentRegistry)
        currentRegistry->sortRegistry();
}

bool Screen::handleEvent(Event* event)
{
    if (!event)
        return false;
    if (eventHandler && eventHandler->handleEvent(event))
        return true;
    if (softkey && softkey->handleEvent(event))
        return true;
    // Before the first successful selectLayout() there is no registry, and the event is answered
    // as taken.
    if (!currentRegistry)
        return true;
    bool handled = false;
    return currentRegistry->handleRegisteredEvent(event, handled, focus);
}

// A control outside the tab order still gets the focus, but tabPosition becomes -1, so the next
// tabForward() lands on entry 0. Null clears the focus and leaves tabPosition alone.
Control* Screen::setFocus(Control* control)
{
    Control* previous = focus;
    focus = control;
    setTabIndex(control);
    return previous;
}

bool Screen::setTabIndex(Control* control)
{
    if (!control)
        return false;
    for (std::size_t i = 0; i < tabOrder.size(); ++i) {
        if (tabOrder[i].control == control) {
            tabPosition = static_cast<int>(i);
            return true;
        }
    }
    tabPosition = -1;
    return false;
}

Control* Screen::tabForward()
{
    if (tabOrder.empty())
        return nullptr;
    // No wrapping: with three entries, position 2 gives min(3, 2) = 2, so the last entry keeps the
    // focus.
    tabPosition = std::min(tabPosition + 1, static_cast<int>(tabOrder.size()) - 1);
    tabPosition = std::max(tabPosition, 0);
    focus = tabOrder[static_cast<std::size_t>(tabPosition)].control;
    return focus;
}

Control* Screen::tabBack()
{
    if (tabOrder.empty())
        return nullptr;
    tabPosition = std::max(tabPosition - 1, 0);
    focus = tabOrder[static_cast<std::size_t>(tabPosition)].control;
    return focus;
}

bool Screen::addControlToTabOrder(Control* control, int tabIndex)
{
    if (!control || tabIndex < 0)
        return false;
    tabOrder.push_back(TabEntry{control, tabIndex});
    // Stable, so equal indices keep the order they were added in. Each add then moves the focus to
    // the lowest index: adding 20 and then 10 leaves the focus on the second control.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const TabEntry& a, const TabEntry& b) { return a.tabIndex < b.tabIndex; });
    tabPosition = 0;
    focus = tabOrder.front().control;
    return true;
}

void Screen::clearTabOrder()
{
    tabOrder.clear();
}

void Screen::hideShowSoftkey(int showCommand)
{
    // A soft key of another type is left alone; the blank menu bar is used only when none is set.
    if (auto* bar = dynamic_cast<Softkey*>(softkey))
        bar->hideShowSoftkey(showCommand);
    else if (!softkey)
        Softkey::hideShowBlankMenuBar(showCommand);
}
