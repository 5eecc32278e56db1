#pragma once

#include "platform/gfx/TextLayout.h"

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plat {

// Layouts of recently drawn texts of one glyph source, so that a text drawn again
// in a box of the same width with the same flags is not laid out again. Bounded
// in entries and in bytes of text; the least recently used go first, and a text
// longer than the byte bound is laid out every time. UI thread only, like the source.
class TextLayoutCache {
public:
    static constexpr std::size_t maxEntries = 512;
    static constexpr std::size_t maxBytes = 64 * 1024; // of UTF-8 text kept

    // The layout of `utf8` in `font` (whose source owns this cache) for a box
    // `maxWidth` wide. The reference is valid until the next call.
    const TextLayout& layout(std::string_view utf8, const TextFont& font, int maxWidth, unsigned flags);

    std::size_t size() const { return m_entries.size(); }
    std::size_t bytes() const { return m_bytes; }

private:
    struct KeyView {
        std::string_view text;
        int maxWidth;
        unsigned flags;
        bool operator==(const KeyView&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const KeyView& k) const;
    };
    struct Entry {
        std::string text;
        int maxWidth;
        unsigned flags;
        TextLayout layout;
    };

    std::list<Entry> m_entries; // most recently used first
    // Keys view the text of their entry, which stays put in its list node.
    std::unordered_map<KeyView, std::list<Entry>::iterator, KeyHash> m_index;
    std::size_t m_bytes = 0;
    std::optional<TextLayout> m_uncached;
};

} // namespace plat
