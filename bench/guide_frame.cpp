// One 320x320 frame made like the guide's: frame pieces with alpha, 18 guide
// cells, 6 icons and 30 text runs, drawn through the toolkit; beside the floor:
// the same picture blits and the same text done by bare pixman, the text from
// glyph masks cached once and laid out once; and text throughput in glyphs per
// second, drawn and laid out.
#include "bench/BenchRows.h"

#include "Framework/ui/Container.h"
#include "Framework/ui/FontManager.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/ImageManager.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"
#include "platform/core/EventLoop.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/TextFlags.h"
#include "platform/gfx/TextFont.h"
#include "platform/gfx/TextLayout.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds one guide-like screen and times its render; the floor then takes images, positions, font
// and colour from a second such screen and times bare pixman on them. Both paths draw frame
// pieces, cells, icons and text in that order, so later layers cover earlier ones the same way.
// Box geometry and text flags are shared, but the cell positions are written out in both paths and
// must change together. Before its timing starts, the floor compares its text with the toolkit's
// and skips itself on any difference. Two smaller benchmarks time one paragraph, drawn repeatedly
// and laid out anew.
constexpr int kSize = 320;
// Opaque pieces hold the even indices and alpha pieces the odd ones. The floor picks SRC or OVER
// by i % 2 and create() places pieces by index, so this order must stay.
const ImageType kFrame[] = {ImageType::frameTop320,        ImageType::frameTopAlpha320,   ImageType::frameLeft320,
                            ImageType::frameLeftAlpha320,  ImageType::frameRight320,      ImageType::frameRightAlpha320,
                            ImageType::frameBottom320,     ImageType::frameBottomAlpha320};
// Four distinct types fill six entries; each entry becomes a control named by its index, so a
// repeated type is still drawn separately.
const ImageType kIcons[] = {ImageType::iconGeneric, ImageType::iconFolder, ImageType::iconClip,
                            ImageType::iconBack,    ImageType::iconGeneric, ImageType::iconFolder};

std::vector<std::string> texts()
{
    std::vector<std::string> t;
    // Every third text is short: ten like "Channel 27" against twenty long ones. The number makes
    // each string different, so no run can reuse another's layout.
    for (int i = 0; i < 30; ++i)
        t.push_back(i % 3 == 0 ? "Channel " + std::to_string(i) : "The evening news and weather " + std::to_string(i));
    return t;
}

// Two columns 92 pixels apart and 15 rows 17 apart, with gaps of 4 and 3 pixels between boxes, so
// runs never overlap. For i = 29 the box starts at 62 + 92 = 154 and 52 + 14 * 17 = 290 and ends
// at 304, inside the frame.
plat::Rect textRect(int i)
{
    return plat::Rect::fromSize(62 + (i % 2) * 92, 52 + (i / 2) * 17, 88, 14);
}
constexpr unsigned kTextFlags = plat::TextFlag::SingleLine | plat::TextFlag::EndEllipsis;

// Frame pieces and icons are created under the owner and found again in render() by the same
// generated names, so both spellings must match. Cells come from ImageManager and are drawn
// directly through their pointers.
class GuideLikeLayout : public Layout {
public:
    GuideLikeLayout() : Layout(kSize, kSize) {}
    // Stops at the first image that cannot be made, leaving its vector short; Toolkit's size
    // checks then notice. A missing font also answers false.
    bool create() override
    {
        int n = 0;
        for (ImageType t : kFrame) {
            Image* img = Control::createImage(t, "frame" + std::to_string(n++), owner, nullptr);
            if (!img)
                return false;
            frame.push_back(img);
        }
        // Frame pieces sit around the grid; top and bottom rows, sides between.
        frame[0]->setPosition(0, 0, false);
        // Each alpha piece starts where its opaque neighbour ends, measured from the loaded image
        // rather than a fixed size.
        frame[1]->setPosition(0, frame[0]->getHeight(), false);
        frame[2]->setPosition(0, 40, false);
        frame[3]->setPosition(frame[2]->getWidth(), 40, false);
        frame[4]->setPosition(kSize - frame[4]->getWidth(), 40, false);
        // Counted back from the right edge: with a side piece 10 wide and an alpha piece 6 wide,
        // they start at 310 and 304.
        frame[5]->setPosition(kSize - frame[4]->getWidth() - frame[5]->getWidth(), 40, false);
        frame[6]->setPosition(0, kSize - frame[6]->getHeight(), false);
        frame[7]->setPosition(0, kSize - frame[6]->getHeight() - frame[7]->getHeight(), false);
        for (int i = 0; i < 6; ++i) {
            Image* img = Control::createImage(kIcons[i], "icon" + std::to_string(i), owner, nullptr);
            if (!img)
                return false;
            img->setPosition(8, 50 + i * 44, false);
            icons.push_back(img);
        }
        for (int i = 0; i < 18; ++i) {
            // Width and kind vary together, so the 18 requests have only four distinct forms: 90
            // with kinds 0 and 2, 120 with kinds 1 and 3.
            const auto kind = static_cast<CellType>(i % 4);
            cells.push_back(ImageManager::getGuideCell(i % 2 ? 120 : 90, kind));
        }
        font = FontManager::getDefaultFont();
        return font != nullptr;
    }
    // Answers -1 without a font, otherwise the result of the last image drawn; the text calls do
    // not affect it.
    long render(DrawContext* dc, unsigned long bits) override
    {
        if (!font)
            return -1;
        long r = 0;
        for (std::size_t i = 0; i < frame.size(); ++i)
            r = owner->renderControl("frame" + std::to_string(i), dc, bits, r);
        for (int i = 0; i < 18; ++i) {
            Image* cell = cells[static_cast<std::size_t>(i)];
            // Placed immediately before drawing, so the position is right even if equal requests
            // yield the same image. Cell 17 lands at 152, 258.
            cell->setPosition(60 + (i % 2) * 92, 50 + (i / 2) * 26, false);
            r = cell->renderControl(dc, bits);
        }
        for (int i = 0; i < 6; ++i)
            r = owner->renderControl("icon" + std::to_string(i), dc, bits, r);
        dc->setFont(font->getFont());
        dc->setBackgroundMode(plat::BackgroundMode::Transparent);
        int i = 0;
        for (const auto& t : lines) {
            plat::Rect rect = textRect(i);
            dc->drawText(t, rect, kTextFlags);
            ++i;
        }
        return r;
    }
    std::vector<Image*> frame, icons, cells;
    Font* font = nullptr;
    std::vector<std::string> lines = texts();
};

class GuideLikeScreen : public Screen {
public:
    Layout* createLayout(OrientationType) override { return new GuideLikeLayout(); }
};

// Brings up the managers, then the screen that needs them, for one benchmark call. The benchmark
// library may call a function several times, so each call builds and tears down its own set.
struct Toolkit {
    Toolkit() : dc(surface)
    {
        plat::EventLoop::instance().reset();
        ImageManager::init();
        // The manager is handed the address of a member, so this object has to stay in place while
        // the manager may use it.
        ImageManager::setDC(&dc);
        FontManager::init(1); // any window: fonts need no real one
        screen = std::make_unique<GuideLikeScreen>();
        screen->selectLayout(OrientationType::Square320);
        auto* layout = static_cast<GuideLikeLayout*>(screen->getOrientationLayout(OrientationType::Square320));
        // A create() that stopped halfway shows up here as a missing font or a wrong count, and
        // the benchmarks then skip instead of indexing short vectors.
        ok = layout && layout->font && layout->frame.size() == 8 && layout->icons.size() == 6;
    }
    // The screen goes first, while the managers its images and font came from are still up.
    ~Toolkit()
    {
        screen.reset();
        FontManager::cleanup();
        ImageManager::cleanup();
    }
    // Declared before dc because members are initialised in this order and dc is constructed on
    // the surface; it is also destroyed after dc.
    plat::Surface surface{kSize, kSize};
    plat::DrawContext dc;
    std::unique_ptr<GuideLikeScreen> screen;
    bool ok = false;
};

void BM_GuideFrame(benchmark::State& state)
{
    Toolkit kit;
    if (!kit.ok) {
        state.SkipWithError("screen could not be built");
        return;
    }
    for (auto _ : state) {
        kit.screen->render(&kit.dc, 0);
        benchmark::DoNotOptimize(kit.surface.data());
    }
}
// Five repetitions, reported only as aggregates such as mean and median, so one disturbed run
// weighs less.
BENCHMARK(BM_GuideFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The text with bare pixman: each run's glyphs placed once from its layout, their
// masks in a pixman glyph cache filled once, composited over the frame in one
// call per run, clipped to the run's box.
class BareText {
public:
    BareText(const plat::TextFont& font, const std::vector<std::string>& lines, plat::Color color)
        : cache(pixman_glyph_cache_create())
    {
        plat::GlyphSource* source = font.source();
        // Widens 8-bit channels to pixman's 16 bits: 255 * 257 = 65535 and 128 * 257 = 32896, so
        // both ends of the range are exact. Full alpha means the premultiplied colour equals the
        // plain one.
        const pixman_color_t c{static_cast<std::uint16_t>(plat::redOf(color) * 257),
                               static_cast<std::uint16_t>(plat::greenOf(color) * 257),
                               static_cast<std::uint16_t>(plat::blueOf(color) * 257), 0xFFFF};
        ink = pixman_image_create_solid_fill(&c);
        // pixman accepts inserts only into a frozen cache, and evicts nothing while it is frozen.
        // The mask pointers kept in the runs depend on that, so the freeze lasts until the
        // destructor.
        pixman_glyph_cache_freeze(cache);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const plat::Rect box = textRect(static_cast<int>(i));
            const plat::TextLayout layout(lines[i], font, box.width(), kTextFlags);
            Run run{box, {}};
            int pen = box.left;
            const int baseline = box.top + font.ascent();
            // Walks the laid-out line rather than the source string, so any shortening done to fit
            // the box is drawn too.
            for (char32_t cp : layout.lines().front().text) {
                const plat::Glyph& g = source->glyph(cp);
                // The code point alone identifies a mask, with a null font key, because this cache
                // serves a single font.
                void* key = reinterpret_cast<void*>(static_cast<std::uintptr_t>(cp));
                if (!g.blank()) {
                    const void* mask = pixman_glyph_cache_lookup(cache, nullptr, key);
                    if (!mask) {
                        pixman_image_t* img = pixman_image_create_bits(
                            PIXMAN_a8, g.width, g.height,
                            reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(g.coverage.data())), g.stride);
                        // pixman subtracts the origin from the glyph position, hence -left and
                        // top: with pen 62, baseline 64, left 1 and top 9 the mask lands at 63,
                        // 55. The insert copies the pixels, so the wrapper can be released at
                        // once.
                        mask = pixman_glyph_cache_insert(cache, nullptr, key, -g.left, g.top, img);
                        pixman_image_unref(img);
                    }
                    run.glyphs.push_back({pen, baseline, mask});
                }
                // Blank glyphs such as spaces add no mask but still move the pen.
                pen += g.advance;
            }
            runs.push_back(std::move(run));
        }
    }
    // The thaw must come first, since pixman refuses to destroy a frozen cache.
    ~BareText()
    {
        pixman_glyph_cache_thaw(cache);
        pixman_glyph_cache_destroy(cache);
        pixman_image_unref(ink);
    }
    void draw(pixman_image_t* dst) const
    {
        for (const Run& run : runs) {
            pixman_region32_t clip;
            pixman_region32_init_rect(&clip, run.box.left, run.box.top, static_cast<unsigned>(run.box.width()),
                                      static_cast<unsigned>(run.box.height()));
            pixman_image_set_clip_region32(dst, &clip);
            // The image keeps its own copy of the region, so this one can be freed before
            // compositing.
            pixman_region32_fini(&clip);
            pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, ink, dst, 0, 0, 0, 0, cache,
                                            static_cast<int>(run.glyphs.size()), run.glyphs.data());
        }
        // Without this the last run's box would still clip the next frame's fill and blits.
        pixman_image_set_clip_region32(dst, nullptr);
    }

private:
    struct Run {
        plat::Rect box;
        std::vector<pixman_glyph_t> glyphs;
    };
    pixman_glyph_cache_t* cache;
    pixman_image_t* ink;
    std::vector<Run> runs;
};

// The same picture blits with pixman: each picture composited once per frame
// at the toolkit's sizes (OVER for alpha pieces, SRC for opaque ones); then the
// same text as BareText.
void BM_GuideFrameBarePixman(benchmark::State& state)
{
    Toolkit kit;
    if (!kit.ok) {
        state.SkipWithError("screen could not be built");
        return;
    }
    struct Blit {
        pixman_image_t* src;
        int x, y, w, h;
        pixman_op_t op;
    };
    std::vector<Blit> blits;
    // Wraps the bitmap's pixels without copying them, so the kit must outlive the blits. The
    // position is copied now; later moves of the image do not count. An image without a bitmap is
    // left out.
    auto add = [&](Image* img, pixman_op_t op) {
        Bitmap* b = img->getBitmap();
        if (!b)
            return;
        const plat::Surface& s = b->image.pixels();
        auto* p = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.width(), s.height(),
                                           const_cast<std::uint32_t*>(s.data()), s.stride());
        blits.push_back({p, img->getRelativeX(), img->getRelativeY(), s.width(), s.height(), op});
    };
    auto* layout = static_cast<GuideLikeLayout*>(kit.screen->getOrientationLayout(OrientationType::Square320));
    for (std::size_t i = 0; i < layout->frame.size(); ++i)
        add(layout->frame[i], i % 2 ? PIXMAN_OP_OVER : PIXMAN_OP_SRC);
    for (int i = 0; i < 18; ++i) {
        // The layout places cells only in render(), which the floor never calls, so they are
        // placed here before add() reads the position.
        layout->cells[static_cast<std::size_t>(i)]->setPosition(60 + (i % 2) * 92, 50 + (i / 2) * 26, false);
        add(layout->cells[static_cast<std::size_t>(i)], PIXMAN_OP_SRC);
    }
    for (Image* icon : layout->icons)
        add(icon, PIXMAN_OP_SRC);
    const plat::TextFont& font = layout->font->getFont();
    const BareText text(font, layout->lines, kit.dc.textColor());

    // The floor's text must be the toolkit's, pixel for pixel.
    {
        // Equal white grounds make any differing byte come from the text. The block also frees
        // both surfaces before the timing.
        plat::Surface ours(kSize, kSize), bare(kSize, kSize);
        ours.fill(0xFFFFFFFF);
        bare.fill(0xFFFFFFFF);
        plat::DrawContext dc(ours);
        dc.setFont(font);
        dc.setTextColor(kit.dc.textColor());
        dc.setBackgroundMode(plat::BackgroundMode::Transparent);
        for (std::size_t i = 0; i < layout->lines.size(); ++i) {
            plat::Rect r = textRect(static_cast<int>(i));
            dc.drawText(layout->lines[i], r, kTextFlags);
        }
        auto* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, bare.data(), bare.stride());
        text.draw(img);
        pixman_image_unref(img);
        // Compares 320 * 320 * 4 = 409,600 bytes, alpha included, as one block, which relies on
        // rows of 1,280 bytes without padding.
        if (std::memcmp(ours.data(), bare.data(), static_cast<std::size_t>(kSize) * kSize * 4) != 0) {
            state.SkipWithError("the floor's text differs from the toolkit's");
            return;
        }
    }

    plat::Surface target(kSize, kSize);
    auto* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, target.data(), target.stride());
    for (auto _ : state) {
        // Refilled in every iteration, and so part of the floor's time; otherwise the OVER pieces
        // would blend onto the previous frame.
        pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        pixman_rectangle16_t all{0, 0, kSize, kSize};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &white, 1, &all);
        for (const auto& b : blits)
            pixman_image_composite32(b.op, b.src, nullptr, dst, 0, 0, 0, 0, b.x, b.y, b.w, b.h);
        text.draw(dst);
        benchmark::DoNotOptimize(target.data());
    }
    for (auto& b : blits)
        pixman_image_unref(b.src);
    pixman_image_unref(dst);
}
BENCHMARK(BM_GuideFrameBarePixman)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 109 ASCII characters, so size() equals the character count.
const std::string kParagraph = "Breaking news: the headlines of the hour and the weather for the region, "
                               "followed by sport and the late film.";

// Drawing a wrapped paragraph again and again: glyphs from the cache, the layout reused.
void BM_TextLayout(benchmark::State& state)
{
    plat::Surface surface(kSize, kSize);
    plat::DrawContext dc(surface);
    dc.setFont(plat::TextFont::open(plat::FontDescription{"Verdana", 12}));
    dc.setBackgroundMode(plat::BackgroundMode::Transparent);
    std::int64_t glyphs = 0;
    for (auto _ : state) {
        plat::Rect r{0, 0, 300, 300};
        dc.drawText(kParagraph, r, plat::TextFlag::WordBreak);
        // Counts characters, spaces included: 1,000 iterations give 109,000, which the rate
        // counter divides by the measured time.
        glyphs += static_cast<std::int64_t>(kParagraph.size());
    }
    state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextLayout);

// Laying the paragraph out afresh each time, as for a text drawn the first time.
void BM_TextLayoutFresh(benchmark::State& state)
{
    // Opened outside the loop so that only the layout is timed, at the same width and flag as the
    // drawn paragraph.
    const plat::TextFont font = plat::TextFont::open(plat::FontDescription{"Verdana", 12});
    std::int64_t glyphs = 0;
    for (auto _ : state) {
        const plat::TextLayout layout(kParagraph, font, 300, plat::TextFlag::WordBreak);
        benchmark::DoNotOptimize(layout.lines().data());
        glyphs += static_cast<std::int64_t>(kParagraph.size());
    }
    state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextLayoutFresh);

// Rows name benchmarks by their function names as strings, so renaming a function means changing
// its row too. The two text rows have no floor.
const benchrows::Add kRows[] = {
    benchrows::Add({"guide-frame", "BM_GuideFrame", "BM_GuideFrameBarePixman", ">=0.77"}),
    benchrows::Add({"text-draw", "BM_TextLayout", "", ""}),
    benchrows::Add({"text-layout-fresh", "BM_TextLayoutFresh", "", ""}),
};

} // namespace

DRAVIK_BENCH_MAIN();
