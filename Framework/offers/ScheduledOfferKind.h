/*
 * Tells code holding a ScheduledOffer which kind of offer it is.
 */
#pragma once

enum class ScheduledOfferKind : int {
    SmsOffer = 0,
    WapOffer = 1,
    GuideOffer = 2,
    ChannelOffer = 3,
};
