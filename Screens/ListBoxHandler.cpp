/*
 * Turns key and tap events into list box movement and row actions. handleEvent checks the
 * control's kind once, and select and tap rely on that check for their unchecked casts. Moving the
 * highlight posts a Render event, while a tap on the highlighted row posts a select key event, so
 * both ways of choosing a row end in select.
 */
#include "Screens/ListBoxHandler.h"

#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/service/Logging.h"
#include "Framework/ui/ListBox.h"
#include "Framework/ui/Screen.h"
#include "Screens/HandlerActions.h"

#include <algorithm>

bool ListBoxHandler::registerEvents()
{
    registerEvent(KivoEvent::UpKeyDown, false);
    registerEvent(KivoEvent::DownKeyDown, false);
    registerEvent(KivoEvent::SelectKeyDown, false);
    registerEvent(KivoEvent::Tap, false);
    return true;
}

bool ListBoxHandler::handleEvent(Event* event)
{
    if (!event || !control || control->getKind() != KivoControlType::ListBox)
        return false;
    auto* list = static_cast<ListBox*>(control);
    switch (event->getType()) {
    case KivoEvent::UpKeyDown:
        list->up();
        Events::postEvent(KivoEvent::Render);
        return true;
    case KivoEvent::DownKeyDown:
        list->down();
        Events::postEvent(KivoEvent::Render);
        return true;
    case KivoEvent::SelectKeyDown:
        return select();
    case KivoEvent::Tap:
        return tap(static_cast<int>(event->getParam(0)), static_cast<int>(event->getParam(1)));
    default:
        return false;
    }
}

bool ListBoxHandler::select()
{
    auto* list = static_cast<ListBox*>(control);
    ListBoxItem* item = list->getCurrentItem();
    if (!item || item->action == ListBoxAction::None)
        return false;
    // Actions outside these three leave here, before the command is logged, so only rows that can
    // act are recorded.
    switch (item->action) {
    case ListBoxAction::Jump:
    case ListBoxAction::Callback:
    case ListBoxAction::PostEvent:
        break;
    default:
        return false;
    }
    Logging::logMsoTVAppCommandFired(item->row ? item->row->getText() : std::string());
    switch (item->action) {
    case ListBoxAction::Jump:
        // For the main menu's rows, p1 is the lineup id and p2 the channel id.
        Guide::jump(static_cast<int>(item->p1), static_cast<int>(item->p2));
        break;
    case ListBoxAction::Callback:
        // A zero p1 means there is nothing to call, yet the key still counts as handled.
        if (item->p1 != 0)
            HandlerActions::callLater(item->p1, item->p2);
        break;
    // Only PostEvent can arrive here, since the first switch let just three actions through.
    default:
        if (item->p1 != 0)
            Events::postEvent(static_cast<KivoEvent>(item->p1), item->p2);
        break;
    }
    return true;
}

bool ListBoxHandler::tap(int x, int y)
{
    auto* list = static_cast<ListBox*>(control);
    Screen* screen = list->getScreen();
    if (!screen || !list->isInBounds(x, y))
        return false;
    screen->setFocus(list);

    // Rows scrolled out of the band keep the place they were last drawn at,
    // so only the rows now shown are tested.
    int visible = list->getItems() - list->getFirstVisibleRow();
    // With 10 items and first visible row 4, 6 remain; if 3 fit, rows 0 to 2 are tested. With
    // first visible row 8, only 2 are.
    if (list->getAutoScrollHeight() > 0 && list->getRowsThatFit() > 0)
        visible = std::min(visible, list->getRowsThatFit());
    for (int i = 0; i < visible; ++i) {
        ListBoxItem* item = list->getViewItem(i);
        if (!item || !item->row)
            continue;
        const int top = item->row->getY();
        // Both edges count and the earlier row wins a shared one: with tops 20 and 40 and height
        // 20, a tap at 40 picks the first.
        if (y < top || y > top + item->row->getHeight())
            continue;
        if (i == list->getHighlightIndex()) {
            Events::postEvent(KivoEvent::SelectKeyDown);
        } else {
            list->setHighlightIndex(i);
            Events::postEvent(KivoEvent::Render);
        }
        return true;
    }
    // A tap between rows is still used up, because it has given the list the focus.
    return true;
}
