#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// What every entry of a lineup carries; entries are channels or folders.
class LineupEntryType : public Data<LineupEntryType> {
public:
    static constexpr int TypeId = 55;
    static const detail::Schema& fieldTable();

    std::optional<int> id;
    std::optional<int> number; // channel number
    std::optional<std::string> name;
    std::optional<int> iconId;
    std::optional<bool> hasSchedule;
    std::optional<bool> premium;
    std::optional<bool> clip;
    std::optional<bool> audioOnly;

    bool operator==(const LineupEntryType&) const = default;
};

} // namespace KivoTalk
