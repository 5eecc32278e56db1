/*
 * Describes the one string a guide offer adds to its OfferType base.
 */
#include "bindings/KivoTalk/GuideOfferType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& GuideOfferType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<GuideOfferType>("guideOffer",
        detail::field("target", &GuideOfferType::target));
    return table;
}

} // namespace KivoTalk
