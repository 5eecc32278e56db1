/*
 * Describes an offer and its nested items under the tag merchandiseOffer, with numbers, texts and
 * the list registered in one table.
 */
#include "bindings/KivoTalk/MerchandiseOfferType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& MerchandiseOfferType::fieldTable()
{
    // The items are declared with their concrete type, so the list is registered with plain field,
    // where the mixed entries of LineupFolderType use listOf.
    static const detail::Schema table = detail::Schema::make<MerchandiseOfferType>("merchandiseOffer",
        detail::field("offerId", &MerchandiseOfferType::offerId),
        detail::field("offerType", &MerchandiseOfferType::offerType),
        detail::field("price", &MerchandiseOfferType::price),
        detail::field("text", &MerchandiseOfferType::text),
        detail::field("url", &MerchandiseOfferType::url),
        detail::field("items", &MerchandiseOfferType::items));
    return table;
}

} // namespace KivoTalk
