/*
 * Names the members that SmsOfferType adds to OfferType for the schema code; OfferType's own
 * members are not listed in this table.
 */
#include "bindings/KivoTalk/SmsOfferType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& SmsOfferType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<SmsOfferType>("smsOffer",
        detail::field("shortCode", &SmsOfferType::shortCode),
        detail::field("keyword", &SmsOfferType::keyword),
        detail::field("detail", &SmsOfferType::detail),
        detail::field("options", &SmsOfferType::options));
    return table;
}

} // namespace KivoTalk
