#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Asks for the break-timer intervals; it has no members.
class BreakTimerConfigRequestType : public Data<BreakTimerConfigRequestType> {
public:
    static constexpr int TypeId = 7;
    static const detail::Schema& fieldTable();

    bool operator==(const BreakTimerConfigRequestType&) const = default;
};

} // namespace KivoTalk
