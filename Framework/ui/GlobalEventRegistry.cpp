#include "Framework/ui/GlobalEventRegistry.h"

EventRegistry& GlobalEventRegistry::registry()
{
    // Made on first use and kept until the library unloads; controls that
    // outlive it (statics) must not be left registered.
    static EventRegistry global;
    return global;
}

bool GlobalEventRegistry::registerEvent(KivoEvent event, Control* control, bool always)
{
    return registry().registerEvent(event, control, always);
}

bool GlobalEventRegistry::unregisterEvent(KivoEvent event, Control* control)
{
    return registry().unregisterEvent(event, control);
}

bool GlobalEventRegistry::unregisterEvents(Control* control)
{
    return registry().unregisterEvents(control);
}

bool GlobalEventRegistry::handleRegisteredEvent(Event* event, bool& handled, Control* focus)
{
    return registry().handleRegisteredEvent(event, handled, focus);
}
