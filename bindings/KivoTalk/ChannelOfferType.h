/*
 * Extends OfferType with a channel name and number, either of which may be absent.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/OfferType.h"

namespace KivoTalk {

// An offer that tunes a channel.
class ChannelOfferType : public Data<ChannelOfferType, OfferType> {
public:
    static constexpr int TypeId = 11;
    static const detail::Schema& fieldTable();

    std::optional<std::string> channelName;
    std::optional<int> channelId;

    // Compares the OfferType part first, through Data's operator==, then the two members here.
    bool operator==(const ChannelOfferType&) const = default;
};

} // namespace KivoTalk
