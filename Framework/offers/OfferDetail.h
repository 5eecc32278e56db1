#pragma once

#include <string>

// Purchase details of an SMS or WAP offer.
struct OfferDetail {
    std::string title;
    int price = 0;
    std::string priceText;
    std::string disclaimer;
};
