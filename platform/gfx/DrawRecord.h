#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/FontDescription.h"
#include "platform/gfx/Rect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plat {

// Caller's label for an image draw (the layers above pass an image type or an
// icon id); kNoImageTag when none was given.
using ImageTag = std::int64_t;
inline constexpr ImageTag kNoImageTag = -1;

// What a DrawContext drew, in order, for tests and the end-to-end harness.
// `rect` is what the caller asked for; `visible` the part inside the clip.
// Draws wholly clipped away are not recorded.
class DrawRecord {
public:
    struct Fill {
        Rect rect;
        Rect visible;
        Color color = 0;
    };
    enum class ImageMode { Copy, KeyedCopy, Blend };
    struct Image {
        Rect rect; // destination
        Rect visible;
        ImageTag tag = kNoImageTag;
        ImageMode mode = ImageMode::Copy;
    };
    struct Text {
        std::string text; // as given, UTF-8
        Rect rect;        // the rectangle given to drawText
        Rect visible;     // the drawn lines' boxes inside the clip
        Color color = 0;
        FontDescription font;
        unsigned flags = 0;
        std::vector<std::string> lines; // as laid out (wrapped, ellipsis applied)
    };
    using Item = std::variant<Fill, Image, Text>;

    void add(Item item) { m_items.push_back(std::move(item)); }
    void clear() { m_items.clear(); }
    bool empty() const { return m_items.empty(); }

    const std::vector<Item>& items() const { return m_items; }
    std::vector<Fill> fills() const;
    std::vector<Image> images() const;
    std::vector<Text> texts() const;

    // The last text run whose text equals `text`, or null.
    const Text* findText(std::string_view text) const;
    // The last image draw with `tag`, or null.
    const Image* findImage(ImageTag tag) const;

private:
    std::vector<Item> m_items;
};

} // namespace plat
