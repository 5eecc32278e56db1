/*
 * Carries two optional second counts, and Data adds cloning and comparison through the Object
 * interface.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// The break-timer intervals.
class BreakTimerConfigResponseType : public Data<BreakTimerConfigResponseType> {
public:
    static constexpr int TypeId = 8;
    static const detail::Schema& fieldTable();

    // Absent differs from 0 here: an empty optional does not equal one holding 0.
    std::optional<int> warningInterval; // seconds
    std::optional<int> shutdownInterval; // seconds

    bool operator==(const BreakTimerConfigResponseType&) const = default;
};

} // namespace KivoTalk
