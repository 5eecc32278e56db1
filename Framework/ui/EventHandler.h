#pragma once

#include "Framework/events/KivoEvent.h"

class Control;
class Event;

// Base of every handler bound to a control. The control owns its handler.
class EventHandler {
public:
    EventHandler() = default;
    virtual ~EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;

    // Registers the control for the events this handler wants.
    virtual bool registerEvents() = 0;
    // True when the event was consumed.
    virtual bool handleEvent(Event* event) = 0;

    Control* control = nullptr; // not owned: the control owns us

protected:
    // In the control's screen's current registry, or globally without a screen.
    bool registerEvent(KivoEvent event, bool always);
};
