/*
 * Describes the two fields a channel offer adds; members of its OfferType base are not listed in
 * this table.
 */
#include "bindings/KivoTalk/ChannelOfferType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& ChannelOfferType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<ChannelOfferType>("channelOffer",
        detail::field("channelName", &ChannelOfferType::channelName),
        detail::field("channelId", &ChannelOfferType::channelId));
    return table;
}

} // namespace KivoTalk
