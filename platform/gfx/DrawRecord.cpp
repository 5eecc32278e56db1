/*
 * Reads back a draw log that holds fills, images and texts together in drawing order. The list
 * getters copy out one kind and keep that order, while the finders search from the newest item
 * back.
 */
#include "platform/gfx/DrawRecord.h"

namespace plat {

namespace {
template <typename T>
std::vector<T> only(const std::vector<DrawRecord::Item>& items)
{
    std::vector<T> out;
    for (const auto& item : items) {
        if (const T* p = std::get_if<T>(&item))
            out.push_back(*p);
    }
    return out;
}
} // namespace

std::vector<DrawRecord::Fill> DrawRecord::fills() const
{
    return only<Fill>(m_items);
}

std::vector<DrawRecord::Image> DrawRecord::images() const
{
    return only<Image>(m_items);
}

std::vector<DrawRecord::Text> DrawRecord::texts() const
{
    return only<Text>(m_items);
}

// Compares with the whole string given to drawText, not its laid-out lines. The pointer refers
// into m_items, so a later add() or clear() can invalidate it.
const DrawRecord::Text* DrawRecord::findText(std::string_view text) const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (const Text* t = std::get_if<Text>(&*it); t && t->text == text)
            return t;
    }
    return nullptr;
}

const DrawRecord::Image* DrawRecord::findImage(ImageTag tag) const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (const Image* i = std::get_if<Image>(&*it); i && i->tag == tag)
            return i;
    }
    return nullptr;
}

} // namespace plat
