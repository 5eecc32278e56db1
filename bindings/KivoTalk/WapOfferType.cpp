/*
 * Names the members that WapOfferType adds to OfferType for the schema code, which are url and the
 * two owned parts.
 */
#include "bindings/KivoTalk/WapOfferType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& WapOfferType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<WapOfferType>("wapOffer",
        detail::field("url", &WapOfferType::url),
        detail::field("detail", &WapOfferType::detail),
        detail::field("options", &WapOfferType::options));
    return table;
}

} // namespace KivoTalk
