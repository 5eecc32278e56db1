#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// One program of a channel's schedule.
class ProgramType : public Data<ProgramType> {
public:
    static constexpr int TypeId = 82;
    static const detail::Schema& fieldTable();

    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<int> start; // epoch seconds
    std::optional<int> duration; // seconds

    bool operator==(const ProgramType&) const = default;
};

} // namespace KivoTalk
