/*
 * A scheduled offer that carries a target text, tagged GuideOffer.
 */
#pragma once

#include "Framework/offers/ScheduledOffer.h"

class GuideOffer : public ScheduledOffer {
public:
    GuideOffer() : ScheduledOffer(ScheduledOfferKind::GuideOffer) {}

    std::string target;
};
