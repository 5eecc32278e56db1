/*
 * Turns a handler's wish for an event into a registration of its control, so `control` must be set
 * first; the global route also flags the control, whatever the outcome.
 */
#include "Framework/ui/EventHandler.h"

#include "Framework/ui/GlobalEventRegistry.h"
#include "Framework/ui/Screen.h"

bool EventHandler::registerEvent(KivoEvent event, bool always)
{
    if (!control)
        return false;
    if (Screen* screen = control->getScreenField())
        return screen->registerEvent(event, control, always);
    control->setRegisteredGlobally(true);
    return GlobalEventRegistry::registerEvent(event, control, always);
}
