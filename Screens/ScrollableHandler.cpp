/*
 * Turns the four arrow keys into scroll steps on the attached Scrollable. A key is acted on only
 * if its axis is enabled, and a step is followed by a request to redraw.
 */
#include "Screens/ScrollableHandler.h"

#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/ui/Scrollable.h"

bool ScrollableHandler::registerEvents()
{
    registerEvent(KivoEvent::LeftKeyDown, false);
    registerEvent(KivoEvent::RightKeyDown, false);
    registerEvent(KivoEvent::UpKeyDown, false);
    registerEvent(KivoEvent::DownKeyDown, false);
    return true;
}

bool ScrollableHandler::handleEvent(Event* event)
{
    // The kind check makes the static_cast below valid.
    if (!event || !control || control->getKind() != KivoControlType::Scrollable)
        return false;
    auto* scroller = static_cast<Scrollable*>(control);
    switch (event->getType()) {
    case KivoEvent::LeftKeyDown:
        // With this axis off the key returns false and posts no Render; the other three keys
        // follow the same pattern.
        if (!scroller->getHScroll())
            return false;
        scroller->left();
        break;
    case KivoEvent::RightKeyDown:
        if (!scroller->getHScroll())
            return false;
        scroller->right();
        break;
    case KivoEvent::UpKeyDown:
        if (!scroller->getVScroll())
            return false;
        scroller->up();
        break;
    case KivoEvent::DownKeyDown:
        if (!scroller->getVScroll())
            return false;
        scroller->down();
        break;
    default:
        return false;
    }
    // Reached only after one of the four scroll calls.
    Events::postEvent(KivoEvent::Render);
    return true;
}
