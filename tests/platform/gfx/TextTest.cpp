/*
 * Tests text from font lookup through layout to pixels. Most tests use a fixed font with round
 * measures, so line breaks, rectangles and inked boxes can be worked out by hand; they draw
 * through one context into a small white surface and read back its pixels or the record of drawn
 * texts. Several overfill the kept layouts and glyph masks and check that results stay right. A
 * table covers UTF-8 decoding, and the last tests measure real fonts, skipping where these are not
 * installed. A font provider must be in scope before a font is opened.
 */
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/FixedFontProvider.h"
#include "platform/gfx/FreeTypeFontProvider.h"
#include "platform/gfx/ScopedFontProvider.h"
#include "platform/gfx/TextFlags.h"
#include "platform/gfx/TextLayoutCache.h"
#include "platform/gfx/Utf8.h"

#include <gtest/gtest.h>

#include "tests/platform/gfx/GfxTestUtil.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace plat;
using gfxtest::inkBox;
using gfxtest::pixelsAre;

namespace {

namespace F = TextFlag;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// Fixed font: advance 4, size 8, ascent 6; a glyph inks the 4 x 6 box above the baseline.
class FixedTextTest : public ::testing::Test {
protected:
    // The order of these members matters: `scope` refers to `provider` and `dc` to `surface`, so
    // each is built after, and destroyed before, what it refers to. SetUp opens its font only once
    // the scope is in place.
    FixedFontProvider provider{4};
    ScopedFontProvider scope{provider};
    Surface surface{40, 24};
    DrawContext dc{surface};
    DrawRecord record;

    void SetUp() override
    {
        surface.fill(kWhite);
        dc.setFont(TextFont::open({"Verdana", 8}));
        dc.setBackgroundMode(BackgroundMode::Transparent);
        dc.setRecord(&record);
        ASSERT_TRUE(dc.font());
    }
};

} // namespace

TEST_F(FixedTextTest, HeightsAreSizesAndWidthsAdd)
{
    for (int size : {1, 6, 12, 16, 23}) {
        // The lower-case name opens too, while the test below refuses another face and a size of
        // zero.
        const TextFont f = TextFont::open({"verdana", size, 700, true});
        ASSERT_TRUE(f);
        EXPECT_EQ(f.height(), size);
    }
    EXPECT_FALSE(TextFont::open({"Arial", 12}));
    EXPECT_FALSE(TextFont::open({"Verdana", 0}));
    // Five characters of 4 pixels make 20: the trailing blank counts.
    EXPECT_EQ(dc.textExtent("ab c "), (Size{20, 8}));
    EXPECT_EQ(dc.font().width("a\nb"), 8); // control characters have no width
}

TEST_F(FixedTextTest, LayoutAndCalcRectTable)
{
    struct Case {
        const char* name;
        std::string text;
        int width; // of the rectangle, at (2, 1), 20 high
        unsigned flags;
        std::vector<std::string> lines;
        Rect calc;
    };
    // Calculated rectangles start at (2, 1) and grow by 4 per character and 8 per line: "hello
    // world" is 11 x 4 = 44 wide, so its right edge is 46 and its bottom 9. The result follows the
    // text and not the box, so the 13 letters of "extraordinary" reach 2 + 52 = 54 from a box 20
    // wide. With an ellipsis, 20 pixels hold five characters; three go to the dots and "ab"
    // remains.
    const Case cases[] = {
        {"single line", "hello world", 60, F::SingleLine | F::NoPrefix, {"hello world"}, {2, 1, 46, 9}},
        {"single line keeps line breaks in", "a\nb", 60, F::SingleLine, {"a\nb"}, {2, 1, 10, 9}},
        {"single empty line", "", 60, F::SingleLine, {""}, {2, 1, 2, 9}},
        {"empty multi-line text has no line", "", 60, F::WordBreak, {}, {2, 1, 2, 1}},
        {"line breaks break without word break", "ab\nc", 60, 0, {"ab", "c"}, {2, 1, 10, 17}},
        {"CR, LF and CRLF", "a\r\nb\rc\nd", 60, 0, {"a", "b", "c", "d"}, {2, 1, 6, 33}},
        {"trailing break adds no line", "ab\n", 60, F::WordBreak, {"ab"}, {2, 1, 10, 9}},
        {"two trailing breaks add one", "ab\n\n", 60, F::WordBreak, {"ab", ""}, {2, 1, 10, 17}},
        {"word break at blanks", "hello world", 30, F::WordBreak, {"hello", "world"}, {2, 1, 22, 17}},
        {"blanks at the break vanish", "aa   bb", 12, F::WordBreak, {"aa", "bb"}, {2, 1, 10, 17}},
        {"exact fit stays on the line", "one two", 28, F::WordBreak, {"one two"}, {2, 1, 30, 9}},
        {"a long word stays whole", "extraordinary word", 20, F::WordBreak, {"extraordinary", "word"}, {2, 1, 54, 17}},
        {"wrap and breaks together", "one two\nthree", 20, F::WordBreak, {"one", "two", "three"}, {2, 1, 22, 25}},
        {"no wrap without word break", "one two", 12, 0, {"one two"}, {2, 1, 30, 9}},
        {"end ellipsis", "abcdefgh", 20, F::SingleLine | F::EndEllipsis, {"ab..."}, {2, 1, 22, 9}},
        {"no ellipsis when it fits", "abcde", 20, F::SingleLine | F::EndEllipsis, {"abcde"}, {2, 1, 22, 9}},
        {"ellipsis on an overlong wrapped word", "ab abcdefgh", 20, F::WordBreak | F::EndEllipsis, {"ab", "ab..."},
         {2, 1, 22, 17}},
        {"prefix removed", "&File a&&b", 60, F::SingleLine, {"File a&b"}, {2, 1, 34, 9}},
        {"no prefix keeps '&'", "&File", 60, F::SingleLine | F::NoPrefix, {"&File"}, {2, 1, 22, 9}},
        {"invalid UTF-8 becomes U+FFFD", "a\xFF" "b\xE2\x82", 60, F::SingleLine, {"a\uFFFD" "b\uFFFD"}, {2, 1, 18, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect box = Rect::fromSize(2, 1, c.width, 20);
        // CalcRect writes its result into the rectangle passed, so a copy is handed over and `box`
        // stays usable for the later calls.
        Rect calc = box;
        const int height = dc.drawText(c.text, calc, c.flags | F::CalcRect);
        EXPECT_EQ(calc, c.calc);
        EXPECT_EQ(height, c.calc.height());
        EXPECT_EQ(dc.calcTextRect(c.text, box, c.flags), c.calc);

        record.clear();
        Rect drawn = box;
        EXPECT_EQ(dc.drawText(c.text, drawn, c.flags | F::NoClip), height);
        // Without CalcRect the rectangle must come back unchanged.
        EXPECT_EQ(drawn, box);
        const auto texts = record.texts();
        // Text without width leaves no record, so for the two empty rows of the table the expected
        // lines are not compared; only their rectangles are.
        if (c.calc.width() == 0) {
            EXPECT_TRUE(texts.empty()); // nothing visible was drawn
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].lines, c.lines);
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_EQ(texts[0].rect, box);
    }
}

TEST_F(FixedTextTest, ATextDrawnAgainIsLaidOutForItsBoxAndFlagsWhateverWasKept)
{
    struct Step {
        std::string text;
        int width;
        unsigned flags;
        std::vector<std::string> lines;
    };
    // The same text returns with another width or other flags, so a layout kept under the text
    // alone would give wrong lines. At 24 wide there is room for six characters, three of them
    // dots, hence "abc..." where 20 gave "ab...".
    const Step steps[] = {
        {"hello world", 30, F::WordBreak, {"hello", "world"}},
        {"hello world", 60, F::WordBreak, {"hello world"}},
        {"hello world", 30, F::WordBreak, {"hello", "world"}},
        {"hello world", 30, 0, {"hello world"}},
        {"&File", 60, F::SingleLine, {"File"}},
        {"&File", 60, F::SingleLine | F::NoPrefix, {"&File"}},
        {"abcdefgh", 20, F::SingleLine | F::EndEllipsis, {"ab..."}},
        {"abcdefgh", 24, F::SingleLine | F::EndEllipsis, {"abc..."}},
        {"abcdefgh", 20, F::SingleLine, {"abcdefgh"}},
    };
    auto drawnLines = [&](const std::string& text, int width, unsigned flags) {
        record.clear();
        Rect r = Rect::fromSize(0, 0, width, 20);
        dc.drawText(text, r, flags | F::NoClip);
        return record.texts().empty() ? std::vector<std::string>{} : record.texts()[0].lines;
    };
    // The second round runs after the flood of other texts below, so the steps must come out the
    // same whether their layouts were kept or had to be made again.
    for (int round = 0; round < 2; ++round) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.text + " in " + std::to_string(s.width));
            EXPECT_EQ(drawnLines(s.text, s.width, s.flags), s.lines);
        }
        // More texts than are kept, and one longer than all that is kept.
        for (std::size_t i = 0; i < TextLayoutCache::maxEntries + 10; ++i)
            drawnLines("text " + std::to_string(i), 200, F::SingleLine);
        // One byte more than the whole store may hold. It is only measured, not drawn, and its
        // width must still be 4 per character although it cannot be kept.
        const std::string longText(TextLayoutCache::maxBytes + 1, 'x');
        Rect calc{0, 0, 10, 10};
        dc.drawText(longText, calc, F::SingleLine | F::CalcRect);
        EXPECT_EQ(calc.width(), static_cast<int>(longText.size()) * 4);
        // The kept layouts hang on the font's glyph source, and both bounds are checked after they
        // were exceeded by the texts above.
        const TextLayoutCache& kept = dc.font().source()->layouts();
        EXPECT_LE(kept.size(), TextLayoutCache::maxEntries);
        EXPECT_LE(kept.bytes(), TextLayoutCache::maxBytes);
    }
}

TEST_F(FixedTextTest, PlacementTable)
{
    struct Case {
        const char* name;
        std::string text;
        unsigned flags;
        Rect ink; // in the rectangle (0, 0, 20, 12)
    };
    // The rectangle is 20 x 12 and "ab" is 8 x 8 with ink in the upper 6 rows. Centred it starts
    // at (20 - 8) / 2 = 6 and (12 - 8) / 2 = 2, so the ink spans rows 2 to 8; at the bottom it
    // starts at 12 - 8 = 4. In the two-line case the second line starts at row 8 and its ink would
    // reach 14, but the clip ends it at 12.
    const Case cases[] = {
        {"top left", "ab", F::SingleLine, {0, 0, 8, 6}},
        {"centre both ways", "ab", F::SingleLine | F::Center | F::VCenter, {6, 2, 14, 8}},
        {"right bottom", "ab", F::SingleLine | F::Right | F::Bottom, {12, 4, 20, 10}},
        {"vertical placement needs single line", "ab", F::VCenter | F::Bottom, {0, 0, 8, 6}},
        {"each line centred, cut at the bottom", "abcd\nab", F::Center, {2, 0, 18, 12}},
        {"clipped to the rectangle", "abcdefgh", F::SingleLine, {0, 0, 20, 6}},
        {"no clip runs past it", "abcdefgh", F::SingleLine | F::NoClip, {0, 0, 32, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface.fill(kWhite);
        Rect r{0, 0, 20, 12};
        dc.drawText(c.text, r, c.flags);
        EXPECT_EQ(inkBox(surface, kWhite), c.ink);
    }
}

TEST_F(FixedTextTest, EachSizeDrawsItsOwnGlyphsTurnAboutInOneContext)
{
    // Size 8 inks 6 rows above its baseline, size 16 inks 12, the same characters.
    for (int size : {8, 16, 8, 16}) {
        SCOPED_TRACE(size);
        surface.fill(kWhite);
        dc.setFont(TextFont::open({"Verdana", size}));
        Rect r{0, 0, 40, 24};
        dc.drawText("ab", r, F::SingleLine);
        // The fixed font's ascent is three quarters of its size, 6 for 8 and 12 for 16. The
        // advance stays 4 at both sizes, so only the height of the ink tells whether a mask of the
        // other size was used.
        const int ascent = size - size / 4;
        EXPECT_EQ(inkBox(surface, kWhite), (Rect{0, 0, 8, ascent}));
    }
}

TEST_F(FixedTextTest, GlyphMasksStayBoundedAndTextStaysRightPastTheBound)
{
    // Ten glyphs fit in the surface; runs of ten new code points each, past the bound.
    GlyphSource& source = *dc.font().source();
    auto drawAb = [&] {
        surface.fill(kWhite);
        Rect r{0, 0, 40, 24};
        dc.drawText("ab", r, F::SingleLine);
        return inkBox(surface, kWhite);
    };
    EXPECT_EQ(drawAb(), (Rect{0, 0, 8, 6}));
    // Each run brings ten code points not seen before, so this many runs ask for at least 190
    // masks more than the bound, whatever the division drops.
    const std::size_t runs = GlyphMasks::maxMasks / 10 + 20;
    for (std::size_t i = 0; i < runs; ++i) {
        std::u32string text;
        // Stepping by `i * 10 + k` keeps the code points of different runs apart; repeated ones
        // would add no masks and the bound would not be reached.
        for (char32_t k = 0; k < 10; ++k)
            text.push_back(static_cast<char32_t>(0x4E00 + i * 10 + k));
        surface.fill(kWhite);
        Rect r{0, 0, 40, 24};
        dc.drawText(encodeUtf8(text), r, F::SingleLine);
        ASSERT_EQ(inkBox(surface, kWhite), (Rect{0, 0, 40, 6})) << "run " << i;
        // The size may pass the bound by the ten masks of one run, but it must not go on growing
        // from run to run.
        ASSERT_LE(source.masks().size(), GlyphMasks::maxMasks + 10);
    }
    EXPECT_EQ(drawAb(), (Rect{0, 0, 8, 6})); // made again after starting over
}

TEST_F(FixedTextTest, EverySizeSharesOneMaskCacheAndStartsOverWithIt)
{
    // Size 8 remembers its ASCII masks; size 16 then fills the shared cache past
    // the bound, which starts over for both: size 8 must make its masks again,
    // never composite the ones that went with the old cache.
    const TextFont small = TextFont::open({"Verdana", 8});
    const TextFont large = TextFont::open({"Verdana", 16});
    ASSERT_TRUE(small && large);
    auto drawAb = [&](const TextFont& font) {
        surface.fill(kWhite);
        dc.setFont(font);
        Rect r{0, 0, 40, 24};
        dc.drawText("ab", r, F::SingleLine);
        return inkBox(surface, kWhite);
    };
    EXPECT_EQ(drawAb(small), (Rect{0, 0, 8, 6}));
    EXPECT_EQ(drawAb(large), (Rect{0, 0, 8, 12}));
    // Compares the cache objects themselves: two sizes of the face must point to the same one.
    EXPECT_EQ(small.source()->masks().cache(), large.source()->masks().cache());
    // Only the large font draws in this loop, so the small one gets no call that could tell it
    // that the cache started over.
    dc.setFont(large);
    for (std::size_t i = 0; i < GlyphMasks::maxMasks / 10 + 20; ++i) {
        std::u32string text;
        for (char32_t k = 0; k < 10; ++k)
            text.push_back(static_cast<char32_t>(0x4E00 + i * 10 + k));
        Rect r{0, 0, 40, 24};
        dc.drawText(encodeUtf8(text), r, F::SingleLine);
        // Read through the small font's source although the large one fills the cache; this works
        // because they share it.
        ASSERT_LE(small.source()->masks().size(), GlyphMasks::maxMasks + 10);
    }
    EXPECT_EQ(drawAb(small), (Rect{0, 0, 8, 6}));
    EXPECT_EQ(drawAb(large), (Rect{0, 0, 8, 12}));
}

TEST_F(FixedTextTest, ColourBackgroundClipAndUnderline)
{
    // Text colours carry red in the low byte, while surface pixels carry it above green and blue:
    // 0x0000FF here is 0xFFFF0000 in the checks below.
    dc.setTextColor(0x0000FF);
    dc.setBackgroundColor(0x00FF00);
    dc.setBackgroundMode(BackgroundMode::Opaque);
    dc.selectClip({0, 0, 6, 24}); // the context clip holds even with no clip
    Rect r{0, 0, 40, 10};
    // The text is 12 wide, but the context clip ends at 6. What remains is the ink of 'a' in
    // columns 0 to 3 and background in the rest of the line box, 8 rows high.
    dc.drawText("a b", r, F::SingleLine | F::NoClip);
    EXPECT_TRUE(pixelsAre(surface, [](int x, int y) -> std::uint32_t {
        if (x >= 6 || y >= 8)
            return kWhite;
        return (x < 4 && y < 6) ? 0xFFFF0000 : 0xFF00FF00; // glyph ink over its line box
    }));

    // Clip and background mode stay set in the context between draws, so both are put back before
    // the underline checks. The text colour is left red on purpose of the later comparisons.
    dc.clearClip();
    dc.setBackgroundMode(BackgroundMode::Transparent);
    surface.fill(kWhite);
    FontDescription underlined{"Verdana", 8};
    underlined.underline = true;
    dc.setFont(TextFont::open(underlined));
    Rect u{0, 0, 40, 10};
    dc.drawText("a b", u, F::SingleLine);
    EXPECT_TRUE(pixelsAre(surface, [](int x, int y) -> std::uint32_t {
        const bool glyph = y < 6 && (x < 4 || (x >= 8 && x < 12));
        const bool line = y == 6 && x < 12; // the row under the baseline, across the blank too
        return glyph || line ? 0xFFFF0000 : kWhite;
    }));

    surface.fill(kWhite);
    dc.setFont(TextFont::open({"Verdana", 8}));
    Rect p{0, 0, 40, 10};
    // The '&' takes no width, so 'b' covers columns 4 to 7 and the three letters end at 12.
    dc.drawText("a&bc", p, F::SingleLine); // prefix underlines only 'b'
    EXPECT_TRUE(pixelsAre(surface, [](int x, int y) -> std::uint32_t {
        const bool glyph = y < 6 && x < 12;
        const bool line = y == 6 && x >= 4 && x < 8;
        return glyph || line ? 0xFFFF0000 : kWhite;
    }));
}

TEST_F(FixedTextTest, RecordCarriesColourFontAndSkipsHiddenText)
{
    dc.setTextColor(0x123456);
    dc.setFont(TextFont::open({"Verdana", 8, 700}));
    Rect r{0, 0, 40, 10};
    dc.drawText("Title", r, F::SingleLine);
    // This clip starts at row 20, below the 8 rows of the text, so nothing of "hidden" can show
    // and it must not be recorded.
    dc.selectClip({0, 20, 40, 24});
    dc.drawText("hidden", r, F::SingleLine);
    ASSERT_EQ(record.texts().size(), 1u);
    const DrawRecord::Text* t = record.findText("Title");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->color, 0x123456u);
    EXPECT_EQ(t->font.face, "Verdana");
    EXPECT_EQ(t->font.size, 8);
    EXPECT_EQ(t->font.weight, 700);
    // The visible part is the line box, five characters of 4 by the full height of 8, not just the
    // 6 inked rows.
    EXPECT_EQ(t->visible, (Rect{0, 0, 20, 8}));
    EXPECT_EQ(record.findText("hidden"), nullptr);
}

TEST(Utf8Test, MalformedSequencesBecomeOneReplacementEach)
{
    EXPECT_EQ(decodeUtf8("a\xC3\xA9z"), U"a\u00E9z");
    EXPECT_EQ(decodeUtf8("\xF0\x9F\x93\xBA"), U"\U0001F4FA");
    EXPECT_EQ(decodeUtf8("\x80x"), U"\uFFFDx");        // stray continuation
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD"); // overlong lead refused
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), U"\uFFFD");   // surrogate
    EXPECT_EQ(decodeUtf8("\xE2\x82"), U"\uFFFD");       // cut short
    // The '(' cannot continue the sequence, so the broken lead becomes one replacement and
    // decoding resumes at the '(' itself instead of swallowing it.
    EXPECT_EQ(decodeUtf8("\xE2(x"), U"\uFFFD(x");
    EXPECT_EQ(encodeUtf8(U"a\u00E9\U0001F4FA"), "a\xC3\xA9\xF0\x9F\x93\xBA");
}

TEST(RealFontTest, DejaVuRendersWithExactHeightsAndAdditiveWidths)
{
    FreeTypeFontProvider provider;
    if (!std::filesystem::exists(provider.fileFor({"Verdana", 12})))
        GTEST_SKIP() << "DejaVu fonts are not installed";
    // Opened only after the skip check, so the provider is in place for every font opened below.
    ScopedFontProvider scope(provider);

    for (int size : {8, 11, 12, 16, 20, 31}) {
        for (int weight : {400, 700}) {
            const TextFont f = TextFont::open({"Verdana", size, weight});
            ASSERT_TRUE(f) << size;
            EXPECT_EQ(f.height(), size);
            EXPECT_GT(f.ascent(), size / 2);
            EXPECT_LT(f.ascent(), size);
        }
    }
    const TextFont regular = TextFont::open({"Verdana", 16});
    const TextFont bold = TextFont::open({"Verdana", 16, 700});
    const TextFont italic = TextFont::open({"Verdana", 16, 400, true});
    ASSERT_TRUE(regular && bold && italic);
    EXPECT_FALSE(TextFont::open({"DejaVu Sans", 16})); // only the asked-for face is mapped
    EXPECT_GT(bold.width("Channel Guide"), regular.width("Channel Guide"));

    // Pairs such as "AV" and "fi" are ones that kerning or ligatures would change. The width of
    // the joined text must equal the sum of its parts, so advances may not depend on neighbours.
    // The accented text is split between whole characters, never inside a UTF-8 sequence.
    const char* pairs[][2] = {{"AV", "AV"}, {"Wa", "To"}, {"Now playing ", "  "}, {"fi", "ffl"}, {"\xC3\xA9t\xC3\xA9", "!"}};
    for (const TextFont* f : {&regular, &bold, &italic}) {
        for (const auto& p : pairs)
            EXPECT_EQ(f->width(std::string(p[0]) + p[1]), f->width(p[0]) + f->width(p[1])) << p[0] << p[1];
        EXPECT_GT(f->width(" "), 0); // blanks count
    }

    Surface s(80, 20);
    s.fill(kWhite);
    DrawContext dc(s);
    dc.setFont(regular);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    Rect r{2, 2, 78, 18};
    EXPECT_EQ(dc.drawText("Hello", r, F::SingleLine), 16);
    const Rect ink = inkBox(s, kWhite);
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink.intersected(r), ink); // all ink inside the rectangle
    // The text starts at 2, and one pixel is allowed for ink that reaches past the last advance.
    EXPECT_LE(ink.right, 2 + regular.width("Hello") + 1);
    int black = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            black += s.pixel(x, y) == 0xFF000000u;
    EXPECT_GT(black, 10); // solid stems, not only anti-aliased edges

    // Each distinct character is rendered once.
    const TextFont fresh = TextFont::open({"Verdana", 17});
    // Measuring alone already loads the four distinct characters of "Hello" into the cache. The
    // drawing below repeats them and adds only a blank, so the count may grow by one.
    fresh.width("Hello");
    const std::size_t cached = fresh.source()->cache().size();
    dc.setFont(fresh);
    dc.drawText("Hello Hello", r, F::SingleLine);
    EXPECT_EQ(fresh.source()->cache().size(), cached + 1); // only the blank is new
}

TEST(RealFontTest, TextsComeOutAsWideAsInTheAskedForFace)
{
    FreeTypeFontProvider provider;
    if (!std::filesystem::exists(provider.fileFor({"Verdana", 12})))
        GTEST_SKIP() << "DejaVu fonts are not installed";
    ScopedFontProvider scope(provider);

    // Widths in the asked-for face from its published advances (1/1000 em,
    // summed over the text), at the whole pixels per em that a cell of `size`
    // holds there (its cell is 2489/2048 em). Texts of the screens.
    const struct {
        const char* text;
        int size, weight, thousandths;
    } cases[] = {
        {"Preview", 14, 700, 4526},
        {"Subscribe", 14, 700, 5503},
        {"Play Welcome Movie", 14, 700, 11488},
        {"Movie Pack", 18, 700, 6285},
        {"Retrieving subscription information ...", 16, 400, 19052},
        {"You are currently subscribed to the following packages. Select a package to view its description.", 16,
         400, 48477},
        {"Scroll up/down for channel options, scroll right to see what's coming up.", 15, 400, 36474},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TextFont f = TextFont::open({"Verdana", c.size, c.weight});
        ASSERT_TRUE(f);
        EXPECT_EQ(f.height(), c.size);
        // For "Preview" at size 14, 14 x 2048 / 2489 is 11.5 and rounds to 12 pixels per em; 4.526
        // x 12 gives 54.3. The bounds below then accept widths from 54 to 56.
        const double expected = c.thousandths / 1000.0 * std::round(c.size * 2048.0 / 2489.0);
        const int width = f.width(c.text);
        // Hinted advances are whole pixels: a little over, never under by much.
        EXPECT_GE(width, expected * 0.98);
        // The extra pixel matters for short texts, where 3 percent is less than two pixels.
        EXPECT_LE(width, expected * 1.03 + 1);
    }
}
