/*
 * Ties the members shared by channels and folders to their protocol names. LineupFolderType has a
 * table of its own and does not repeat these entries there.
 */
#include "bindings/KivoTalk/LineupEntryType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& LineupEntryType::fieldTable()
{
    // The string is the protocol name and the member pointer the storage, so renaming a C++ member
    // leaves the protocol unchanged as long as the string stays.
    static const detail::Schema table = detail::Schema::make<LineupEntryType>("lineupEntry",
        detail::field("id", &LineupEntryType::id),
        detail::field("number", &LineupEntryType::number),
        detail::field("name", &LineupEntryType::name),
        detail::field("iconId", &LineupEntryType::iconId),
        detail::field("hasSchedule", &LineupEntryType::hasSchedule),
        detail::field("premium", &LineupEntryType::premium),
        detail::field("clip", &LineupEntryType::clip),
        detail::field("audioOnly", &LineupEntryType::audioOnly));
    return table;
}

} // namespace KivoTalk
