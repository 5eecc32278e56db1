/*
 * Binds purchase details to the tag offerDetail. The price has two independent forms, an integer
 * and a text, and either can be present without the other.
 */
#include "bindings/KivoTalk/OfferDetailType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& OfferDetailType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<OfferDetailType>("offerDetail",
        detail::field("title", &OfferDetailType::title),
        detail::field("price", &OfferDetailType::price),
        detail::field("priceText", &OfferDetailType::priceText),
        detail::field("disclaimer", &OfferDetailType::disclaimer));
    return table;
}

} // namespace KivoTalk
