/*
 * Adds the WAP fields to the shared offer part, with the kind fixed at construction for casting.
 */
#pragma once

#include "Framework/offers/OfferDetail.h"
#include "Framework/offers/ScheduledOffer.h"

#include <vector>

class WapOffer : public ScheduledOffer {
public:
    WapOffer() : ScheduledOffer(ScheduledOfferKind::WapOffer) {}

    std::string url;
    OfferDetail detail;
    std::vector<std::string> keywords;
    std::vector<std::string> choices;
};
