/*
 * Describes an offer taken up on a page at a URL; it has the same detail and options parts as
 * SmsOfferType, but a url in place of short code and keyword.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/OfferDetailType.h"
#include "bindings/KivoTalk/OfferOptionsType.h"
#include "bindings/KivoTalk/OfferType.h"

namespace KivoTalk {

// An offer bought on a WAP page.
class WapOfferType : public Data<WapOfferType, OfferType> {
public:
    static constexpr int TypeId = 119;
    static const detail::Schema& fieldTable();

    std::optional<std::string> url;
    Owned<OfferDetailType> detail;
    Owned<OfferOptionsType> options;

    bool operator==(const WapOfferType&) const = default;
};

} // namespace KivoTalk
