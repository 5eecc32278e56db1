#pragma once

#include "Framework/offers/ScheduledOfferKind.h"

#include <string>

// The part every offer of a call to action shares; the four kinds extend it.
class ScheduledOffer {
public:
    explicit ScheduledOffer(ScheduledOfferKind kind) : kind(kind) {}
    virtual ~ScheduledOffer() = default;
    ScheduledOffer(const ScheduledOffer&) = delete;
    ScheduledOffer& operator=(const ScheduledOffer&) = delete;

    ScheduledOfferKind kind;
    int number = 0;
    std::string text;
};
