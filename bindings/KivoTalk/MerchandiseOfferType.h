/*
 * Declares a merchandise offer as a value type, so offers can be copied and compared as a whole.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/MerchandiseItemType.h"

namespace KivoTalk {

// A merchandise offer with its items.
class MerchandiseOfferType : public Data<MerchandiseOfferType> {
public:
    static constexpr int TypeId = 65;
    static const detail::Schema& fieldTable();

    std::optional<int> offerId;
    std::optional<std::string> offerType; // "ringtone", "wallpaper", ...
    std::optional<int> price;
    std::optional<std::string> text;
    std::optional<std::string> url;
    // An absent list does not equal an empty one. Copying the offer clones each item through
    // Owned, and comparing looks inside the items.
    List<MerchandiseItemType> items;

    bool operator==(const MerchandiseOfferType&) const = default;
};

} // namespace KivoTalk
