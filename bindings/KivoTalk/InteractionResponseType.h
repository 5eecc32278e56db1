/*
 * Wraps the merchandise offers in one answer; its list has a fixed item type, unlike the mixed
 * list in CallToActionType.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/MerchandiseOfferType.h"

namespace KivoTalk {

// Merchandise offers for a song.
class InteractionResponseType : public Data<InteractionResponseType> {
public:
    static constexpr int TypeId = 42;
    static const detail::Schema& fieldTable();

    List<MerchandiseOfferType> offers;

    bool operator==(const InteractionResponseType&) const = default;
};

} // namespace KivoTalk
