#include "platform/gfx/GlyphMasks.h"

#include <pixman.h>

#include <memory>

namespace plat {

// The one pixman cache of all live sources. UI thread only.
struct GlyphMasks::Table {
    ~Table()
    {
        if (cache)
            pixman_glyph_cache_destroy(cache);
    }

    void startOver()
    {
        if (cache)
            pixman_glyph_cache_destroy(cache);
        cache = pixman_glyph_cache_create();
        made = 0;
        ++epoch; // every source's remembered ASCII masks are gone
    }

    static std::shared_ptr<Table> shared()
    {
        static std::weak_ptr<Table> current;
        std::shared_ptr<Table> table = current.lock();
        if (!table) {
            table = std::make_shared<Table>();
            current = table;
        }
        return table;
    }

    pixman_glyph_cache_t* cache = nullptr; // owned
    int holds = 0;                         // of every source
    std::size_t made = 0;                  // masks in cache
    std::uint64_t epoch = 1;
    std::uintptr_t lastKey = 0;            // keys are never reused, so a new source finds no old masks
};

GlyphMasks::GlyphMasks()
    : m_table(Table::shared()), m_key(++m_table->lastKey)
{
}

GlyphMasks::~GlyphMasks() = default;

pixman_glyph_cache_t* GlyphMasks::cache() const
{
    return m_table->cache;
}

std::size_t GlyphMasks::size() const
{
    return m_table->made;
}

GlyphMasks::Hold::Hold(GlyphMasks& masks)
    : m_masks(masks)
{
    Table& table = *m_masks.m_table;
    if (table.holds == 0 && (!table.cache || table.made >= maxMasks))
        table.startOver();
    if (table.cache)
        pixman_glyph_cache_freeze(table.cache);
    ++table.holds;
}

GlyphMasks::Hold::~Hold()
{
    Table& table = *m_masks.m_table;
    --table.holds;
    if (table.cache)
        pixman_glyph_cache_thaw(table.cache);
}

const void* GlyphMasks::mask(char32_t cp, const Glyph& glyph)
{
    Table& table = *m_table;
    if (!table.cache || table.holds == 0 || glyph.blank())
        return nullptr;
    if (m_asciiEpoch != table.epoch) {
        m_ascii.fill(nullptr);
        m_asciiEpoch = table.epoch;
    }
    if (cp < m_ascii.size() && m_ascii[cp])
        return m_ascii[cp];
    // Keys are only compared: this source's number and the code point.
    void* font = reinterpret_cast<void*>(m_key);
    void* key = reinterpret_cast<void*>(static_cast<std::uintptr_t>(cp));
    const void* found = pixman_glyph_cache_lookup(table.cache, font, key);
    if (!found) {
        struct Unref {
            void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
        };
        // pixman copies the coverage into an image of its own.
        const std::unique_ptr<pixman_image_t, Unref> image(pixman_image_create_bits(
            PIXMAN_a8, glyph.width, glyph.height,
            reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(glyph.coverage.data())), glyph.stride));
        if (!image)
            return nullptr;
        found = pixman_glyph_cache_insert(table.cache, font, key, -glyph.left, glyph.top, image.get());
        if (!found)
            return nullptr;
        ++table.made;
    }
    if (cp < m_ascii.size())
        m_ascii[cp] = found;
    return found;
}

} // namespace plat
