/*
 * Names the members of a lineup request for the protocol, under the tag lineupRequest. The answer
 * to it is a LineupFolderType.
 */
#include "bindings/KivoTalk/LineupRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& LineupRequestType::fieldTable()
{
    // lineupId and value are optional ints, so an unset number and a number of 0 are distinct
    // states.
    static const detail::Schema table = detail::Schema::make<LineupRequestType>("lineupRequest",
        detail::field("lineupKind", &LineupRequestType::lineupKind),
        detail::field("userId", &LineupRequestType::userId),
        detail::field("headEndId", &LineupRequestType::headEndId),
        detail::field("mso", &LineupRequestType::mso),
        detail::field("lineupId", &LineupRequestType::lineupId),
        detail::field("value", &LineupRequestType::value));
    return table;
}

} // namespace KivoTalk
