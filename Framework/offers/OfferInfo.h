#pragma once

#include "Framework/offers/OfferTypeID.h"

#include <string>

// One merchandise offer of an artist; an artist's offers are unique by type text.
struct OfferInfo {
    OfferTypeID type = OfferTypeID::Unknown;
    std::string offerText;
    std::string typeText; // the offer's type as the service names it
    int firstNumber = 0;
    int secondNumber = 0;
};
