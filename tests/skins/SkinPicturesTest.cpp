#include "skins/Skin.h"
#include "tests/skins/ListedPictures.h"

#include <gtest/gtest.h>
#include <png.h>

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
