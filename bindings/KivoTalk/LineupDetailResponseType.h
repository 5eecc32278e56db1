#pragma once

#include "bindings/KivoTalk/ChannelDetailType.h"
#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// The details of the channels asked for.
class LineupDetailResponseType : public Data<LineupDetailResponseType> {
public:
    static constexpr int TypeId = 54;
    static const detail::Schema& fieldTable();

    List<ChannelDetailType> channels;

    bool operator==(const LineupDetailResponseType&) const = default;
};

} // namespace KivoTalk
