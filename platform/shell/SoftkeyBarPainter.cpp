#include "platform/shell/SoftkeyBarPainter.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/TextFlags.h"

#include <algorithm>

namespace plat {

namespace {
constexpr Color kBarColor = rgb(0x2B, 0x2B, 0x2B);
constexpr Color kBarEdge = rgb(0x55, 0x55, 0x55);
constexpr Color kBarText = rgb(0xFF, 0xFF, 0xFF);
constexpr Color kPopupColor = rgb(0xFF, 0xFF, 0xFF);
constexpr Color kPopupEdge = rgb(0x40, 0x40, 0x40);
constexpr Color kPopupText = rgb(0x00, 0x00, 0x00);
constexpr Color kGrayedText = rgb(0x99, 0x99, 0x99);
constexpr Color kHighlight = rgb(0x1F, 0x3A, 0x5F);
constexpr Color kHighlightText = rgb(0xFF, 0xFF, 0xFF);
constexpr Color kSeparator = rgb(0xC0, 0xC0, 0xC0);

TextFont barFont(bool bold)
{
    return TextFont::open(FontDescription{"Verdana", SoftkeyBarPainter::kFontSize, bold ? 700 : 400, false, false});
}

// A small tick in a box of `size` at (x, y).
void drawCheck(DrawContext& dc, int x, int y, int size, Color color)
{
    dc.setPen(Pen{color, Pen::Style::Solid});
    const int midX = x + size / 3;
    const int baseY = y + size - 3;
    for (int t = 0; t < 2; ++t) {
        dc.line({x + 2, baseY - size / 3 + t}, {midX, baseY + t});
        dc.line({midX, baseY + t}, {x + size - 2, y + 3 + t});
    }
}
} // namespace

void SoftkeyBarPainter::paintBar(Surface& surface, const std::array<SoftkeyBarKey, 2>& keys)
{
    DrawContext dc(surface);
    const int w = surface.width(), h = surface.height();
    dc.fillRect(Rect::fromSize(0, 0, w, h), kBarColor);
    dc.fillRect(Rect::fromSize(0, 0, w, 1), kBarEdge);
    // A bar without texts (the shared blank one) opens no font.
    if (!keys[0].visible() && !keys[1].visible())
        return;
    dc.setFont(barFont(true));
    dc.setTextColor(kBarText);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    for (int side = 0; side < 2; ++side) {
        const SoftkeyBarKey& key = keys[static_cast<std::size_t>(side)];
        if (!key.visible())
            continue;
        Rect r = side == 0 ? Rect{0, 1, w / 2, h} : Rect{w / 2, 1, w, h};
        dc.drawText(key.label, r,
                    TextFlag::Center | TextFlag::VCenter | TextFlag::SingleLine | TextFlag::NoPrefix
                        | TextFlag::EndEllipsis);
    }
}

void SoftkeyBarPainter::paintPopup(Surface& surface, const Menu& menu, int highlighted)
{
    DrawContext dc(surface);
    const int w = surface.width(), h = surface.height();
    dc.fillRect(Rect::fromSize(0, 0, w, h), kPopupEdge);
    dc.fillRect(Rect{kBorder, kBorder, w - kBorder, h - kBorder}, kPopupColor);
    dc.setFont(barFont(false));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    int y = kBorder;
    for (int i = 0; i < menu.count(); ++i) {
        const MenuEntry& e = *menu.entry(i);
        const int eh = entryHeight(e);
        if (e.isSeparator()) {
            dc.fillRect(Rect{kBorder + 2, y + eh / 2, w - kBorder - 2, y + eh / 2 + 1}, kSeparator);
        } else {
            const bool lit = i == highlighted;
            if (lit)
                dc.fillRect(Rect{kBorder, y, w - kBorder, y + eh}, kHighlight);
            const Color text = lit ? kHighlightText : e.isGrayed() ? kGrayedText : kPopupText;
            if (e.isChecked())
                drawCheck(dc, kBorder + 2, y + (eh - 12) / 2, 12, text);
            dc.setTextColor(text);
            Rect r{kBorder + kCheckColumn, y, w - kBorder - kTextPadding / 2, y + eh};
            dc.drawText(e.text, r, TextFlag::VCenter | TextFlag::SingleLine | TextFlag::NoPrefix | TextFlag::EndEllipsis);
        }
        y += eh;
    }
}

Size SoftkeyBarPainter::popupSize(const Menu& menu, Size limit)
{
    const TextFont font = barFont(false);
    int widest = 0;
    int height = 2 * kBorder;
    for (const MenuEntry& e : menu.entries()) {
        height += entryHeight(e);
        if (!e.isSeparator() && font)
            widest = std::max(widest, font.width(e.text));
    }
    const int width = std::max(kMinPopupWidth, widest + kCheckColumn + kTextPadding + 2 * kBorder);
    return {std::min(width, limit.width), std::min(height, limit.height)};
}

int SoftkeyBarPainter::entryTop(const Menu& menu, int position)
{
    int y = kBorder;
    for (int i = 0; i < position && i < menu.count(); ++i)
        y += entryHeight(*menu.entry(i));
    return y;
}

int SoftkeyBarPainter::entryAt(const Menu& menu, int y)
{
    int top = kBorder;
    for (int i = 0; i < menu.count(); ++i) {
        const int eh = entryHeight(*menu.entry(i));
        if (y >= top && y < top + eh)
            return i;
        top += eh;
    }
    return -1;
}

} // namespace plat
