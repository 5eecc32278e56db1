/*
 * Describes an offer query: two plain optional fields and a nested song object, each bound to its
 * field name.
 */
#include "bindings/KivoTalk/InteractionQuerySpecType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& InteractionQuerySpecType::fieldTable()
{
    // Here the channel id is a number, unlike the text one in InteractionScheduleRequestType.
    static const detail::Schema table = detail::Schema::make<InteractionQuerySpecType>("interactionQuerySpec",
        detail::field("channelId", &InteractionQuerySpecType::channelId),
        detail::field("userId", &InteractionQuerySpecType::userId),
        detail::field("song", &InteractionQuerySpecType::song));
    return table;
}

} // namespace KivoTalk
