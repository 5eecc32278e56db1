#pragma once

#include "Framework/offers/OfferTypeID.h"

#include <string>

// One item (a ringtone, a wallpaper) of an artist; an artist's items are unique by key.
struct OfferItem {
    OfferTypeID type = OfferTypeID::Unknown; // its offer's
    std::string descriptionText;
    std::string rowText;
    int firstNumber = 0;
    std::string key;
    int secondNumber = 0;
};
