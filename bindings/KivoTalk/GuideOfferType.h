#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/OfferType.h"

namespace KivoTalk {

// An offer that leads into the guide.
class GuideOfferType : public Data<GuideOfferType, OfferType> {
public:
    static constexpr int TypeId = 34;
    static const detail::Schema& fieldTable();

    std::optional<std::string> target;

    bool operator==(const GuideOfferType&) const = default;
};

} // namespace KivoTalk
