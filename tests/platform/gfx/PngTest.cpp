/*
 * Encodes surfaces to PNG in memory or on disk, decodes them again and compares pixels, opacity
 * and size. Surfaces hold premultiplied pixels, so the helpers build expected values from straight
 * colours with the same rounding as the decoder. Refusals are tested by taking one small valid
 * file and cutting, damaging or relabelling it, next to images just past the limits. The noise and
 * garbage come from generators with fixed seeds, so runs repeat exactly.
 */
#include "platform/gfx/PngDecoder.h"
#include "platform/gfx/PngEncoder.h"

#include <gtest/gtest.h>

#include "tests/platform/gfx/GfxTestUtil.h"

#include <array>
#include <filesystem>
#include <random>
#include <vector>

using namespace plat;
using gfxtest::pixelsAre;
using gfxtest::premul;

namespace {

// Straight RGBA pixels, stored premultiplied as surfaces hold them.
Surface fromStraight(int w, int h, const std::vector<std::array<std::uint8_t, 4>>& px)
{
    Surface s(w, h);
    for (int i = 0; i < w * h; ++i) {
        // The modulo repeats the list when the surface has more pixels than it has entries.
        const auto& p = px[static_cast<std::size_t>(i) % px.size()];
        s.setPixel(i % w, i / w, premul(p[0], p[1], p[2], p[3]));
    }
    return s;
}

// Bitwise CRC-32 as PNG chunks carry it: the register starts with all bits set and is inverted at
// the end.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // Eight steps for each byte, lowest bit first. `0u - (c & 1)` is all ones when the low bit
        // is set and zero otherwise, so the polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Rewrites the IHDR size of a valid PNG, keeping the chunk's CRC right.
std::vector<std::uint8_t> withHeaderSize(std::vector<std::uint8_t> png, std::uint32_t w, std::uint32_t h)
{
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, w); // signature 8, length 4, "IHDR" 4
    put(20, h);
    // The CRC covers the chunk type and its data, 4 + 13 = 17 bytes from offset 12, and sits right
    // behind them at 29. It has to come after both size fields are written, or the file would be
    // refused for its checksum rather than its size.
    put(29, crc32(png.data() + 12, 17));
    return png;
}

Surface noise(int w, int h)
{
    // Random colours hardly compress: 200 x 200 pixels of three bytes are 120000 raw bytes, which
    // keeps the large sample over 64 KiB once encoded.
    std::mt19937 rng(7);
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFF));
    return s;
}

} // namespace

TEST(PngTest, EachFormatDecodesToPremultipliedArgb)
{
    const std::vector<std::array<std::uint8_t, 4>> straight = {
        {255, 0, 0, 255}, {10, 200, 30, 128}, {1, 2, 3, 0}, {90, 60, 250, 255}, {200, 100, 50, 64}, {0, 0, 255, 255}};
    const Surface rgba = fromStraight(3, 2, straight);
    Surface opaque(3, 2);
    for (int i = 0; i < 6; ++i)
        opaque.setPixel(i % 3, i / 3, premul(straight[i][0], straight[i][1], straight[i][2], 255));
    Surface grey(4, 1);
    // Multiplying by 0x010101 copies one level into all three channels, giving greys 0, 80, 160
    // and 240; for x = 3 the pixel is 0xFFF0F0F0.
    for (int x = 0; x < 4; ++x)
        grey.setPixel(x, 0, 0xFF000000u | 0x010101u * static_cast<std::uint32_t>(x * 80));

    struct Case {
        const char* name;
        const Surface& source;
        PngFormat format;
        Picture::Opacity opacity;
    };
    const Case cases[] = {
        {"rgb", opaque, PngFormat::Rgb, Picture::Opacity::Opaque},
        {"rgba", rgba, PngFormat::Rgba, Picture::Opacity::Mixed},
        {"palette with tRNS", rgba, PngFormat::Palette, Picture::Opacity::Mixed},
        {"palette opaque", opaque, PngFormat::Palette, Picture::Opacity::Opaque},
        {"grey", grey, PngFormat::Grey, Picture::Opacity::Opaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> png = encodePng(c.source, c.format);
        ASSERT_FALSE(png.empty());
        const auto picture = decodePng(png);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), c.source.width());
        EXPECT_EQ(picture->height(), c.source.height());
        EXPECT_EQ(picture->opacity(), c.opacity);
        EXPECT_TRUE(pixelsAre(picture->pixels(), [&](int x, int y) { return c.source.pixel(x, y); }));
    }
}

TEST(PngTest, OpaqueDecodeCompositesOnceOverBlack)
{
    const Surface rgba = fromStraight(3, 1, {{200, 100, 50, 128}, {9, 9, 9, 0}, {1, 2, 3, 255}});
    for (const PngFormat format : {PngFormat::Rgba, PngFormat::Palette}) {
        const auto picture = decodePng(encodePng(rgba, format), PngAlpha::OverBlack);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->opacity(), Picture::Opacity::Opaque);
        // Over black a premultiplied colour stays as it is and only alpha becomes 255. Here (200,
        // 100, 50) at alpha 128 gives 100, 50, 25, so the pixel is 0xFF643219.
        EXPECT_EQ(picture->pixels().pixel(0, 0), 0xFF000000u | premul(200, 100, 50, 128));
        EXPECT_EQ(picture->pixels().pixel(1, 0), 0xFF000000u);
        EXPECT_EQ(picture->pixels().pixel(2, 0), 0xFF010203u);
    }
}

TEST(PngTest, BoundedDecodeRefusesHostileInputCleanly)
{
    const std::vector<std::uint8_t> small = encodePng(noise(16, 16), PngFormat::Rgb);
    ASSERT_TRUE(decodePng(small, PngAlpha::Keep, PngLimits::outside()));

    std::vector<std::vector<std::uint8_t>> refused;
    // The cuts leave the signature alone, stop between width and height, stop just after the
    // header chunk, stop halfway, and drop the 12-byte end chunk with one byte before it.
    for (const std::size_t cut : {std::size_t{8}, std::size_t{20}, std::size_t{40}, small.size() / 2, small.size() - 13})
        refused.emplace_back(small.begin(), small.begin() + static_cast<std::ptrdiff_t>(cut));
    std::vector<std::uint8_t> flipped = small;
    flipped[small.size() / 2] ^= 0x5A; // damaged image data
    refused.push_back(flipped);
    std::mt19937 rng(3);
    std::vector<std::uint8_t> garbage(300);
    for (auto& b : garbage)
        b = static_cast<std::uint8_t>(rng());
    refused.push_back(garbage);
    // Keeps the real 8-byte signature, so this input gets past the signature check and the chunk
    // reading has to refuse it.
    std::vector<std::uint8_t> signedGarbage(small.begin(), small.begin() + 8);
    signedGarbage.insert(signedGarbage.end(), garbage.begin(), garbage.end());
    refused.push_back(signedGarbage);
    refused.push_back({});
    // Dimensions: beyond 256 either way, and a header claiming 100000 x 100000.
    refused.push_back(encodePng(Surface(257, 1), PngFormat::Grey));
    refused.push_back(encodePng(Surface(1, 300), PngFormat::Grey));
    refused.push_back(withHeaderSize(small, 100000, 100000));
    // Over 64 KiB of bytes, within the dimensions.
    const std::vector<std::uint8_t> big = encodePng(noise(200, 200), PngFormat::Rgb);
    ASSERT_GT(big.size(), 64u * 1024);
    refused.push_back(big);

    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_FALSE(decodePng(refused[i], PngAlpha::Keep, PngLimits::outside())) << "input " << i;

    // The bounds are where they say: 256 x 256 passes; our own artwork may be larger.
    EXPECT_TRUE(decodePng(encodePng(Surface(256, 256), PngFormat::Grey), PngAlpha::Keep, PngLimits::outside()));
    EXPECT_TRUE(decodePng(big));
    // The default limits are wider, as the line above shows, but they still refuse this claimed
    // size.
    EXPECT_FALSE(decodePng(withHeaderSize(small, 100000, 100000)));
}

TEST(PngTest, FilesRoundTripAndScreenshotsDropAlpha)
{
    const auto dir = std::filesystem::path(testing::TempDir()) / "gfx-png-test";
    std::filesystem::create_directories(dir);
    const auto path = dir / "shot.png";
    Surface shot(3, 2);
    shot.fill(0x00336699); // alpha 0, as a never-composited surface holds it
    shot.setPixel(2, 1, 0xFFFF0000);
    ASSERT_TRUE(writePngFile(path, shot));
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.tmp"));
    const auto back = decodePngFile(path);
    ASSERT_TRUE(back);
    EXPECT_TRUE(pixelsAre(back->pixels(), [&](int x, int y) { return shot.pixel(x, y) | 0xFF000000u; }));

    EXPECT_FALSE(decodePngFile(dir / "missing.png"));
    // Writing does not create a missing parent folder; it reports failure.
    EXPECT_FALSE(writePngFile(dir / "no-such-dir" / "x.png", shot));
    EXPECT_TRUE(encodePng(Surface()).empty());
    std::filesystem::remove_all(dir);
}
