// One 320x320 frame made like the guide's: frame pieces with alpha, 18 guide
// cells, 6 icons and 30 text runs, drawn through the toolkit; beside the same
// picture blits done by bare pixman (the floor, without text); and text
// layout throughput in glyphs per second.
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

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 320;
const ImageType kFrame[] = {ImageType::frameTop320,        ImageType::frameTopAlpha320,   ImageType::frameLeft320,
                            ImageType::frameLeftAlpha320,  ImageType::frameRight320,      ImageType::frameRightAlpha320,
                            ImageType::frameBottom320,     ImageType::frameBottomAlpha320};
const ImageType kIcons[] = {ImageType::iconGeneric, ImageType::iconFolder, ImageType::iconClip,
                            ImageType::iconBack,    ImageType::iconGeneric, ImageType::iconFolder};

std::vector<std::string> texts()
{
    std::vector<std::string> t;
    for (int i = 0; i < 30; ++i)
        t.push_back(i % 3 == 0 ? "Channel " + std::to_string(i) : "The evening news and weather " + std::to_string(i));
    return t;
}

class GuideLikeLayout : public Layout {
public:
    GuideLikeLayout() : Layout(kSize, kSize) {}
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
        frame[1]->setPosition(0, frame[0]->getHeight(), false);
        frame[2]->setPosition(0, 40, false);
        frame[3]->setPosition(frame[2]->getWidth(), 40, false);
        frame[4]->setPosition(kSize - frame[4]->getWidth(), 40, false);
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
            const auto kind = static_cast<CellType>(i % 4);
            cells.push_back(ImageManager::getGuideCell(i % 2 ? 120 : 90, kind));
        }
        font = FontManager::getDefaultFont();
        return font != nullptr;
    }
    long render(DrawContext* dc, unsigned long bits) override
    {
        if (!font)
            return -1;
        long r = 0;
        for (std::size_t i = 0; i < frame.size(); ++i)
            r = owner->renderControl("frame" + std::to_string(i), dc, bits, r);
        for (int i = 0; i < 18; ++i) {
            Image* cell = cells[static_cast<std::size_t>(i)];
            cell->setPosition(60 + (i % 2) * 92, 50 + (i / 2) * 26, false);
            r = cell->renderControl(dc, bits);
        }
        for (int i = 0; i < 6; ++i)
            r = owner->renderControl("icon" + std::to_string(i), dc, bits, r);
        dc->setFont(font->getFont());
        dc->setBackgroundMode(plat::BackgroundMode::Transparent);
        int i = 0;
        for (const auto& t : lines) {
            plat::Rect rect = plat::Rect::fromSize(62 + (i % 2) * 92, 52 + (i / 2) * 17, 88, 14);
            dc->drawText(t, rect, plat::TextFlag::SingleLine | plat::TextFlag::EndEllipsis);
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

struct Toolkit {
    Toolkit() : dc(surface)
    {
        plat::EventLoop::instance().reset();
        ImageManager::init();
        ImageManager::setDC(&dc);
        FontManager::init(1); // any window: fonts need no real one
        screen = std::make_unique<GuideLikeScreen>();
        screen->selectLayout(OrientationType::Square320);
        auto* layout = static_cast<GuideLikeLayout*>(screen->getOrientationLayout(OrientationType::Square320));
        ok = layout && layout->font && layout->frame.size() == 8 && layout->icons.size() == 6;
    }
    ~Toolkit()
    {
        screen.reset();
        FontManager::cleanup();
        ImageManager::cleanup();
    }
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
BENCHMARK(BM_GuideFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same picture blits with pixman: each picture composited once per frame
// at the toolkit's sizes (OVER for alpha pieces, SRC for opaque ones).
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
        layout->cells[static_cast<std::size_t>(i)]->setPosition(60 + (i % 2) * 92, 50 + (i / 2) * 26, false);
        add(layout->cells[static_cast<std::size_t>(i)], PIXMAN_OP_SRC);
    }
    for (Image* icon : layout->icons)
        add(icon, PIXMAN_OP_SRC);
    plat::Surface target(kSize, kSize);
    auto* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, target.data(), target.stride());
    for (auto _ : state) {
        pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        pixman_rectangle16_t all{0, 0, kSize, kSize};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &white, 1, &all);
        for (const auto& b : blits)
            pixman_image_composite32(b.op, b.src, nullptr, dst, 0, 0, 0, 0, b.x, b.y, b.w, b.h);
        benchmark::DoNotOptimize(target.data());
    }
    for (auto& b : blits)
        pixman_image_unref(b.src);
    pixman_image_unref(dst);
}
BENCHMARK(BM_GuideFrameBarePixman)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TextLayout(benchmark::State& state)
{
    plat::Surface surface(kSize, kSize);
    plat::DrawContext dc(surface);
    dc.setFont(plat::TextFont::open(plat::FontDescription{"Verdana", 12}));
    dc.setBackgroundMode(plat::BackgroundMode::Transparent);
    const std::string text = "Breaking news: the headlines of the hour and the weather for the region, "
                             "followed by sport and the late film.";
    std::int64_t glyphs = 0;
    for (auto _ : state) {
        plat::Rect r{0, 0, 300, 300};
        dc.drawText(text, r, plat::TextFlag::WordBreak);
        glyphs += static_cast<std::int64_t>(text.size());
    }
    state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextLayout);

const benchrows::Add kRows[] = {
    benchrows::Add({"guide-frame", "BM_GuideFrame", "BM_GuideFrameBarePixman", ""}),
    benchrows::Add({"text-layout", "BM_TextLayout", "", ""}),
};

} // namespace

DRAVIK_BENCH_MAIN();
