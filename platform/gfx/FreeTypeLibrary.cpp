/*
 * Starts one FreeType instance in the constructor, ends it in the destructor, and shares font file
 * mappings by path in between; if loading or initialising fails, the handle stays null, which is
 * what valid() reports.
 */
#include "platform/gfx/FreeTypeLibrary.h"

#include "platform/gfx/FontFile.h"
#include "platform/gfx/FreeTypeFunctions.h"

#include <cstdio>

namespace plat {

FreeTypeLibrary::FreeTypeLibrary()
{
    std::string error;
    m_ft = FreeTypeFunctions::load(error);
    if (!m_ft) {
        static bool said = false;
        if (!said) {
            said = true;
            std::fprintf(stderr, "DravikTV: no text can be drawn: %s\n", error.c_str());
        }
        return;
    }
    FT_Library lib = nullptr;
    if (m_ft->FT_Init_FreeType(&lib) == 0)
        m_handle = lib;
}

FreeTypeLibrary::~FreeTypeLibrary()
{
    if (m_handle)
        m_ft->FT_Done_FreeType(static_cast<FT_Library>(m_handle));
}

std::shared_ptr<const FontFile> FreeTypeLibrary::file(const std::filesystem::path& file)
{
    // The map keeps only a weak reference, so the callers' shared pointers decide how long a
    // mapping lives.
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
