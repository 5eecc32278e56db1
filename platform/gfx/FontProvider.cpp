/*
 * Chooses the font provider in force and decides which face names are accepted.
 */
#include "platform/gfx/FontProvider.h"

#include "platform/gfx/FreeTypeFontProvider.h"

#include <cctype>

namespace plat {

namespace {
FontProvider* g_installed = nullptr;
}

FontProvider& FontProvider::current()
{
    if (g_installed)
        return *g_installed;
    // Built on the first call that finds nothing installed.
    static FreeTypeFontProvider real;
    return real;
}

void FontProvider::install(FontProvider* provider)
{
    g_installed = provider;
}

bool FontProvider::knownFace(std::string_view face)
{
    constexpr std::string_view verdana = "verdana";
    if (face.size() != verdana.size())
        return false;
    for (std::size_t i = 0; i < face.size(); ++i) {
        // The cast matters because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(face[i])) != verdana[i])
            return false;
    }
    return true;
}

} // namespace plat
