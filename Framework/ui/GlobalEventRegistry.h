#pragma once

#include "Framework/ui/EventRegistry.h"

// The one application-wide registry, for controls outside any screen.
class GlobalEventRegistry {
public:
    static bool registerEvent(KivoEvent event, Control* control, bool always);
    static bool unregisterEvent(KivoEvent event, Control* control);
    static bool unregisterEvents(Control* control);
    static bool handleRegisteredEvent(Event* event, bool& handled, Control* focus);
    static EventRegistry& registry();
};
