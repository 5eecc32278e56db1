/*
 * Adds the SMS fields to the shared offer part and fixes the kind, so holders know what to cast
 * to.
 */
#pragma once

#include "Framework/offers/OfferDetail.h"
#include "Framework/offers/ScheduledOffer.h"

#include <vector>

class SmsOffer : public ScheduledOffer {
public:
    SmsOffer() : ScheduledOffer(ScheduledOfferKind::SmsOffer) {}

    std::string shortCode;
    std::string keyword;
    OfferDetail detail;
    std::vector<std::string> keywords;
    std::vector<std::string> choices;
};
