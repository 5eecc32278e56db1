/*
 * Checks the font manager and the fonts it makes. The manager is global and has to be initialised
 * with a non-zero window before it gives out fonts; until then requests return null. It keeps one
 * shared default font, while getFont makes a new one on each successful call, which the caller
 * must delete.
 */
#include "Framework/ui/Font.h"
#include "Framework/ui/FontManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Cleans up before and after each test because the manager's state is global and would otherwise
// carry over.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override { FontManager::cleanup(); }
    void TearDown() override { FontManager::cleanup(); }
};

TEST_F(FontTest, NothingWithoutTheManager)
{
    EXPECT_EQ(FontManager::getFont("Verdana", 16, 0), nullptr);
    EXPECT_EQ(FontManager::getDefaultFont(), nullptr);
    // Zero is not accepted as a window, so the manager stays uninitialised.
    EXPECT_FALSE(FontManager::init(0));
}

TEST_F(FontTest, DefaultFontIsSharedAndMadeFontsAreNew)
{
    ASSERT_TRUE(FontManager::init(7));
    Font* shared = FontManager::getDefaultFont();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(FontManager::getDefaultFont(), shared);
    EXPECT_EQ(shared->getLogFont().face, "Verdana");
    EXPECT_EQ(shared->getHeight(), 16);
    EXPECT_FALSE(shared->getLogFont().bold());

    // Equal arguments still give separate objects, each owned by the caller, unlike the shared
    // default font.
    std::unique_ptr<Font> a(FontManager::getFont("Verdana", 12, 1));
    std::unique_ptr<Font> b(FontManager::getFont("Verdana", 12, 1));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(a->getLogFont().bold());
    EXPECT_EQ(FontManager::getFont("Comic", 12, 0), nullptr);

    // A second init keeps the manager and its default font.
    EXPECT_TRUE(FontManager::init(9));
    EXPECT_EQ(FontManager::getDefaultFont(), shared);
}

TEST_F(FontTest, HeightsEqualSizesAndWidthsAdd)
{
    ASSERT_TRUE(FontManager::init(7));
    // The height must equal the requested size exactly for each mix of styles, since layout sums
    // elsewhere rely on it: a 16 px line in a 25 px box starts 4 px down.
    for (int size : {9, 12, 13, 16, 24}) {
        for (int flags : {0, Font::kBold, Font::kItalic, Font::kBold | Font::kItalic | Font::kUnderline}) {
            SCOPED_TRACE(std::to_string(size) + "/" + std::to_string(flags));
            std::unique_ptr<Font> f(FontManager::getFont("Verdana", size, flags));
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->getHeight(), size);
            EXPECT_EQ(f->getFont().height(), size);
            EXPECT_EQ(f->getLogFont().weight, (flags & Font::kBold) ? 700 : 400);
            EXPECT_EQ(f->getLogFont().italic, (flags & Font::kItalic) != 0);
            EXPECT_EQ(f->getLogFont().underline, (flags & Font::kUnderline) != 0);
            const plat::TextFont& t = f->getFont();
            // Widths have to add up, so a text can be measured in pieces. "WAV" with spaces and
            // "1:30" with "pm" would show any adjustment between neighbouring glyphs.
            for (auto [a, b] : {std::pair{"Guide ", "Listings"}, {"WAV", "  "}, {"1:30", "pm"}})
                EXPECT_EQ(t.width(std::string(a) + b), t.width(a) + t.width(b)) << a << b;
        }
    }
}

TEST_F(FontTest, CreateOnlyOnceWithAWindowAndACutFace)
{
    Font f;
    // The refused call does not use up the font, so the next create on the same object succeeds.
    EXPECT_FALSE(f.create("Verdana", 16, 0, 0));
    ASSERT_TRUE(f.create("Verdana", 16, 0, 3));
    // A font is made once: the second call changes nothing, and the height stays 16 instead of 30.
    EXPECT_FALSE(f.create("Verdana", 30, 1, 3));
    EXPECT_EQ(f.getHeight(), 16);

    Font longFace;
    // Creation fails for this name, yet the stored face is still cut from 40 characters to the
    // limit.
    EXPECT_FALSE(longFace.create(std::string(40, 'V'), 16, 0, 3));
    EXPECT_EQ(longFace.getLogFont().face.size(), Font::kMaxFaceLength);
}

} // namespace
