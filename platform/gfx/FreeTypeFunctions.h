#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace plat {

// FreeType, loaded when the first font is opened rather than when the
// process starts: the process's first picture does not wait for it and the
// libraries it brings. Members are named as the functions they stand for.
//
// Threads: any. The first load() blocks while it loads; the library then
// stays loaded for the life of the process.
struct FreeTypeFunctions {
    decltype(&::FT_Init_FreeType) FT_Init_FreeType = nullptr;
    decltype(&::FT_Done_FreeType) FT_Done_FreeType = nullptr;
    decltype(&::FT_New_Memory_Face) FT_New_Memory_Face = nullptr;
    decltype(&::FT_Done_Face) FT_Done_Face = nullptr;
    decltype(&::FT_Request_Size) FT_Request_Size = nullptr;
    decltype(&::FT_Get_Char_Index) FT_Get_Char_Index = nullptr;
    decltype(&::FT_Load_Glyph) FT_Load_Glyph = nullptr;
    decltype(&::FT_Render_Glyph) FT_Render_Glyph = nullptr;

    static constexpr const char* kName = "libfreetype.so.6";

    // Every function of the library `name` (kName when null) found, or null
    // when it cannot be loaded, with `error` saying why. kName is loaded once
    // and a failure is kept too; other names (tests) are loaded at each call.
    static const FreeTypeFunctions* load(std::string& error, const char* name = nullptr);
};

} // namespace plat
