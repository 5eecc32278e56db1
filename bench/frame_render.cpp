// One full frame of a 320x320 screen holding 40 controls (fills and
// copies), drawn through the control tree and the compositor, against the
// same pixels done by bare pixman calls (the floor).
#include "bench/BenchRows.h"

#include "Framework/ui/Container.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"
#include "platform/core/EventLoop.h"
#include "platform/gfx/DrawContext.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 320;
constexpr int kControls = 40;

// Eight boxes to a row, 40 pixels apart across and 60 down, leaving gaps of 4. The last, i = 39,
// starts at (280, 240) and ends at (316, 296), inside the 320-pixel screen.
plat::Rect boxOf(int i)
{
    return plat::Rect::fromSize((i % 8) * 40, (i / 8) * 60, 36, 56);
}

// Even indexes fill and odd ones copy, giving 20 of each. The bare version uses the same split,
// and a change to one must be made in the other. The picture is borrowed and must outlive the box.
class Box : public Control {
public:
    Box(int i, const plat::Surface* picture) : index(i), picture(picture) {}
    long render(DrawContext* dc, unsigned long) override
    {
        // The blue part peaks at 38 * 5 = 190, within a byte.
        if (index % 2 == 0)
            dc->fillRect(plat::Rect::fromSize(getX(), getY(), getWidth(), getHeight()), plat::rgb(20, 40, index * 5));
        else
            dc->copy(*picture, getX(), getY());
        return 0;
    }
    int index;
    const plat::Surface* picture;
};

// Adds the 40 boxes to the owner and draws them by name. The names built in create() and render()
// must agree. Building those strings and going through renderControl() happens in every frame, so
// it is part of the cost measured.
class GridLayout : public Layout {
public:
    explicit GridLayout(const plat::Surface* picture) : Layout(kSize, kSize), picture(picture) {}
    bool create() override
    {
        for (int i = 0; i < kControls; ++i) {
            auto* b = new Box(i, picture);
            b->setName("box" + std::to_string(i));
            owner->addControl(b);
            const plat::Rect r = boxOf(i);
            b->setDimensions(r.width(), r.height());
            b->setPosition(r.left, r.top, false);
        }
        return true;
    }
    long render(DrawContext* dc, unsigned long bits) override
    {
        long result = 0;
        // Each control's result is passed on to the next, and the last one is returned.
        for (int i = 0; i < kControls; ++i)
            result = owner->renderControl("box" + std::to_string(i), dc, bits, result);
        return result;
    }
    const plat::Surface* picture;
};

// Gives the same grid whatever orientation is asked for, and passes along the borrowed picture.
class GridScreen : public Screen {
public:
    explicit GridScreen(const plat::Surface* picture) : picture(picture) {}
    Layout* createLayout(OrientationType) override { return new GridLayout(picture); }
    const plat::Surface* picture;
};

// An opaque picture of exactly one box's size. Red reaches 35 * 7 = 245 and blue 55 * 4 = 220, so
// neither spills into a neighbouring channel.
plat::Surface makePicture()
{
    plat::Surface s(36, 56);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.setPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 7) << 16 | static_cast<std::uint32_t>(y * 4));
    return s;
}

// Each frame goes from the controls to an offscreen surface, from there to the window's surface,
// and then to the composed screen. Windows, surfaces and layout are set up before the loop and are
// not timed.
void BM_ControlTreeFrame(benchmark::State& state)
{
    plat::EventLoop::instance().reset();
    plat::DisplayConfig config;
    config.naturalSize = {kSize, kSize};
    plat::WindowSystem windows(std::make_unique<plat::HeadlessBackend>(), config);
    windows.open();
    // The class is registered before the window that names it is created.
    windows.registerClass(plat::WindowClass{"Bench"});
    plat::WindowParams spec;
    spec.kind = plat::WindowKind::Main;
    spec.className = "Bench";
    const plat::WindowId main = windows.createWindow(spec);
    plat::Surface picture = makePicture();
    plat::Surface offscreen(kSize, kSize);
    plat::DrawContext dc(offscreen);
    plat::DrawContext windowDC(windows.window(main)->surface());
    GridScreen screen(&picture);
    screen.selectLayout(OrientationType::Square320);
    for (auto _ : state) {
        screen.render(&dc, 0);
        windowDC.copy(offscreen, 0, 0);
        benchmark::DoNotOptimize(windows.screen().data());
        windows.invalidate(main); // forces the next compose
    }
    plat::EventLoop::instance().reset();
}
// Five repetitions with only the aggregates reported, so the collector takes the median directly.
// Neither benchmark here has arguments, so the row names carry no suffix.
BENCHMARK(BM_ControlTreeFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor: a full clear, the 40 boxes, then two full-size copies standing for the window and
// screen stages, without controls, name lookups or a window system.
void BM_BarePixmanFrame(benchmark::State& state)
{
    plat::Surface picture = makePicture();
    plat::Surface offscreen(kSize, kSize);
    plat::Surface window(kSize, kSize);
    plat::Surface screenImage(kSize, kSize);
    // The pixman image uses the surface's own pixels without owning them, so the surfaces must
    // outlive the images.
    auto wrap = [](plat::Surface& s) {
        return pixman_image_create_bits(PIXMAN_a8r8g8b8, s.width(), s.height(), s.data(), s.stride());
    };
    pixman_image_t* pic = wrap(picture);
    pixman_image_t* off = wrap(offscreen);
    pixman_image_t* win = wrap(window);
    pixman_image_t* scr = wrap(screenImage);
    for (auto _ : state) {
        pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        pixman_rectangle16_t all{0, 0, kSize, kSize};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, off, &white, 1, &all);
        for (int i = 0; i < kControls; ++i) {
            const plat::Rect r = boxOf(i);
            if (i % 2 == 0) {
                // pixman takes 16 bits per channel. Multiplying an 8-bit value by 257 repeats its
                // byte, so 20 becomes 0x1414 and 40 becomes 0x2828, matching rgb(20, 40, i * 5) in
                // Box. The largest blue, 190 * 257 = 48830, still fits.
                pixman_color_t c{0x1414, 0x2828, static_cast<std::uint16_t>(i * 5 * 257), 0xFFFF};
                pixman_rectangle16_t rr{static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                                        static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())};
                pixman_image_fill_rectangles(PIXMAN_OP_SRC, off, &c, 1, &rr);
            } else {
                // PIXMAN_OP_SRC replaces the destination pixels instead of blending, with no mask.
                pixman_image_composite32(PIXMAN_OP_SRC, pic, nullptr, off, 0, 0, 0, 0, r.left, r.top, 36, 56);
            }
        }
        pixman_image_composite32(PIXMAN_OP_SRC, off, nullptr, win, 0, 0, 0, 0, 0, 0, kSize, kSize);
        pixman_image_composite32(PIXMAN_OP_SRC, win, nullptr, scr, 0, 0, 0, 0, 0, 0, kSize, kSize);
        benchmark::DoNotOptimize(screenImage.data());
    }
    // Releases the image headers only; the pixels go when the surfaces are destroyed.
    for (auto* img : {pic, off, win, scr})
        pixman_image_unref(img);
}
BENCHMARK(BM_BarePixmanFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// With no bytes counted, the ratio is the floor's time over ours: 50us against 60us gives 0.83, so
// the goal allows the control tree about a fifth more time than bare pixman.
const benchrows::Add kRows[] = {
    benchrows::Add({"frame-render", "BM_ControlTreeFrame", "BM_BarePixmanFrame", ">=0.83"}),
};

} // namespace

DRAVIK_BENCH_MAIN();
