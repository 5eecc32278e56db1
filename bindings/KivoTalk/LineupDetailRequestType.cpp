/*
 * Binds the thirteen optional members of the request to their protocol names under the tag
 * lineupDetailRequest. A table like this drives both marshalling and unmarshalling, so one list
 * keeps the two directions in step.
 */
#include "bindings/KivoTalk/LineupDetailRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& LineupDetailRequestType::fieldTable()
{
    // The function-local static is built once, on the first call, and C++ makes that
    // initialization thread-safe; later calls return the same object. A member added to the class
    // but not listed here would still count in operator== yet have no entry in the table.
    static const detail::Schema table = detail::Schema::make<LineupDetailRequestType>("lineupDetailRequest",
        detail::field("lineupKind", &LineupDetailRequestType::lineupKind),
        detail::field("userId", &LineupDetailRequestType::userId),
        detail::field("headEndId", &LineupDetailRequestType::headEndId),
        detail::field("mso", &LineupDetailRequestType::mso),
        detail::field("begin", &LineupDetailRequestType::begin),
        detail::field("end", &LineupDetailRequestType::end),
        detail::field("includeTitle", &LineupDetailRequestType::includeTitle),
        detail::field("includeDescription", &LineupDetailRequestType::includeDescription),
        detail::field("includeContent", &LineupDetailRequestType::includeContent),
        detail::field("includeProgramTitles", &LineupDetailRequestType::includeProgramTitles),
        detail::field("includeProgramDescriptions", &LineupDetailRequestType::includeProgramDescriptions),
        detail::field("includePrograms", &LineupDetailRequestType::includePrograms),
        detail::field("channelIds", &LineupDetailRequestType::channelIds));
    return table;
}

} // namespace KivoTalk
