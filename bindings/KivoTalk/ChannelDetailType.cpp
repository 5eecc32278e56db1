/*
 * Describes a channel's details: three plain optional fields and two lists of nested protocol
 * objects, tied to their names in one shared table.
 */
#include "bindings/KivoTalk/ChannelDetailType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& ChannelDetailType::fieldTable()
{
    // The table stores pointers to members, not values, so one table serves all instances of the
    // type.
    static const detail::Schema table = detail::Schema::make<ChannelDetailType>("channelDetail",
        detail::field("channelId", &ChannelDetailType::channelId),
        detail::field("title", &ChannelDetailType::title),
        detail::field("description", &ChannelDetailType::description),
        detail::field("contents", &ChannelDetailType::contents),
        detail::field("programs", &ChannelDetailType::programs));
    return table;
}

} // namespace KivoTalk
