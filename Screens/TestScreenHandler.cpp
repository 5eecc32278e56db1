/*
 * Moves the screen's focus back on left and forward on right, then requests a redraw; other events
 * return false unhandled.
 */
#include "Screens/TestScreenHandler.h"

#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/ui/Screen.h"

bool TestScreenHandler::handleEvent(Event* event)
{
    auto* screen = dynamic_cast<Screen*>(control);
    if (!event || !screen)
        return false;
    if (event->getType() == KivoEvent::LeftKeyDown)
        screen->tabBack();
    else if (event->getType() == KivoEvent::RightKeyDown)
        screen->tabForward();
    else
        return false;
    // Posted only after a focus move, so the new focus becomes visible.
    Events::postEvent(KivoEvent::Render);
    return true;
}
