/*
 * Turns a font description into a cached FreeType glyph source. The size is checked first, then
 * the face and style pick a file, and the cache is searched by file and size. FreeType is set up
 * only when a request first misses the cache.
 */
#include "platform/gfx/FreeTypeFontProvider.h"

#include "platform/gfx/FreeTypeGlyphSource.h"
#include "platform/gfx/FreeTypeLibrary.h"

namespace plat {

FreeTypeFontProvider::FreeTypeFontProvider(std::filesystem::path fontDir)
    : m_dir(std::move(fontDir))
{
}

FreeTypeFontProvider::~FreeTypeFontProvider() = default;

std::filesystem::path FreeTypeFontProvider::fileFor(const FontDescription& spec) const
{
    if (!knownFace(spec.face))
        return {};
    const char* name = spec.bold() ? (spec.italic ? "DejaVuSans-BoldOblique.ttf" : "DejaVuSans-Bold.ttf")
                                   : (spec.italic ? "DejaVuSans-Oblique.ttf" : "DejaVuSans.ttf");
    return m_dir / name;
}

std::shared_ptr<GlyphSource> FreeTypeFontProvider::open(const FontDescription& spec)
{
    if (spec.size < 1 || spec.size > maxSize)
        return nullptr;
    const std::filesystem::path file = fileFor(spec);
    if (file.empty())
        return nullptr;
    // Weights 400 and 500 share an entry, as both pick the same file; underline plays no part in
    // the key.
    const auto key = std::make_pair(file.string(), spec.size);
    if (auto it = m_sources.find(key); it != m_sources.end())
        return it->second;
    if (!m_library)
        m_library = std::make_shared<FreeTypeLibrary>();
    auto source = FreeTypeGlyphSource::create(m_library, file, spec.size, {cellEm, cellAscent});
    // Failures are not cached, so the next request tries again.
    if (!source)
        return nullptr;
    m_sources.emplace(key, source);
    return source;
}

} // namespace plat
