/*
 * A scheduled offer that carries a channel's id and name, tagged ChannelOffer.
 */
#pragma once

#include "Framework/offers/ScheduledOffer.h"

class ChannelOffer : public ScheduledOffer {
public:
    ChannelOffer() : ScheduledOffer(ScheduledOfferKind::ChannelOffer) {}

    std::string channelName;
    int channelId = 0;
};
