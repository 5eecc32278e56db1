#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/OfferChoiceType.h"

namespace KivoTalk {

// The two text lists of an SMS or WAP offer.
class OfferOptionsType : public Data<OfferOptionsType> {
public:
    static constexpr int TypeId = 76;
    static const detail::Schema& fieldTable();

    StringList keywords;
    List<OfferChoiceType> choices;

    bool operator==(const OfferOptionsType&) const = default;
};

} // namespace KivoTalk
