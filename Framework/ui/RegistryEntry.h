#pragma once

#include "Framework/events/KivoEvent.h"

#include <cstdint>
#include <vector>

class Control;
class Event;

// One registration of a control for one event.
struct EntryNode {
    Control* control = nullptr; // not owned
    bool always = false;        // also gets events another control took; never takes them
    std::uint64_t serial = 0;   // identifies this registration across a delivery
};

// The controls registered for one event, in delivery order.
class RegistryEntry {
public:
    explicit RegistryEntry(KivoEvent event) : event(event) {}
    virtual ~RegistryEntry() = default;

    // False for null or a control already listed (its first `always` stays).
    bool addControl(Control* control, bool always);
    bool removeControl(Control* control);
    void clear()
    {
        nodes.clear();
        ++version;
    }
    void sortEntry();
    // True when no node's z is below its successor's.
    bool checkOrder() const;
    void markDirty() { dirty = true; }
    bool isDirty() const { return dirty; }
    // Delivers to the focused control first, then the others in order.
    bool handleEvent(Event* event, bool& handled, Control* focus);

    const std::vector<EntryNode>& list() const { return nodes; }
    KivoEvent getEvent() const { return event; }

private:
    bool controlExists(const Control* control) const;
    bool stillListed(const EntryNode& node, std::uint64_t snapshotVersion) const;

    KivoEvent event;
    std::vector<EntryNode> nodes; // front = head of the list
    bool dirty = false;
    std::uint64_t version = 0; // bumped by every change of the list
};
