#include "skins/Skin.h"
#include "tests/skins/ListedPictures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

using skintest::Drawn;
using skintest::listed;
using skintest::Pixels;

namespace {

struct Decoded {
    bool ok = false;
    int width = 0;
    int height = 0;
    Pixels pixels = Pixels::none;
    std::vector<std::uint8_t> rgba; // 4 bytes per pixel, whole picture
};

Decoded decode(std::span<const std::uint8_t> bytes)
{
    Decoded d;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return d;
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    if (image.format & PNG_FORMAT_FLAG_COLORMAP)
        d.pixels = (image.format & PNG_FORMAT_FLAG_ALPHA) ? Pixels::none : Pixels::palette;
    else if ((image.format & PNG_FORMAT_FLAG_COLOR) == 0)
        d.pixels = Pixels::none; // grey is not a format the skin uses
    else
        d.pixels = (image.format & PNG_FORMAT_FLAG_ALPHA) ? Pixels::rgba : Pixels::rgb;
    image.format = PNG_FORMAT_RGBA;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    d.ok = png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return d;
}

std::span<const std::uint8_t> bytesOf(std::int32_t id)
{
    return Skin::getInstance()->find(Skin::resourceType, id);
}

} // namespace

TEST(SkinPictures, EveryPictureDecodesAtItsListedSizeAndFormat)
{
    ASSERT_NE(Skin::getInstance(), nullptr);
    for (const auto& row : listed) {
        if (row.resourceId == 0)
            continue;
        SCOPED_TRACE(row.name);
        const Decoded d = decode(bytesOf(row.resourceId));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, row.width);
        EXPECT_EQ(d.height, row.height);
        EXPECT_EQ(d.pixels, row.pixels);

        // Opaque drawing composites transparency over black, so a picture
        // drawn opaque must not have any; an alpha picture exists to blend.
        int translucent = 0;
        for (std::size_t i = 3; i < d.rgba.size(); i += 4)
            translucent += d.rgba[i] != 255;
        if (row.drawn == Drawn::alpha)
            EXPECT_GT(translucent, 0);
        else
            EXPECT_EQ(translucent, 0);
    }
}

TEST(SkinPictures, ListIconsAreCutOutOfTheKeyWithoutFringes)
{
    ASSERT_NE(Skin::getInstance(), nullptr);
    const ImageMap* map = Skin::getMap();
    for (ImageType t : { ImageType::iconFolder, ImageType::iconClip, ImageType::iconGeneric, ImageType::iconBack }) {
        const ImageMap& record = map[static_cast<int>(t)];
        SCOPED_TRACE(record.name);
        const Decoded d = decode(bytesOf(record.resourceId));
        ASSERT_TRUE(d.ok);
        auto isKey = [&](int x, int y) {
            const std::uint8_t* p = &d.rgba[(static_cast<std::size_t>(y) * d.width + x) * 4];
            return p[0] == 255 && p[1] == 0 && p[2] == 252;
        };
        // The corners are background, and something is drawn.
        EXPECT_TRUE(isKey(0, 0));
        EXPECT_TRUE(isKey(d.width - 1, 0));
        EXPECT_TRUE(isKey(0, d.height - 1));
        EXPECT_TRUE(isKey(d.width - 1, d.height - 1));
        int drawn = 0, fringe = 0;
        for (int y = 0; y < d.height; ++y) {
            for (int x = 0; x < d.width; ++x) {
                if (isKey(x, y))
                    continue;
                ++drawn;
                // a pixel blended towards the key would show as a magenta halo
                const std::uint8_t* p = &d.rgba[(static_cast<std::size_t>(y) * d.width + x) * 4];
                fringe += p[0] > 160 && p[2] > 160 && p[1] < 100;
            }
        }
        EXPECT_GT(drawn, d.width * d.height / 3);
        EXPECT_EQ(fringe, 0);
    }
}

TEST(SkinPictures, PurchaseButtonsAreWholeFacesWithinWhereTheyAreDrawn)
{
    ASSERT_NE(Skin::getInstance(), nullptr);
    const ImageMap* map = Skin::getMap();
    const struct {
        ImageType type;
        bool left;     // Preview: the outer rounded end is on the left
        int face;      // columns the face may take: the landscape Subscribe
                       // buttons stand at 168 of 320, so their last column is off screen
        bool openLeft; // its first column is the interactive guide cell's slice
    } buttons[] = {
        { ImageType::interactiveLeft, true, 113, false },      { ImageType::interactiveLeftFocus, true, 113, false },
        { ImageType::interactiveRight, false, 113, true },     { ImageType::interactiveRightFocus, false, 113, false },
        { ImageType::interactiveLeftLand, true, 153, false },  { ImageType::interactiveLeftFocusLand, true, 153, false },
        { ImageType::interactiveRightLand, false, 152, false }, { ImageType::interactiveRightFocusLand, false, 152, false },
    };
    for (const auto& b : buttons) {
        const ImageMap& record = map[static_cast<int>(b.type)];
        SCOPED_TRACE(record.name);
        const Decoded d = decode(bytesOf(record.resourceId));
        ASSERT_TRUE(d.ok);
        auto at = [&](int x, int y) { return &d.rgba[(static_cast<std::size_t>(y) * d.width + x) * 4]; };
        auto lit = [&](int x, int y) { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2] > 24; };
        const int last = b.face - 1, foot = d.height - 1, middle = d.height / 2;

        // The outer end is rounded: nothing of the face, nor of its top
        // light, in the corner pixels.
        const int outer = b.left ? 0 : last, inward = b.left ? 1 : -1;
        for (const auto& [x, y] : { std::pair{ outer, 0 }, std::pair{ outer, 1 }, std::pair{ outer + inward, 0 },
                                    std::pair{ outer, foot }, std::pair{ outer, foot - 1 } })
            EXPECT_FALSE(lit(x, y)) << x << "," << y;
        // The inner end is closed by the outline, which differs from the
        // face just inside it (an open end is the face cut off).
        if (!b.openLeft) {
            const int inner = b.left ? last : 0;
            const std::uint8_t* edge = at(inner, middle);
            const std::uint8_t* face = at(inner - 3 * inward, middle);
            EXPECT_GT(std::abs(edge[0] - face[0]) + std::abs(edge[1] - face[1]) + std::abs(edge[2] - face[2]), 40);
        }
        for (int x = b.face; x < d.width; ++x)
            for (int y = 0; y < d.height; ++y)
                EXPECT_FALSE(lit(x, y)) << x << "," << y;
    }
}

TEST(SkinPictures, PremiumGuideCellsAreShadedBlueAndOrdinaryOnesNeutral)
{
    // The help tells subscribers to buy "channels shaded in blue"; the
    // dividers keep the colours they are named after.
    enum class Shade { neutral, blue, purple, other };
    auto shadeOf = [](const Decoded& d) {
        long sum[3] = { 0, 0, 0 };
        for (std::size_t i = 0; i < d.rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                sum[c] += d.rgba[i + c];
        const long pixels = static_cast<long>(d.rgba.size() / 4);
        const double r = sum[0] / pixels, g = sum[1] / pixels, b = sum[2] / pixels;
        const double hi = std::max({ r, g, b }), lo = std::min({ r, g, b });
        if (hi <= 0 || (hi - lo) / hi < 0.25)
            return Shade::neutral;
        if (hi != b)
            return Shade::other;
        const double hue = 240 + 60 * (r - g) / (hi - lo); // degrees, blue at 240
        if (hue >= 200 && hue <= 250)
            return Shade::blue;
        if (hue >= 255 && hue <= 300)
            return Shade::purple;
        return Shade::other;
    };
    const struct {
        ImageType type;
        Shade shade;
    } cases[] = {
        { ImageType::guideSlice, Shade::neutral },
        { ImageType::guideSliceHl, Shade::neutral },
        { ImageType::guideSlicePremium, Shade::blue },
        { ImageType::guideSlicePremiumHl, Shade::blue },
        { ImageType::dividerDarkBlue, Shade::blue },
        { ImageType::dividerLightBlue, Shade::blue },
        { ImageType::dividerDarkGrey, Shade::neutral },
        { ImageType::dividerLightGrey, Shade::neutral },
        { ImageType::dividerDarkPurple, Shade::purple },
        { ImageType::dividerLightPurple, Shade::purple },
    };
    ASSERT_NE(Skin::getInstance(), nullptr);
    const ImageMap* map = Skin::getMap();
    for (const auto& c : cases) {
        const ImageMap& record = map[static_cast<int>(c.type)];
        SCOPED_TRACE(record.name);
        const Decoded d = decode(bytesOf(record.resourceId));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(static_cast<int>(shadeOf(d)), static_cast<int>(c.shade));
    }
}
