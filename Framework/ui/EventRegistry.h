/*
 * Maps a fixed range of event numbers to lists of controls, one slot per number, with controls and
 * registry pointing at each other.
 */
#pragma once

#include "Framework/ui/RegistryEntry.h"

#include <array>
#include <memory>

// Per event number from 1025 to 1079, the controls registered for it.
class EventRegistry {
public:
    static constexpr std::uint32_t kFirst = 1025;
    static constexpr std::uint32_t kLast = 1079;
    // Both ends count, so 1079 - 1025 + 1 gives 55 slots.
    static constexpr int count = static_cast<int>(kLast - kFirst + 1);

    EventRegistry() = default;
    ~EventRegistry();
    // Not copyable: controls remember this object's address, and a copy would be unknown to them.
    EventRegistry(const EventRegistry&) = delete;
    EventRegistry& operator=(const EventRegistry&) = delete;

    bool registerEvent(KivoEvent event, Control* control, bool always);
    bool unregisterEvent(KivoEvent event, Control* control);
    bool unregisterEvents(Control* control);
    bool handleRegisteredEvent(Event* event, bool& handled, Control* focus);
    void sortRegistry();
    bool checkOrder(KivoEvent event) const;

    // Null when the number is out of range or nothing has registered for it.
    const RegistryEntry* entry(KivoEvent event) const;

private:
    static bool inRange(KivoEvent event);
    std::array<std::unique_ptr<RegistryEntry>, count> entries;
};
