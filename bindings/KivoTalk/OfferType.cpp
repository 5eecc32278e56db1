/*
 * Names the two members common to offers under the tag offer; an absent offerId differs from an id
 * of 0.
 */
#include "bindings/KivoTalk/OfferType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& OfferType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<OfferType>("offer",
        detail::field("offerId", &OfferType::offerId),
        detail::field("text", &OfferType::text));
    return table;
}

} // namespace KivoTalk
