/*
 * Checks how skin pictures and downloaded icons become images and how these are drawn, by
 * comparing pixels or by reading the draw record. The first test feeds the image manager a small
 * skin made here, while the manager fixture uses the built-in one. The manager is static state: it
 * has to be initialised and given a draw context before it hands out images, and the tests that
 * initialise it also clean it up. Images are created on a test screen and drawn onto small
 * surfaces whose background colour shows what was left uncovered.
 */
#include "UiFixture.h"

#include "Framework/ui/Bitmap.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/ImageManager.h"
#include "platform/gfx/PngDecoder.h"
#include "platform/gfx/PngEncoder.h"
#include "skins/Skin.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Opaque, with a different value in each colour channel, so that swapped channels would show up in
// the comparison.
constexpr std::uint32_t kBackground = 0xFF336699;
// Pixels are 0xAARRGGBB while the skin's colours are 0xBBGGRR, so red FF and blue FC change places
// between the two.
constexpr std::uint32_t kKeyPixel = 0xFFFF00FC; // colour 0xFC00FF

// Straight source-over, as the alpha draw promises (within 1).
std::uint32_t over(std::uint32_t premultiplied, std::uint32_t dst)
{
    // Example: 0x80800000 over 0xFF336699 has a = 128, so the destination is weighted by 127 /
    // 255. Red is 128 + 25 = 153, green 0 + 51 and blue 0 + 76, which gives 0xFF99334C.
    const std::uint32_t a = premultiplied >> 24;
    std::uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = (premultiplied >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        // The source channel is added as it is, since it is already multiplied by its alpha.
        // Adding 127 before the division rounds to the nearest value, and the minimum keeps a sum
        // above 255 from spilling into the next channel.
        out |= std::min<std::uint32_t>(255, s + (d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

bool near(std::uint32_t a, std::uint32_t b)
{
    // Compares alpha as well as the three colours. The casts to int matter: an unsigned difference
    // below zero would wrap to a huge number.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
            return false;
    return true;
}

// Fills the surface row by row: with w = 3, value 4 lands at column 1, row 1. The caller must
// supply at least w * h values, as the index is not checked.
plat::Surface pixels(int w, int h, std::vector<std::uint32_t> values)
{
    plat::Surface s(w, h);
    for (int i = 0; i < w * h; ++i)
        s.setPixel(i % w, i / w, values[static_cast<std::size_t>(i)]);
    return s;
}

// A skin of its own: a few records over pictures made here, every other record empty.
struct TestSkin {
    // These numbers serve both as image types and as indexes into the table and the byte buffers.
    enum : int { kOpaque = 1, kKeyed = 2, kAlpha = 3, kRgbaOpaque = 4 };

    void add(int type, const std::vector<std::uint32_t>& premultiplied, plat::PngFormat format, bool alpha, bool keyed)
    {
        // The encoded picture, the record and the resource must agree: the record finds its bytes
        // through the resource id, 500 + type, so type 2 is stored under 502.
        bytes[static_cast<std::size_t>(type)] = plat::encodePng(pixels(3, 2, premultiplied), format);
        ImageMap& r = table[static_cast<std::size_t>(type)];
        r.type = static_cast<ImageType>(type);
        r.resourceId = 500 + type;
        r.alpha = alpha;
        r.colorKeyed = keyed;
        r.colorKey = keyed ? ImageMap::listIconKey : 0;
        resources.push_back({"PNG", r.resourceId, 1033, bytes[static_cast<std::size_t>(type)]});
    }
    std::array<ImageMap, ImageManager::kSkinCount> table{};
    // Eight slots cover types 0 to 7; a larger type in add() would index past the end.
    std::array<std::vector<std::uint8_t>, 8> bytes;
    std::vector<ModuleResource> resources;
};

TEST(ImageTest, DrawModesAndClipPerPixelThroughTheManager)
{
    // Each case pairs the record's flags with a rule that computes the wanted pixel from the
    // source and the background. The last keyed pixel, 0xFFFF00FD, is one step of blue away from
    // the key and must still be drawn. In the RGBA case, premultiplied colour over black is the
    // colour itself, so setting alpha to 255 is enough: 0x80800000 becomes 0xFF800000.
    struct Case {
        const char* title;
        int type;
        plat::PngFormat format;
        bool alpha;
        bool keyed;
        std::vector<std::uint32_t> source; // premultiplied 3 x 2
        std::function<std::uint32_t(std::uint32_t src, std::uint32_t dst)> expect;
    } cases[] = {
        {"opaque copy", TestSkin::kOpaque, plat::PngFormat::Rgb, false, false,
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF, 0xFF123456},
         [](std::uint32_t s, std::uint32_t) { return s; }},
        {"keyed copy leaves the key out", TestSkin::kKeyed, plat::PngFormat::Rgb, false, true,
         {0xFFFF0000, kKeyPixel, 0xFF0000FF, kKeyPixel, 0xFFFFFFFF, 0xFFFF00FD},
         [](std::uint32_t s, std::uint32_t d) { return s == kKeyPixel ? d : s; }},
        {"alpha 0, 128 and 255", TestSkin::kAlpha, plat::PngFormat::Rgba, true, false,
         {0x00000000, 0x80800000, 0xFF00FF00, 0x80008000, 0x00000000, 0xFFFFFFFF},
         [](std::uint32_t s, std::uint32_t d) { return over(s, d); }},
        {"RGBA flagged opaque lands over black", TestSkin::kRgbaOpaque, plat::PngFormat::Rgba, false, false,
         {0x00000000, 0x80800000, 0xFF00FF00, 0x80008000, 0x00000000, 0xFFFFFFFF},
         [](std::uint32_t s, std::uint32_t) { return s | 0xFF000000; }},
    };
    TestSkin skin;
    for (const auto& c : cases)
        skin.add(c.type, c.source, c.format, c.alpha, c.keyed);
    // Built after all pictures have been added, so that it covers the full list of resources.
    const ResourceModule module(skin.resources);
    // Drops whatever an earlier test left in the static manager, so that init() starts from this
    // skin.
    ImageManager::cleanup();
    ASSERT_TRUE(ImageManager::init(skin.table.data(), &module));
    plat::Surface window(1, 1);
    plat::DrawContext windowDC(window);
    // The manager refuses to create images until it has a context. This one only serves creation;
    // the drawing below goes to a context of its own.
    ImageManager::setDC(&windowDC);

    // Each case whole, then with a clip keeping only the image's middle column.
    for (const auto& c : cases) {
        for (bool clipped : {false, true}) {
            SCOPED_TRACE(std::string(c.title) + (clipped ? ", clipped" : ""));
            // A new screen for each pass lets the same image name be used again without meeting
            // the previous image.
            TestScreen screen;
            screen.selectLayout(OrientationType::Portrait);
            plat::Surface surface(8, 4);
            surface.fill(kBackground);
            plat::DrawContext dc(surface);
            Image* img = Control::createImage(static_cast<ImageType>(c.type), "img", &screen, nullptr);
            ASSERT_NE(img, nullptr);
            EXPECT_EQ(img->getWidth(), 3);
            img->setPosition(2, 1, false);
            // The clip is given relative to the image: column 1, row 0, one wide and two high.
            if (clipped)
                img->setClip(1, 0, 1, 2);
            EXPECT_EQ(img->renderControl(&dc, 0), 0);
            // Right and bottom edges lie outside the rectangle. The image at (2, 1) covers x 2 to
            // 4 and y 1 to 2; its column 1 is surface column 2 + 1 = 3.
            const plat::Rect shown = clipped ? plat::Rect{3, 1, 4, 3} : plat::Rect{2, 1, 5, 3};
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Surface pixel (3, 2) maps to source index (2 - 1) * 3 + (3 - 2) = 4. The
                    // index is worked out only inside the shown area, since outside it could be
                    // negative.
                    const std::uint32_t want = shown.contains(x, y)
                        ? c.expect(c.source[static_cast<std::size_t>((y - 1) * 3 + (x - 2))], kBackground)
                        : kBackground;
                    EXPECT_TRUE(near(surface.pixel(x, y), want))
                        << "(" << x << "," << y << ") 0x" << std::hex << surface.pixel(x, y) << " want 0x" << want;
                }
            }
            EXPECT_FALSE(dc.hasClip()); // the image's clip is undone
        }
    }
    // Cleaned up while the skin, the module and the window context still exist, as they are locals
    // that end with the test.
    ImageManager::cleanup();
}

TEST(ImageTest, ImageWithoutBitmapFailsItsOwnDraw)
{
    TestScreen screen;
    screen.selectLayout(OrientationType::Portrait);
    plat::Surface surface(2, 2);
    plat::DrawContext dc(surface);
    auto* img = new Image();
    img->setName("empty");
    ASSERT_TRUE(screen.addControl(img));
    // The image's own render() reports the missing bitmap as -1, while renderControl() returns 0
    // for the same image.
    EXPECT_EQ(img->render(&dc, 0), -1);
    EXPECT_EQ(img->renderControl(&dc, 0), 0);
}

// Starts each test with the built-in skin loaded, a context set and a portrait screen, and leaves
// the manager empty afterwards.
class ImageManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ImageManager::cleanup();
        ASSERT_TRUE(ImageManager::init());
        ImageManager::setDC(&windowDC);
        screen.selectLayout(OrientationType::Portrait);
    }
    void TearDown() override { ImageManager::cleanup(); }

    // The skin resource of `type` decoded as given.
    static plat::Picture skinPicture(ImageType type, plat::PngAlpha alpha)
    {
        // The type is used as a table index without a check, so it must be a valid skin type.
        const ImageMap& record = Skin::getMap()[static_cast<int>(type)];
        auto picture = plat::decodePng(Skin::getInstance()->find(Skin::resourceType, record.resourceId), alpha);
        EXPECT_TRUE(picture);
        // A failed decode has already been reported, so an empty picture is returned to let the
        // test go on without reading a missing value.
        return picture ? std::move(*picture) : plat::Picture();
    }
    static std::vector<std::uint8_t> iconPng(std::uint32_t colour, int w = 4, int h = 3)
    {
        plat::Surface s(w, h);
        s.fill(colour);
        return plat::encodePng(s, plat::PngFormat::Rgba);
    }
    // What drawing `image` at (0, 0) onto `background` gives.
    static plat::Surface drawn(Image* image, std::uint32_t background)
    {
        // The surface is exactly as large as the image, so each pixel of the result belongs to the
        // image's area.
        plat::Surface out(image->getWidth(), image->getHeight());
        out.fill(background);
        plat::DrawContext dc(out);
        // This moves the image itself, and it stays at (0, 0) after the call.
        image->setPosition(0, 0, false);
        EXPECT_EQ(image->render(&dc, 0), 0);
        return out;
    }

    plat::Surface windowSurface{4, 4};
    plat::DrawContext windowDC{windowSurface};
    TestScreen screen;
};

TEST_F(ImageManagerTest, NoPictureBeforeTheContextOrOutsideTheTable)
{
    // Takes back the context that SetUp gave, to reach the state between init() and setDC().
    ImageManager::setDC(nullptr);
    EXPECT_EQ(Control::createImage(ImageType::frameTop, "early", &screen, nullptr), nullptr);
    EXPECT_EQ(ImageManager::getGuideCell(10, CellType::Normal), nullptr);
    ImageManager::setDC(&windowDC);
    // The casts let numbers through that are no valid type, so createImage() has to turn them away
    // itself.
    for (int t : {-1, 0, 103, 1000}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(Control::createImage(static_cast<ImageType>(t), "t", &screen, nullptr), nullptr);
    }
    EXPECT_EQ(Control::createImage(ImageType::frameTop, "noContainer", nullptr, nullptr), nullptr);
    // The earlier refusals leave nothing behind that blocks this picture: it can be made now that
    // a context and a container are there.
    EXPECT_NE(Control::createImage(ImageType::frameTop, "late", &screen, nullptr), nullptr);

    ImageManager::cleanup();
    EXPECT_EQ(Control::createImage(ImageType::frameTop, "gone", &screen, nullptr), nullptr);
    EXPECT_EQ(ImageManager::getIcon(1), nullptr);
    // The temporary vector lives until the full expression ends, so its data stays valid during
    // the call.
    EXPECT_EQ(ImageManager::addIcon(1, iconPng(0xFFFFFFFF).data(), 10), nullptr);
}

TEST_F(ImageManagerTest, ImagesShareOneBitmapAndOutliveEachOther)
{
    Image* a = Control::createImage(ImageType::iconFolder, "a", &screen, nullptr);
    Image* b = Control::createImage(ImageType::iconFolder, "b", &screen, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Two separate images point at one bitmap, so freeing one image must not take the bitmap away
    // from the other.
    EXPECT_EQ(a->getBitmap(), b->getBitmap());
    EXPECT_TRUE(a->isSharedBitmap());
    EXPECT_EQ(a->getWidth(), 25);
    EXPECT_EQ(a->getHeight(), 20);
    EXPECT_EQ(a->getRelativeX(), 0);
    const plat::Surface before = drawn(b, 0xFFFFFFFF);
    // The drawing made before this call is the reference: b must look the same once a is gone.
    EXPECT_TRUE(screen.freeControl("a"));
    const plat::Surface after = drawn(b, 0xFFFFFFFF);
    // Compares all 25 * 20 = 500 pixels at once, reading the surface as one run of rows.
    EXPECT_EQ(std::vector<std::uint32_t>(after.data(), after.data() + 25 * 20),
              std::vector<std::uint32_t>(before.data(), before.data() + 25 * 20));
}

TEST_F(ImageManagerTest, SkinRecordsChooseTheDrawMode)
{
    plat::DrawRecord record;
    // From here on, drawing to windowDC is noted in the record, which tells how a picture was
    // drawn rather than what it looks like.
    windowDC.setRecord(&record);
    struct Case {
        ImageType type;
        plat::DrawRecord::ImageMode mode;
    } cases[] = {
        {ImageType::frameTop, plat::DrawRecord::ImageMode::Copy},
        {ImageType::frameBottom, plat::DrawRecord::ImageMode::Copy}, // RGBA, flagged opaque
        {ImageType::iconFolder, plat::DrawRecord::ImageMode::KeyedCopy},
        {ImageType::frameTopAlpha, plat::DrawRecord::ImageMode::Blend},
    };
    for (const auto& c : cases) {
        const int t = static_cast<int>(c.type);
        SCOPED_TRACE(t);
        Image* img = Control::createImage(c.type, "img" + std::to_string(t), &screen, nullptr);
        ASSERT_NE(img, nullptr);
        img->renderControl(&windowDC, 0);
        // Skin images are recorded under their type number, so the lookup needs no image name.
        const auto* drawn = record.findImage(t);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->mode, c.mode);
    }
}

TEST_F(ImageManagerTest, KeyedSkinIconsHideTheKey)
{
    Image* folder = Control::createImage(ImageType::iconFolder, "folder", &screen, nullptr);
    ASSERT_NE(folder, nullptr);
    // Bright green is far from the key colour, so a key pixel that was drawn cannot be mistaken
    // for background.
    const plat::Surface icon = drawn(folder, 0xFF00FF00);
    int keyed = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            // Alpha is masked off, so that the key's colour is caught whatever its alpha.
            EXPECT_NE(icon.pixel(x, y) & 0xFFFFFF, kKeyPixel & 0xFFFFFF);
            keyed += icon.pixel(x, y) == 0xFF00FF00;
        }
    }
    EXPECT_GT(keyed, 0); // the key was there and left the background showing
}

TEST_F(ImageManagerTest, GuideCellsRepeatTheSlicesFirstColumn)
{
    // Zero and negative widths and a kind other than the five below give no cell.
    EXPECT_EQ(ImageManager::getGuideCell(0, CellType::Normal), nullptr);
    EXPECT_EQ(ImageManager::getGuideCell(-3, CellType::Normal), nullptr);
    EXPECT_EQ(ImageManager::getGuideCell(10, static_cast<CellType>(5)), nullptr);
    for (CellType kind : {CellType::Normal, CellType::Premium, CellType::Highlight, CellType::PremiumHighlight,
                          CellType::Interactive}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Image* cell = ImageManager::getGuideCell(37, kind);
        ASSERT_NE(cell, nullptr);
        // Cells are kept by width and kind: asking again returns the same image, while one pixel
        // more makes another. The first cell is still used after that, so a new width must not
        // discard it.
        EXPECT_EQ(ImageManager::getGuideCell(37, kind), cell);
        EXPECT_NE(ImageManager::getGuideCell(38, kind), cell);
        // Decoded over black and compared exactly, although the cell is drawn onto white: the cell
        // must cover its background completely.
        const plat::Picture source = skinPicture(ImageManager::cellSource(kind), plat::PngAlpha::OverBlack);
        ASSERT_EQ(cell->getWidth(), 37);
        ASSERT_EQ(cell->getHeight(), source.height());
        const plat::Surface out = drawn(cell, 0xFFFFFFFF);
        // Each x is compared with source column 0, so a cell that copied or stretched the whole
        // slice would fail wherever the columns differ.
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(out.pixel(x, y), source.pixels().pixel(0, y)) << x << "," << y;
    }
    // The slice is wider than a single column, so taking the first one is a real choice.
    EXPECT_EQ(skinPicture(ImageType::guideSliceInteractive, plat::PngAlpha::Keep).width(), 113);
}

TEST_F(ImageManagerTest, IconsKeepTheirImageAndOnlyDecodedPicturesReplaceIt)
{
    const auto red = iconPng(0xFFFF0000);
    Image* icon = ImageManager::addIcon(12, red.data(), static_cast<int>(red.size()));
    ASSERT_NE(icon, nullptr);
    // The image is kept under its number and getIcon() returns that same object.
    EXPECT_EQ(ImageManager::getIcon(12), icon);
    EXPECT_EQ(icon->getBitmap()->name, "icon12");
    EXPECT_TRUE(icon->getBitmap()->alpha);
    EXPECT_FALSE(icon->isSharedBitmap());
    EXPECT_EQ(drawn(icon, 0xFF000000).pixel(1, 1), 0xFFFF0000u);

    // A different size from the first icon's 4 x 3, so that a replacement which kept the old
    // dimensions would be noticed.
    const auto blue = iconPng(0xFF0000FF, 6, 5);
    // The new picture goes into the existing image, so pointers handed out earlier stay valid and
    // show the new size and colour.
    EXPECT_EQ(ImageManager::addIcon(12, blue.data(), static_cast<int>(blue.size())), icon);
    EXPECT_EQ(icon->getWidth(), 6);
    EXPECT_EQ(drawn(icon, 0xFF000000).pixel(1, 1), 0xFF0000FFu);

    // Outside bytes that must fail cleanly: the icon keeps its blue picture.
    std::vector<std::uint8_t> truncated(blue.begin(), blue.begin() + static_cast<long>(blue.size() / 2));
    std::vector<std::uint8_t> garbage(200, 0x5A);
    // A well-formed PNG that is refused for its size in pixels, 300 across, and not for broken
    // data.
    plat::Surface huge(300, 2);
    huge.fill(0xFF00FF00);
    std::vector<std::uint8_t> tooWide = plat::encodePng(huge, plat::PngFormat::Rgba);
    std::vector<std::uint8_t> oversized = blue;
    // The icon's own bytes followed by zeros up to 71680 bytes, so it is the length that sets this
    // one apart from the accepted picture.
    oversized.resize(70 * 1024, 0);
    for (const auto* bad : {&truncated, &garbage, &tooWide, &oversized}) {
        // Null means that the picture was not taken, not that the icon is gone: getIcon() still
        // returns the old image.
        EXPECT_EQ(ImageManager::addIcon(12, bad->data(), static_cast<int>(bad->size())), nullptr);
        EXPECT_EQ(ImageManager::getIcon(12), icon);
        EXPECT_EQ(drawn(icon, 0xFF000000).pixel(1, 1), 0xFF0000FFu);
    }
    // A missing buffer and a length of zero are refused like undecodable data.
    EXPECT_EQ(ImageManager::addIcon(12, nullptr, 10), nullptr);
    EXPECT_EQ(ImageManager::addIcon(12, blue.data(), 0), nullptr);
    // For a number without an icon, a failed decode must not leave an empty entry behind.
    EXPECT_EQ(ImageManager::addIcon(13, garbage.data(), static_cast<int>(garbage.size())), nullptr);
    EXPECT_EQ(ImageManager::getIcon(13), nullptr);

    plat::DrawRecord record;
    plat::Surface out(8, 8);
    plat::DrawContext dc(out);
    dc.setRecord(&record);
    icon->render(&dc, 0);
    // Icons are recorded under kIconTagBase plus their number, where skin images use the type
    // number alone.
    EXPECT_NE(record.findImage(Bitmap::kIconTagBase + 12), nullptr);
}

} // namespace
