#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// One choice of an SMS or WAP offer.
class OfferChoiceType : public Data<OfferChoiceType> {
public:
    static constexpr int TypeId = 74;
    static const detail::Schema& fieldTable();

    std::optional<std::string> text;

    bool operator==(const OfferChoiceType&) const = default;
};

} // namespace KivoTalk
