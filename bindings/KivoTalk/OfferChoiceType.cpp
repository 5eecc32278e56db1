/*
 * Maps a choice, which is a single text, to the tag offerChoice; OfferOptionsType holds these in a
 * list.
 */
#include "bindings/KivoTalk/OfferChoiceType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& OfferChoiceType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<OfferChoiceType>("offerChoice",
        detail::field("text", &OfferChoiceType::text));
    return table;
}

} // namespace KivoTalk
