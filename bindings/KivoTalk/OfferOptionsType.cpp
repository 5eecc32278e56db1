/*
 * Registers both lists under the tag offerOptions: keywords holds plain strings, while choices
 * holds owned objects, whose elements may be null.
 */
#include "bindings/KivoTalk/OfferOptionsType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& OfferOptionsType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<OfferOptionsType>("offerOptions",
        detail::field("keywords", &OfferOptionsType::keywords),
        detail::field("choices", &OfferOptionsType::choices));
    return table;
}

} // namespace KivoTalk
