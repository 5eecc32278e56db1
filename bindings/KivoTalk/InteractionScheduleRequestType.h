#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Asks for a channel's offer schedule over a window.
class InteractionScheduleRequestType : public Data<InteractionScheduleRequestType> {
public:
    static constexpr int TypeId = 43;
    static const detail::Schema& fieldTable();

    std::optional<std::string> channelId; // decimal; absent for no channel
    std::optional<int> start; // epoch seconds
    std::optional<int> window; // seconds
    std::optional<std::string> userId;
    std::optional<int> options;

    bool operator==(const InteractionScheduleRequestType&) const = default;
};

} // namespace KivoTalk
