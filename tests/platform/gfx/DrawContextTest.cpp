/*
 * Draws onto small surfaces and compares every pixel, or the recorded draw list, with a rule
 * written out in the test. Colours go in as 0x00BBGGRR and come out as 0xAARRGGBB pixels, so
 * 0x0000FF paints red. A draw context refers to a surface and carries the clip, pen, text state
 * and position, and each drawing call is limited by the clip and the surface's current size.
 * Expected pictures are mostly lambdas from a coordinate to a pixel, which also catches stray
 * writes outside the intended area.
 */
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/DrawStateGuard.h"

#include <gtest/gtest.h>

#include "tests/platform/gfx/GfxTestUtil.h"

#include <array>
#include <optional>
#include <vector>

using namespace plat;
using gfxtest::pixelsAre;
using gfxtest::premul;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBack = 0xFF102030;

// A source whose every pixel is distinct: 0xFF00xxyy.
Surface pattern(int w, int h)
{
    Surface s(w, h);
    // x goes into the green byte and y into the blue one: pixel (2, 3) is 0xFF800203. A copy that
    // is off by one row or column therefore shows up.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.setPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y) | 0x800000);
    return s;
}

} // namespace

TEST(ColorTest, BgrValuesBecomeOpaqueArgbPixels)
{
    EXPECT_EQ(pixelFromColor(0x0000FF), kRed);
    EXPECT_EQ(pixelFromColor(0x00FF00), 0xFF00FF00u);
    EXPECT_EQ(pixelFromColor(0xFF0000), 0xFF0000FFu);
    // The bytes 12, 34, 56 are blue, green and red, so the pixel has 56, 34, 12 after a full
    // alpha. The way back drops the alpha, here 0x80.
    EXPECT_EQ(pixelFromColor(0xAB123456), 0xFF563412u); // top byte ignored
    EXPECT_EQ(colorFromPixel(0x80563412), 0x123456u);
    EXPECT_EQ(rgb(255, 0, 0), 0x0000FFu);

    Surface s(2, 2);
    DrawContext dc(s);
    dc.fillRect({0, 0, 2, 2}, 0x0000FF);
    EXPECT_EQ(s.pixel(1, 1), kRed);
}

TEST(ClipTest, SelectingReplacesClampsAndEmptyClipsEverything)
{
    struct Case {
        const char* name;
        std::vector<Rect> selects; // applied in order
        Rect box;                  // expected clip box, and what a full fill paints
    };
    // A select is cut to the 8 by 6 surface and replaces the previous one. Intersecting {0,0,2,2}
    // with {4,3,7,6} would leave nothing, while the expected box is the second rectangle. An empty
    // box means that nothing may be painted, not that clipping is off.
    const Case cases[] = {
        {"none", {}, {0, 0, 8, 6}},
        {"inside", {{1, 1, 4, 3}}, {1, 1, 4, 3}},
        {"clamped to the surface", {{-3, -2, 5, 20}}, {0, 0, 5, 6}},
        {"replaces, never intersects", {{0, 0, 2, 2}, {4, 3, 7, 6}}, {4, 3, 7, 6}},
        {"wider after narrower", {{2, 2, 3, 3}, {0, 0, 8, 6}}, {0, 0, 8, 6}},
        {"outside the surface", {{10, 10, 12, 12}}, {}},
        {"inverted", {{5, 5, 1, 1}}, {}},
        {"zero width", {{3, 0, 3, 6}}, {}},
        {"empty then a real one", {{5, 5, 1, 1}, {1, 1, 2, 2}}, {1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(8, 6);
        DrawContext dc(s);
        for (const Rect& r : c.selects)
            dc.selectClip(r);
        EXPECT_EQ(dc.clipBox(), c.box);
        // The fill reaches far beyond the surface on all sides, so the clip alone decides what
        // turns red; the other pixels must keep the 0 of a new surface.
        dc.fillRect({-100, -100, 100, 100}, 0x0000FF);
        EXPECT_TRUE(pixelsAre(s, [&](int x, int y) { return c.box.contains(x, y) ? kRed : 0u; }));
    }
}

TEST(ClipTest, SavedClipBoxRestoresTheOuterClipAndGuardRestoresState)
{
    Surface s(8, 6);
    DrawContext dc(s);
    dc.selectClip({1, 1, 7, 5});
    // The clip is a single rectangle and selecting replaces it, so keeping the box and selecting
    // it again is enough to restore it.
    const Rect saved = dc.clipBox();
    dc.selectClip({0, 0, 8, 6}); // an inner control may clip wider than its parent
    dc.selectClip(saved);
    EXPECT_EQ(dc.clipBox(), (Rect{1, 1, 7, 5}));

    {
        // The guard takes the state now and puts it back at the end of the block. The clip, the
        // text colour and the background mode are all changed inside, so each of them is checked
        // afterwards.
        DrawStateGuard guard(dc);
        dc.clearClip();
        dc.setTextColor(0x123456);
        dc.setBackgroundMode(BackgroundMode::Transparent);
        EXPECT_EQ(dc.clipBox(), dc.bounds());
    }
    EXPECT_EQ(dc.clipBox(), (Rect{1, 1, 7, 5}));
    EXPECT_EQ(dc.textColor(), 0u);
    EXPECT_EQ(dc.backgroundMode(), BackgroundMode::Opaque);
}

TEST(ClipTest, ClipNeverReachesPastASurfaceThatShrank)
{
    Surface s(8, 6);
    DrawContext dc(s);
    dc.selectClip({2, 1, 8, 6});
    // The clip was chosen while the surface was 8 by 6. It has to be cut again on use, giving
    // {2,1,4,3}; drawing with the old box would write outside the smaller surface.
    s.resize(4, 3);
    EXPECT_EQ(dc.clipBox(), (Rect{2, 1, 4, 3}));
    dc.fillRect({0, 0, 8, 6}, 0x0000FF);
    dc.line({0, 2}, {8, 2}); // default pen: black
    EXPECT_TRUE(pixelsAre(s, [](int x, int y) { return (x >= 2 && y >= 1) ? (y == 2 ? 0xFF000000 : kRed) : 0u; }));
}

TEST(FillTest, HalfOpenAndClipped)
{
    Surface s(6, 5);
    DrawContext dc(s);
    // Right and bottom edges are excluded: x runs from 1 to 3 and y from 1 to 2, six pixels in
    // all.
    dc.fillRect({1, 1, 4, 3}, 0x0000FF);
    EXPECT_TRUE(pixelsAre(s, [](int x, int y) { return (x >= 1 && x < 4 && y >= 1 && y < 3) ? kRed : 0u; }));

    dc.selectClip({3, 0, 6, 2});
    dc.fillRect({0, 0, 6, 5}, 0x00FF00);
    // Green is tested first because the fills overlap at (3, 1), where the later one wins.
    EXPECT_TRUE(pixelsAre(s, [](int x, int y) -> std::uint32_t {
        if (x >= 3 && y < 2)
            return 0xFF00FF00;
        return (x >= 1 && x < 4 && y >= 1 && y < 3) ? kRed : 0u;
    }));
}

TEST(CopyTest, SourceRectToPointClippedToSourceAndClip)
{
    const Surface src = pattern(4, 4);
    struct Case {
        const char* name;
        Rect srcRect;
        Point at;
        std::optional<Rect> clip;
    };
    // The expected picture maps each target pixel back to the source. With the target at (-2, -1),
    // pixel (0, 0) comes from source pixel (2, 1).
    const Case cases[] = {
        {"whole", {0, 0, 4, 4}, {1, 1}, {}},
        {"off the top-left", {0, 0, 4, 4}, {-2, -1}, {}},
        {"off the bottom-right", {0, 0, 4, 4}, {5, 3}, {}},
        {"part of the source", {1, 2, 3, 4}, {0, 0}, {}},
        {"source rect beyond the source", {2, 2, 9, 9}, {1, 1}, {}},
        {"cut by the clip", {0, 0, 4, 4}, {1, 1}, Rect{2, 0, 4, 3}},
        {"one column repeated", {0, 0, 1, 4}, {6, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface dst(7, 5);
        dst.fill(kBack);
        DrawContext dc(dst);
        if (c.clip)
            dc.selectClip(*c.clip);
        dc.copy(src, c.srcRect, c.at.x, c.at.y);
        const Rect clip = dc.clipBox();
        EXPECT_TRUE(pixelsAre(dst, [&](int x, int y) {
            const int sx = x - c.at.x + c.srcRect.left;
            const int sy = y - c.at.y + c.srcRect.top;
            // The requested rectangle may reach past the 4 by 4 source, so the source size is
            // checked too. For {2,2,9,9} just the four pixels from (2, 2) to (3, 3) exist and get
            // copied.
            const bool fromSource = c.srcRect.contains(sx, sy) && sx < 4 && sy < 4 && clip.contains(x, y);
            return fromSource ? src.pixel(sx, sy) : kBack;
        }));
    }
}

TEST(CopyTest, OverlappingCopyWithinOneSurface)
{
    Surface s = pattern(5, 5);
    // The copy runs down and right over its own source. Without care for the overlap, row 1 would
    // be overwritten before it is read for row 2, so the expectation needs the untouched original.
    const Surface before = s;
    DrawContext dc(s);
    dc.copy(s, {0, 0, 4, 4}, 1, 1);
    EXPECT_TRUE(pixelsAre(s, [&](int x, int y) { return (x >= 1 && y >= 1) ? before.pixel(x - 1, y - 1) : before.pixel(x, y); }));
}

TEST(CopyTest, KeyedCopySkipsExactlyTheKeyColour)
{
    // 0xFC00FF (0x00BBGGRR) is the skin's key: pixel 0xFFFF00FC. Rows wider than
    // the copy's blocks of 8, with a tail, key pixels scattered through them.
    Surface src(19, 2);
    // In row 0 the key falls on x = 0, 4, 8, 12, 16 and in row 1 on x = 3, 7, 11, 15. A row of 19
    // pixels is two blocks of 8 and a tail of 3.
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            src.setPixel(x, y, (x * 7 + y * 3) % 4 == 0 ? 0xFFFF00FC : 0xFF000000u | static_cast<std::uint32_t>(x << 8 | y));
    src.setPixel(0, 0, 0xFFFF00FC);
    src.setPixel(1, 0, 0xFFFF00FD); // one step away: drawn
    src.setPixel(2, 0, 0x00FF00FC); // key colour with another alpha: still skipped
    // This one lies in the tail, so the rule that alpha doesn't matter is checked there as well as
    // in the blocks.
    src.setPixel(17, 1, 0x80FF00FC);
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "unclipped");
        Surface dst(21, 3);
        dst.fill(kBack);
        DrawContext dc(dst);
        // The clip leaves target columns 1 to 11, so a row becomes one block of 8 and a tail of 3.
        if (clipped)
            dc.selectClip({0, 0, 12, 3});
        dc.copyKeyed(src, {0, 0, 19, 2}, 1, 1, 0xFC00FF);
        EXPECT_TRUE(pixelsAre(dst, [&](int x, int y) -> std::uint32_t {
            if (x < 1 || y < 1 || x > 19 || y > 2 || (clipped && x >= 12))
                return kBack;
            const std::uint32_t p = src.pixel(x - 1, y - 1);
            return (p & 0xFFFFFF) == 0xFF00FC ? kBack : p;
        }));
    }
}

TEST(BlendTest, SourceOverAtAlpha0_128_255WithAndWithoutClip)
{
    const std::uint8_t sr = 250, sg = 100, sb = 3;
    const std::uint8_t dr = 0x10, dg = 0x20, db = 0x30; // kBack
    for (const std::uint8_t a : {std::uint8_t{0}, std::uint8_t{128}, std::uint8_t{255}}) {
        for (const bool clipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << "alpha " << int(a) << (clipped ? " clipped" : ""));
            Surface src(3, 3);
            // The source is premultiplied: its colour channels are already scaled by alpha before
            // blend sees them.
            src.fill(premul(sr, sg, sb, a));
            Surface dst(5, 5);
            dst.fill(kBack);
            DrawContext dc(dst);
            if (clipped)
                dc.selectClip({0, 0, 3, 5});
            dc.blend(src, {0, 0, 3, 3}, 1, 1);

            // Rounded source-over on unscaled channels. For red at alpha 128: (250 * 128 + 16 *
            // 127 + 127) / 255 = 133. Premultiplying rounds once before blending rounds again,
            // hence the tolerance of 1; alpha 0 and 255 must be exact.
            auto expect = [a](std::uint32_t s, std::uint32_t d) { return (s * a + d * (255 - a) + 127) / 255; };
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 5; ++x) {
                    const std::uint32_t p = dst.pixel(x, y);
                    const bool covered = x >= 1 && x < 4 && y >= 1 && y < 4 && (!clipped || x < 3);
                    if (!covered || a == 0) {
                        EXPECT_EQ(p, kBack) << x << "," << y;
                    } else if (a == 255) {
                        EXPECT_EQ(p, premul(sr, sg, sb, 255)) << x << "," << y;
                    } else {
                        EXPECT_NEAR(int((p >> 16) & 0xFF), int(expect(sr, dr)), 1);
                        EXPECT_NEAR(int((p >> 8) & 0xFF), int(expect(sg, dg)), 1);
                        EXPECT_NEAR(int(p & 0xFF), int(expect(sb, db)), 1);
                    }
                }
            }
        }
    }
}

TEST(BlendTest, PictureFastPathsMatchTheirRule)
{
    Surface opaque(2, 2);
    opaque.fill(0xFF00FF00);
    // A new surface is all zero, which makes this picture fully transparent. The mixed one has a
    // single white pixel beside a zero one.
    Surface clear(2, 2);
    Surface mixed(2, 1);
    mixed.setPixel(0, 0, 0xFFFFFFFF);
    const Picture pictures[] = {Picture(opaque), Picture(clear), Picture(mixed)};
    EXPECT_EQ(pictures[0].opacity(), Picture::Opacity::Opaque);
    EXPECT_EQ(pictures[1].opacity(), Picture::Opacity::Transparent);
    EXPECT_EQ(pictures[2].opacity(), Picture::Opacity::Mixed);

    Surface dst(3, 3);
    dst.fill(kBack);
    DrawContext dc(dst);
    // The clip cuts the opaque picture, placed at x = 1, to one column. The transparent picture
    // must change nothing, and the mixed one changes (0, 2) but leaves (1, 2) as it was.
    dc.selectClip({0, 0, 2, 3});
    dc.blend(pictures[0], 1, 0);
    dc.blend(pictures[1], 0, 0);
    dc.blend(pictures[2], 0, 2);
    EXPECT_TRUE(pixelsAre(dst, [](int x, int y) -> std::uint32_t {
        if (x == 1 && y < 2)
            return 0xFF00FF00;
        if (x == 0 && y == 2)
            return 0xFFFFFFFF;
        return kBack;
    }));
}

TEST(LineTest, EndPixelLeftOutSoAClosedFrameIsWhole)
{
    Surface s(7, 6);
    DrawContext dc(s);
    dc.setPen({0x0000FF});
    dc.moveTo(1, 0);
    dc.lineTo(5, 0);
    // The position moves to the end point although that pixel is not drawn, so a following lineTo
    // starts by drawing it.
    EXPECT_EQ(dc.position(), (Point{5, 0}));
    EXPECT_TRUE(pixelsAre(s, [](int x, int y) { return (y == 0 && x >= 1 && x < 5) ? kRed : 0u; }));

    s.fill(0);
    // Each side leaves out its last pixel and the next side begins with it; the final side ends on
    // (1, 1), which the first one drew. The path must return to its start, or its last point stays
    // blank.
    const std::array<Point, 5> frame{{{1, 1}, {5, 1}, {5, 4}, {1, 4}, {1, 1}}};
    dc.polyline(frame);
    EXPECT_TRUE(pixelsAre(s, [](int x, int y) {
        const bool edge = (x >= 1 && x <= 5 && (y == 1 || y == 4)) || (y >= 1 && y <= 4 && (x == 1 || x == 5));
        return edge ? kRed : 0u;
    }));

    s.fill(0);
    dc.selectClip({0, 0, 3, 6});
    // Without the clip this would draw (0, 0) to (3, 3); the clip also removes (3, 3).
    dc.line({0, 0}, {4, 4}); // diagonal, cut by the clip
    EXPECT_TRUE(pixelsAre(s, [](int x, int y) { return (x == y && x < 3) ? kRed : 0u; }));

    s.fill(0);
    dc.setPen({0x0000FF, Pen::Style::Null});
    dc.line({0, 0}, {0, 5});
    EXPECT_TRUE(pixelsAre(s, [](int, int) { return 0u; }));
}

TEST(DrawRecordTest, RecordsVisibleDrawsInOrderWithTags)
{
    Surface s(10, 10);
    Surface img(4, 4);
    img.fill(0xFF0000FF);
    DrawRecord record;
    DrawContext dc(s);
    dc.fillRect({0, 0, 2, 2}, 0x00FF00); // before attaching: not recorded
    dc.setRecord(&record);
    dc.selectClip({0, 0, 8, 8});
    // A recorded draw keeps both the rectangle asked for and the part inside the clip. Here
    // {6,6,12,12} is cut to {6,6,8,8}.
    dc.fillRect({6, 6, 12, 12}, 0x0000FF);
    dc.fillRect({8, 8, 9, 9}, 0x0000FF); // wholly clipped: not recorded
    dc.copy(img, 5, 1, 42);
    // The key is black and the image is all blue, so no pixel is skipped.
    dc.copyKeyed(img, {0, 0, 4, 4}, 0, 0, 0, 7);
    dc.blend(Picture(img), 20, 20, 9); // off the surface: not recorded

    // Five draws follow the attachment, but two have no visible part. The remaining three keep
    // their call order.
    ASSERT_EQ(record.items().size(), 3u);
    const auto fills = record.fills();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, (Rect{6, 6, 12, 12}));
    EXPECT_EQ(fills[0].visible, (Rect{6, 6, 8, 8}));
    EXPECT_EQ(fills[0].color, 0x0000FFu);
    const auto images = record.images();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].tag, 42);
    EXPECT_EQ(images[0].rect, (Rect{5, 1, 9, 5}));
    EXPECT_EQ(images[0].visible, (Rect{5, 1, 8, 5}));
    EXPECT_EQ(images[0].mode, DrawRecord::ImageMode::Copy);
    EXPECT_EQ(images[1].mode, DrawRecord::ImageMode::KeyedCopy);
    // The result points into the record's own list, at the third item, and is null for tag 9,
    // whose draw was not recorded.
    EXPECT_EQ(record.findImage(7), &std::get<DrawRecord::Image>(record.items()[2]));
    EXPECT_EQ(record.findImage(9), nullptr);
}
