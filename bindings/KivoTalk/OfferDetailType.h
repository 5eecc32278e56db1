#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Purchase details of an SMS or WAP offer.
class OfferDetailType : public Data<OfferDetailType> {
public:
    static constexpr int TypeId = 75;
    static const detail::Schema& fieldTable();

    std::optional<std::string> title;
    std::optional<int> price;
    std::optional<std::string> priceText;
    std::optional<std::string> disclaimer;

    bool operator==(const OfferDetailType&) const = default;
};

} // namespace KivoTalk
