#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// A timed event of an offer schedule; calls to action and feature banners extend it.
class ScheduledEventType : public Data<ScheduledEventType> {
public:
    static constexpr int TypeId = 87;
    static const detail::Schema& fieldTable();

    std::optional<int> start; // epoch seconds
    std::optional<int> duration; // seconds

    bool operator==(const ScheduledEventType&) const = default;
};

} // namespace KivoTalk
