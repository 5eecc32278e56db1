#pragma once

#include "Framework/events/KivoEvent.h"

#include <cstdint>
#include <vector>

// One application event as screens and handlers see it: its number and a
// growable list of pointer-sized integer arguments.
class Event {
public:
    Event() = default;
    explicit Event(KivoEvent type) : type(type) {}

    bool addParam(std::intptr_t value);
    // -1 for an index outside 0..count-1.
    std::intptr_t getParam(int index) const;
    int getCount() const { return static_cast<int>(params.size()); }
    int getCapacity() const { return static_cast<int>(params.capacity()); }
    KivoEvent getType() const { return type; }
    void setType(KivoEvent t) { type = t; }

    KivoEvent type = KivoEvent::None;

private:
    static constexpr std::size_t kGrowth = 5;
    std::vector<std::intptr_t> params;
};
