/*
 * Checks what a font file maps to and how glyph sources of different sizes share one mapping
 * through the library object they are created with. The fixture gives a test its own temporary
 * folder and deletes it afterwards. One test writes small files there and maps them; the other
 * counts the owners of an installed font's mapping, and skips itself where that font is absent.
 */
#include "platform/gfx/FontFile.h"
#include "platform/gfx/FreeTypeGlyphSource.h"
#include "platform/gfx/FreeTypeLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace plat;

namespace {

class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests of this fixture do not meet in one folder,
        // even when they run at the same time.
        dir = std::filesystem::temp_directory_path()
            / ("dravik-fontfile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path write(const std::string& name, const std::string& bytes)
    {
        const auto path = dir / name;
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file before the caller maps it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir;
};

} // namespace

TEST_F(FontFileTest, RefusesWhatIsNotAReadableFileAndMapsTheRestAsItIs)
{
    EXPECT_FALSE(FontFile::map(dir / "missing.ttf"));
    EXPECT_FALSE(FontFile::map(write("empty.ttf", "")));
    EXPECT_FALSE(FontFile::map(dir)); // a folder

    // The explicit length keeps the zero byte and the 'c' after it; a plain literal would end at
    // "ab".
    const auto mapped = FontFile::map(write("bytes.ttf", std::string("ab\0c", 4)));
    ASSERT_TRUE(mapped);
    ASSERT_EQ(mapped->size(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped->data()), 4), std::string("ab\0c", 4));

    // Mapped, but not a face: no source.
    auto library = std::make_shared<FreeTypeLibrary>();
    EXPECT_FALSE(FreeTypeGlyphSource::create(library, dir / "bytes.ttf", 12));
    EXPECT_FALSE(FreeTypeGlyphSource::create(library, dir / "empty.ttf", 12));
}

TEST_F(FontFileTest, EverySizeOfAFileReadsOneMappingWhileAnyHoldsIt)
{
    const std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font))
        GTEST_SKIP() << "DejaVu fonts are not installed";
    auto library = std::make_shared<FreeTypeLibrary>();
    auto small = FreeTypeGlyphSource::create(library, font, 8);
    auto large = FreeTypeGlyphSource::create(library, font, 31);
    ASSERT_TRUE(small && large);
    const auto held = library->file(font);
    ASSERT_TRUE(held);
    EXPECT_EQ(held.use_count(), 3); // the two sources and this one
    EXPECT_GT(small->glyph(U'W').advance, 0);
    EXPECT_GT(large->glyph(U'W').advance, small->glyph(U'W').advance);

    const FontFile* first = held.get();
    // The count falls from 3 to 1, so whatever the library remembers about the file does not own
    // it.
    small.reset();
    large.reset();
    EXPECT_EQ(held.use_count(), 1);
    auto again = FreeTypeGlyphSource::create(library, font, 12);
    ASSERT_TRUE(again);
    EXPECT_EQ(library->file(font).get(), first); // still held here, so not mapped again
}
