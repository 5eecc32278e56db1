#pragma once

#include "Framework/events/EventHandler.h"
#include "Framework/ui/KivoControlType.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class Event;
class EventRegistry;
class Screen;

// Base of every element of the user interface, and of the service client,
// which is a control only so that it can own an event handler.
class Control {
public:
    Control() = default;
    Control(int width, int height) : width(width), height(height) {}
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual bool create() { return true; }
    // Passes the event to the handler; false without one.
    virtual bool handleEvent(Event* event);

    // Replaces (and frees) the handler, then lets the new one register.
    bool setEventHandler(EventHandler* handler);
    bool setEventHandler(std::unique_ptr<EventHandler> handler) { return setEventHandler(handler.release()); }
    EventHandler* getEventHandler() const { return eventHandler.get(); }

    void setVisibility(bool on) { visible = on; }
    bool getVisibility() const { return visible; }
    std::uint32_t getZ() const { return z; }
    void setZ(std::uint32_t value) { z = value; }
    KivoControlType getKind() const { return kind; }
    const std::string& getName() const { return name; }
    void setName(std::string n) { name = std::move(n); }
    int getWidth() const { return width; }
    int getHeight() const { return height; }

    Screen* getScreenField() const { return screen; }
    void setScreenField(Screen* s) { screen = s; }
    bool isRegisteredGlobally() const { return registeredGlobally; }
    void setRegisteredGlobally(bool on) { registeredGlobally = on; }

    // Registries that list this control; it leaves them all when destroyed.
    void trackRegistry(EventRegistry* registry) { registries.insert(registry); }
    void untrackRegistry(EventRegistry* registry) { registries.erase(registry); }

protected:
    std::unique_ptr<EventHandler> eventHandler;
    bool visible = true;
    int width = 0;
    int height = 0;
    std::string name;
    KivoControlType kind = KivoControlType::Control;
    Screen* screen = nullptr; // not owned: the screen at the root of the tree
    std::uint32_t z = 0;
    bool registeredGlobally = false;

private:
    std::set<EventRegistry*> registries;
};
