#include "platform/gfx/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace plat {

FreeTypeLibrary::FreeTypeLibrary()
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0)
        m_handle = lib;
}

FreeTypeLibrary::~FreeTypeLibrary()
{
    if (m_handle)
        FT_Done_FreeType(static_cast<FT_Library>(m_handle));
}

} // namespace plat
