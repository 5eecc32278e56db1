#pragma once

#include "platform/gfx/Rect.h"
#include "platform/gfx/Surface.h"
#include "platform/window/Display.h"
#include "platform/window/Window.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

// Stacks the screen image: the soft-key strip, the main window, its plain
// children (the video), its top-most children (overlays), the shell's bars and
// the task bar. Window surfaces are opaque: nothing below shows through them.
class Compositor {
public:
    // a8r8g8b8
    static constexpr std::uint32_t kScreenColor = 0xFF000000;
    static constexpr std::uint32_t kTaskBarColor = 0xFF1F3A5F;
    static constexpr std::uint32_t kSoftKeyStripColor = 0xFF2B2B2B;

    // One layer: a surface placed with its (0, 0) at `origin`, or a plain
    // fill when `surface` is null; only the part inside `clip` shows.
    struct Layer {
        const Surface* surface = nullptr;
        Point origin;
        Rect clip;
        std::uint32_t fill = 0;
    };

    // `stacked`: the visible windows bottom to top (band order, then z).
    static std::vector<Layer> layers(const Display& display, const std::vector<const Window*>& stacked);
    static void compose(const std::vector<Layer>& layers, Size screen, Surface& out);
    // Composes only inside `region`; `out`, already of the screen's size,
    // keeps what it held elsewhere.
    static void compose(const std::vector<Layer>& layers, Size screen, Surface& out, const Rect& region);
    // Where `now` differs from `before` (both of one size) inside `within`:
    // bands of rows trimmed to their changed columns, top to bottom. Past
    // kMaxDamage bands the rest are merged into the last one.
    static constexpr std::size_t kMaxDamage = 16;
    static std::vector<Rect> damage(const Surface& before, const Surface& now, const Rect& within);
    // Copies the rectangles of `from` into `to` (both of one size).
    static void copyRects(const Surface& from, const std::vector<Rect>& rects, Surface& to);
    // The composited pixel at a screen point without composing the rest;
    // nothing outside the screen.
    static std::optional<std::uint32_t> pixelAt(const std::vector<Layer>& layers, Size screen, Point p);

private:
    // `out` inside `bounds`: the screen colour where no layer lies, the layers over it.
    static void composeLayers(const std::vector<Layer>& layers, const Rect& bounds, Surface& out);
};

} // namespace plat
