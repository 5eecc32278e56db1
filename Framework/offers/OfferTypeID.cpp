/*
 * Turns the service's type text into an offer type by substring search, and an offer type into a
 * fixed display name.
 */
#include "Framework/offers/OfferTypeID.h"

OfferTypeID offerTypeOf(std::string_view typeText)
{
    // Matching is case-sensitive, so "Ringtone" as offerTypeName returns it would give Unknown.
    if (typeText.find("ringtone") != std::string_view::npos)
        return OfferTypeID::Ringtone;
    if (typeText.find("wallpaper") != std::string_view::npos)
        return OfferTypeID::Wallpaper;
    return OfferTypeID::Unknown;
}

std::string offerTypeName(OfferTypeID type)
{
    switch (type) {
    case OfferTypeID::Ringtone:
        return "Ringtone";
    case OfferTypeID::Wallpaper:
        return "Wallpaper";
    default:
        return "Unknown";
    }
}
