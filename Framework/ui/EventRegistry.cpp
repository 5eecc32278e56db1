/*
 * Keeps one lazily made entry per event number and passes registrations and deliveries on to it.
 * Control and registry know each other: registering makes the control track this registry, and
 * whichever is destroyed first takes itself out of the other. Sorting is only requested here, by
 * marking the entries dirty.
 */
#include "Framework/ui/EventRegistry.h"

#include "Framework/events/Event.h"
#include "Framework/ui/Control.h"

#include <set>

EventRegistry::~EventRegistry()
{
    // A set, because one control may be listed under several events. Untracking keeps a control
    // that lives longer from calling into a dead registry.
    std::set<Control*> listed;
    for (const auto& e : entries) {
        if (!e)
            continue;
        for (const auto& node : e->list())
            listed.insert(node.control);
    }
    for (Control* c : listed)
        c->untrackRegistry(this);
}

bool EventRegistry::inRange(KivoEvent event)
{
    const auto n = toNumber(event);
    return n >= kFirst && n <= kLast;
}

bool EventRegistry::registerEvent(KivoEvent event, Control* control, bool always)
{
    if (!control || !inRange(event))
        return false;
    // The slot is the distance from kFirst: event 1025 uses slot 0 and event 1079 slot 54.
    auto& e = entries[toNumber(event) - kFirst];
    if (!e)
        e = std::make_unique<RegistryEntry>(event);
    if (!e->addControl(control, always))
        return false;
    control->trackRegistry(this);
    return true;
}

bool EventRegistry::unregisterEvent(KivoEvent event, Control* control)
{
    if (!control || !inRange(event))
        return false;
    auto& e = entries[toNumber(event) - kFirst];
    // The control goes on tracking this registry, since it may still be listed under other events.
    return e && e->removeControl(control);
}

bool EventRegistry::unregisterEvents(Control* control)
{
    if (!control)
        return false;
    for (auto& e : entries) {
        if (e)
            e->removeControl(control);
    }
    control->untrackRegistry(this);
    return true;
}

bool EventRegistry::handleRegisteredEvent(Event* event, bool& handled, Control* focus)
{
    // With no event, a number out of range or no entry, `handled` comes back unchanged.
    if (!event || !inRange(event->type))
        return handled;
    auto& e = entries[toNumber(event->type) - kFirst];
    if (!e)
        return handled;
    return e->handleEvent(event, handled, focus);
}

void EventRegistry::sortRegistry()
{
    for (auto& e : entries) {
        if (e)
            e->markDirty();
    }
}

bool EventRegistry::checkOrder(KivoEvent event) const
{
    const RegistryEntry* e = entry(event);
    // An event nobody registered for counts as being in order.
    return !e || e->checkOrder();
}

const RegistryEntry* EventRegistry::entry(KivoEvent event) const
{
    if (!inRange(event))
        return nullptr;
    return entries[toNumber(event) - kFirst].get();
}
