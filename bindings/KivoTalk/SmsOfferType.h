/*
 * Describes an offer taken up by text message, adding the short code, the keyword and two owned
 * parts to what OfferType provides.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/OfferDetailType.h"
#include "bindings/KivoTalk/OfferOptionsType.h"
#include "bindings/KivoTalk/OfferType.h"

namespace KivoTalk {

// An offer bought by SMS.
class SmsOfferType : public Data<SmsOfferType, OfferType> {
public:
    static constexpr int TypeId = 91;
    static const detail::Schema& fieldTable();

    std::optional<std::string> shortCode;
    std::optional<std::string> keyword;
    // This member does not hide the namespace detail, because a name before :: is looked up among
    // namespaces and types only.
    Owned<OfferDetailType> detail;
    Owned<OfferOptionsType> options;

    bool operator==(const SmsOfferType&) const = default;
};

} // namespace KivoTalk
