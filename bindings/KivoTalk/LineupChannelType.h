#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/LineupEntryType.h"

namespace KivoTalk {

// A channel entry of a lineup.
class LineupChannelType : public Data<LineupChannelType, LineupEntryType> {
public:
    static constexpr int TypeId = 52;
    static const detail::Schema& fieldTable();

    bool operator==(const LineupChannelType&) const = default;
};

} // namespace KivoTalk
