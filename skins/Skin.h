#pragma once

#include "skins/ImageMap.h"
#include "skins/ImageType.h"
#include "skins/ResourceModule.h"

#include <string>
#include <string_view>

// The skin library's table of pictures, one record per ImageType, and the
// module handle through which the pictures are loaded. The library makes its
// one instance when it is loaded; everything else is static.
class Skin {
public:
    static constexpr int imageCount = 103;
    static constexpr std::string_view resourceType = "PNG";
    static constexpr std::uint16_t resourceLanguage = 1033;

    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;
    ~Skin() = default;

    // The module handle from which the "PNG" resources are loaded; null
    // until the library's entry point has run.
    static const ResourceModule* getInstance();
    // The first of imageCount records, indexed by ImageType. Valid while the
    // library is loaded.
    static const ImageMap* getMap();
    // A copy of the record's name; "" for a type outside the table.
    static std::string getName(ImageType type);

private:
    friend struct SkinEntryPoint;

    // Only the library's own instance: making one resets the module handle.
    Skin();

    static const ImageMap* s_map;
    static const ResourceModule* s_instance;
    static Skin s_skin;
};
