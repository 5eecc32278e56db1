#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// What every offer of a call to action carries.
class OfferType : public Data<OfferType> {
public:
    static constexpr int TypeId = 77;
    static const detail::Schema& fieldTable();

    std::optional<int> offerId;
    std::optional<std::string> text;

    bool operator==(const OfferType&) const = default;
};

} // namespace KivoTalk
