/*
 * Finds a layout by text, width and flags, after reducing width and flags to what affects the
 * result. A hit moves its entry to the front of the list. A miss evicts from the back until the
 * new text fits, then lays it out and indexes it.
 */
#include "platform/gfx/TextLayoutCache.h"

#include "platform/gfx/TextFlags.h"

#include <functional>

namespace plat {

namespace {

// Only these flags change a layout; the width matters only where lines are
// wrapped or cut.
constexpr unsigned kLayoutFlags = TextFlag::NoPrefix | TextFlag::SingleLine | TextFlag::WordBreak | TextFlag::EndEllipsis;

bool widthMatters(unsigned flags)
{
    return (flags & TextFlag::EndEllipsis) || ((flags & TextFlag::WordBreak) && !(flags & TextFlag::SingleLine));
}

} // namespace

std::size_t TextLayoutCache::KeyHash::operator()(const KeyView& k) const
{
    const std::size_t h = std::hash<std::string_view>{}(k.text);
    return h ^ (static_cast<std::size_t>(static_cast<unsigned>(k.maxWidth)) * 0x9E3779B97F4A7C15ull)
           ^ (static_cast<std::size_t>(k.flags) << 1);
}

const TextLayout& TextLayoutCache::layout(std::string_view utf8, const TextFont& font, int maxWidth, unsigned flags)
{
    flags &= kLayoutFlags;
    if (!widthMatters(flags))
        maxWidth = 0;
    // This has to come before the eviction loop, which would otherwise empty the cache and still
    // not make room.
    if (utf8.size() > maxBytes) {
        m_uncached.emplace(utf8, font, maxWidth, flags);
        return *m_uncached;
    }
    if (auto it = m_index.find(KeyView{utf8, maxWidth, flags}); it != m_index.end()) {
        m_entries.splice(m_entries.begin(), m_entries, it->second);
        return it->second->layout;
    }
    while (!m_entries.empty() && (m_entries.size() >= maxEntries || m_bytes + utf8.size() > maxBytes)) {
        const Entry& last = m_entries.back();
        // The key views the entry's text, so it leaves the index before the entry is destroyed.
        m_index.erase(KeyView{last.text, last.maxWidth, last.flags});
        m_bytes -= last.text.size();
        m_entries.pop_back();
    }
    m_entries.push_front(Entry{std::string(utf8), maxWidth, flags, TextLayout(utf8, font, maxWidth, flags)});
    const Entry& added = m_entries.front();
    // The key must view the stored copy, not the caller's utf8, which may be gone by the next
    // call.
    m_index.emplace(KeyView{added.text, added.maxWidth, added.flags}, m_entries.begin());
    m_bytes += added.text.size();
    return added.layout;
}

} // namespace plat
