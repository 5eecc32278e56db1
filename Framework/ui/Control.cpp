#include "Framework/ui/Control.h"

#include "Framework/events/EventRegistry.h"

Control::~Control()
{
    // Leave every registry first, so no delivery can reach a dead control.
    const auto listed = registries;
    for (EventRegistry* r : listed)
        r->unregisterEvents(this);
}

bool Control::handleEvent(Event* event)
{
    if (!event || !eventHandler)
        return false;
    return eventHandler->handleEvent(event);
}

bool Control::setEventHandler(EventHandler* handler)
{
    eventHandler.reset(handler);
    if (eventHandler)
        eventHandler->registerEvents();
    return true;
}
