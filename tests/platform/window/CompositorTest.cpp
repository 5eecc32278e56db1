/*
 * Checks how the compositor finds changed areas between two images, copies them, and redraws part
 * of a screen. Small surfaces let the tests compare every pixel. Expected bands are written by
 * hand in the first test, while the others compare against a full copy or a full composition.
 */
#include "platform/window/Compositor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace plat;

namespace {

constexpr int kW = 24, kH = 20;
const Rect kAll = Rect::fromSize(0, 0, kW, kH);

Surface filled(std::uint32_t colour)
{
    Surface s(kW, kH);
    s.fill(colour);
    return s;
}

bool same(const Surface& a, const Surface& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return a.width() == b.width() && a.height() == b.height();
}

TEST(CompositorDamage, BandsCoverExactlyTheChangedRowsAndColumns)
{
    // Rect holds left, top, right, bottom, with right and bottom exclusive. Changes at (4,2) and
    // (9,3) span columns 4 to 9 and rows 2 to 3, so one band {4,2,10,4} is expected.
    struct Case {
        const char* what;
        std::vector<Point> changed;
        Rect within;
        std::vector<Rect> bands;
    } cases[] = {
        {"nothing changed", {}, kAll, {}},
        {"one pixel", {{5, 7}}, kAll, {Rect{5, 7, 6, 8}}},
        {"the first and last pixel of a row: one band across", {{0, 3}, {kW - 1, 3}}, kAll, {Rect{0, 3, kW, 4}}},
        {"adjacent rows join, each widening the band", {{4, 2}, {9, 3}}, kAll, {Rect{4, 2, 10, 4}}},
        {"rows apart stay apart", {{4, 2}, {9, 5}}, kAll, {Rect{4, 2, 5, 3}, Rect{9, 5, 10, 6}}},
        {"outside the region is not looked at", {{1, 1}, {10, 10}}, Rect{8, 8, 12, 12}, {Rect{10, 10, 11, 11}}},
        {"the bottom-right corner", {{kW - 1, kH - 1}}, kAll, {Rect{kW - 1, kH - 1, kW, kH}}},
    };
    for (const Case& c : cases) {
        const Surface before = filled(0xFF101010);
        Surface now = before;
        for (const Point& p : c.changed)
            now.setPixel(p.x, p.y, 0xFFFF0000);
        EXPECT_EQ(Compositor::damage(before, now, c.within), c.bands) << c.what;
    }
    // An empty result therefore does not prove the images equal: surfaces of different sizes give
    // one too.
    EXPECT_TRUE(Compositor::damage(filled(0), Surface(kW, kH + 1), kAll).empty()) << "sizes differ";
}

TEST(CompositorDamage, CopyingTheDamageMakesTheImagesEqualAndStaysWithinTheBandLimit)
{
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        Surface before = filled(0xFF000000);
        Surface now = before;
        const int changes = static_cast<int>(random() % 40);
        for (int i = 0; i < changes; ++i)
            now.setPixel(static_cast<int>(random() % kW), static_cast<int>(random() % kH), 0xFF00FF00 + i);
        const std::vector<Rect> bands = Compositor::damage(before, now, kAll);
        EXPECT_LE(bands.size(), Compositor::kMaxDamage);
        // Bands must run top to bottom. Since bottom is exclusive, equal values mean two bands
        // touch without sharing a row.
        for (std::size_t i = 1; i < bands.size(); ++i)
            EXPECT_GE(bands[i].top, bands[i - 1].bottom) << "bands overlap";
        // Copying only the bands onto the old image exposes a missed pixel: it would keep its old
        // colour and fail the comparison.
        Compositor::copyRects(now, bands, before);
        EXPECT_TRUE(same(before, now)) << "round " << round;
    }
}

TEST(CompositorDamage, ARegionComposedIsAsTheWholeScreenComposedThereAndNothingElseMoves)
{
    Surface main(kW, kH - 4), video(10, 6);
    main.fill(0xFFFFFFFF);
    video.fill(0xFF0000FF);
    // The video overlaps the main window, so layer order matters here. The last layer has no
    // surface, just a colour for rows 0 and 1. Rows 18 and 19 belong to no layer.
    const std::vector<Compositor::Layer> layers = {
        {&main, {0, 2}, Rect{0, 2, kW, kH - 2}, 0},
        {&video, {3, 5}, Rect{3, 5, 13, 11}, 0},
        {nullptr, {}, Rect{0, 0, kW, 2}, Compositor::kTaskBarColor},
    };
    Surface whole;
    Compositor::compose(layers, {kW, kH}, whole);
    const Rect region{2, 0, 9, 8}; // across the task bar, the main window and the video
    // The odd fill colour marks untouched pixels: outside the region it must survive, while inside
    // each pixel must match the full composition. For example, (3,5) is compared with whole, but
    // (9,5) must still be 0xFF123456 because the region's right edge is exclusive.
    Surface part = filled(0xFF123456);
    Compositor::compose(layers, {kW, kH}, part, region);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(part.pixel(x, y), region.contains(x, y) ? whole.pixel(x, y) : 0xFF123456u) << x << "," << y;
}

} // namespace
