#pragma once

#include <string>
#include <string_view>

enum class OfferTypeID : int {
    Ringtone = 0,
    Wallpaper = 1,
    Unknown = 2,
};

// "ringtone" anywhere in the text, else "wallpaper" anywhere, else Unknown; case as written.
OfferTypeID offerTypeOf(std::string_view typeText);
// "Ringtone", "Wallpaper" or "Unknown".
std::string offerTypeName(OfferTypeID type);
