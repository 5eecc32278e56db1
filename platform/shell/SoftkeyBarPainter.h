#pragma once

#include "platform/gfx/Rect.h"
#include "platform/gfx/Surface.h"
#include "platform/shell/Menu.h"
#include "platform/shell/SoftkeyBarKey.h"

#include <array>

namespace plat {

// How soft-key bars and their popups look: sizes, colours, and drawing into
// a window surface. Stateless.
class SoftkeyBarPainter {
public:
    static constexpr int kFontSize = 13;
    static constexpr int kEntryHeight = 20;
    static constexpr int kSeparatorHeight = 7;
    static constexpr int kBorder = 1;
    static constexpr int kCheckColumn = 16;
    static constexpr int kTextPadding = 8;
    static constexpr int kMinPopupWidth = 80;

    // The bar: a dark strip, the left label in the left half, the right one in the right half.
    static void paintBar(Surface& surface, const std::array<SoftkeyBarKey, 2>& keys);
    // The popup with `highlighted` marked (-1: none).
    static void paintPopup(Surface& surface, const Menu& menu, int highlighted);

    // Width and height of the popup's window, at most `limit`.
    static Size popupSize(const Menu& menu, Size limit);
    // The entry at `y` of the popup's window; -1 for the border or below the last.
    static int entryAt(const Menu& menu, int y);
    // Top of entry `position` in the popup's window.
    static int entryTop(const Menu& menu, int position);
    static int entryHeight(const MenuEntry& entry) { return entry.isSeparator() ? kSeparatorHeight : kEntryHeight; }
};

} // namespace plat
