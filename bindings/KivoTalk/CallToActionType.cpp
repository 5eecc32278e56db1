/*
 * Describes the call-to-action event's own field, a list that can mix several kinds of offer.
 */
#include "bindings/KivoTalk/CallToActionType.h"

#include "bindings/KivoTalk/ChannelOfferType.h"
#include "bindings/KivoTalk/GuideOfferType.h"
#include "bindings/KivoTalk/SmsOfferType.h"
#include "bindings/KivoTalk/WapOfferType.h"
#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& CallToActionType::fieldTable()
{
    // listOf names the base OfferType first, then the four concrete offer types; their headers are
    // included here because this header needs just the base.
    static const detail::Schema table = detail::Schema::make<CallToActionType>("callToAction",
        detail::listOf<OfferType, ChannelOfferType, GuideOfferType, SmsOfferType, WapOfferType>("offers", &CallToActionType::offers));
    return table;
}

} // namespace KivoTalk
