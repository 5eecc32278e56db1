/*
 * Lists the fields of one merchandise item under the tag merchandiseItem. MerchandiseOfferType
 * holds such objects in its items list.
 */
#include "bindings/KivoTalk/MerchandiseItemType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& MerchandiseItemType::fieldTable()
{
    // itemId and price are optional ints, so a price of 0 is not the same as no price.
    static const detail::Schema table = detail::Schema::make<MerchandiseItemType>("merchandiseItem",
        detail::field("title", &MerchandiseItemType::title),
        detail::field("itemId", &MerchandiseItemType::itemId),
        detail::field("price", &MerchandiseItemType::price),
        detail::field("description", &MerchandiseItemType::description),
        detail::field("key", &MerchandiseItemType::key));
    return table;
}

} // namespace KivoTalk
