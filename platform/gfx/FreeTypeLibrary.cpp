#include "platform/gfx/FreeTypeLibrary.h"

#include "platform/gfx/FontFile.h"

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

std::shared_ptr<const FontFile> FreeTypeLibrary::file(const std::filesystem::path& file)
{
    std::weak_ptr<const FontFile>& slot = m_files[file.string()];
    std::shared_ptr<const FontFile> mapped = slot.lock();
    if (!mapped) {
        mapped = FontFile::map(file);
        slot = mapped;
    }
    if (!mapped)
        m_files.erase(file.string()); // only files in use are remembered
    return mapped;
}

} // namespace plat
