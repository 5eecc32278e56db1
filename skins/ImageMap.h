#pragma once

#include "skins/ImageType.h"

#include <cstdint>
#include <string>

// One record of the skin table. The image manager reads the records in place,
// so the field order and types are part of the library's interface.
struct ImageMap {
    static constexpr std::int32_t bitmapResource = 0; // a platform bitmap resource
    static constexpr std::int32_t pngResource = 1;    // a resource of type "PNG"
    // The colour left out of colour-keyed pictures: red 255, green 0, blue 252.
    static constexpr std::uint32_t listIconKey = 0x00FC00FF; // 0x00BBGGRR

    std::int32_t resourceKind = pngResource;
    ImageType type = ImageType::icon;
    std::int32_t resourceId = 0; // 0: no picture
    std::string name;
    bool alpha = false;      // drawn alpha-blended
    bool colorKeyed = false; // pixels of colorKey are left out
    std::uint32_t colorKey = 0; // 0x00BBGGRR; 0 unless colorKeyed
};
