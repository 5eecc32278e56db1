/*
 * Describes the answer to a lineup detail request under the tag lineupDetailResponse, with a
 * single list of ChannelDetailType objects.
 */
#include "bindings/KivoTalk/LineupDetailResponseType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& LineupDetailResponseType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<LineupDetailResponseType>("lineupDetailResponse",
        detail::field("channels", &LineupDetailResponseType::channels));
    return table;
}

} // namespace KivoTalk
