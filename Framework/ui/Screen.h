#pragma once

#include "Framework/events/EventRegistry.h"
#include "Framework/ui/Control.h"

// The root of a control tree, with the event registry its controls register in.
class Screen : public Control {
public:
    Screen() { kind = KivoControlType::Screen; }

    bool registerEvent(KivoEvent event, Control* control, bool always)
    {
        return currentRegistry().registerEvent(event, control, always);
    }
    EventRegistry& currentRegistry() { return registry; }

private:
    EventRegistry registry;
};
