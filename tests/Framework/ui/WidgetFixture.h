#pragma once

#include "UiFixture.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/FontManager.h"
#include "Framework/ui/ImageManager.h"
#include "platform/core/HeadlessPump.h"
#include "platform/gfx/DrawRecord.h"
#include "platform/gfx/FixedFontProvider.h"
#include "platform/gfx/ScopedFontProvider.h"
#include "testing/rig/HeadlessRig.h"

#include <gtest/gtest.h>

#include <memory>

// A portrait test screen (240 x 268) with the skin's pictures, fonts whose
// glyphs are all 8 px wide (the default font 16 px high), a recording draw
// context that is also the shared one, and a virtual clock.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start({.window = rig::HeadlessRig::MainWindow::None})) << rig.error();
        pump = &rig.pump();
        Utils::resetAppStartTime();
        FontManager::cleanup();
        ASSERT_TRUE(FontManager::init(1));
        ImageManager::cleanup();
        ASSERT_TRUE(initImages());
        ImageManager::setDC(&dc);
        screen.selectLayout(OrientationType::Portrait);
        dc.setRecord(&record);
        Utils::setDrawDC(&dc);
    }
    void TearDown() override
    {
        Utils::setDrawDC(nullptr);
        ImageManager::cleanup();
        FontManager::cleanup();
        rig.stop();
    }
    // The skin's own pictures unless a test brings its own.
    virtual bool initImages() { return ImageManager::init(); }

    template <typename T>
    T* make(KivoControlType kind, int x, int y, int w, int h)
    {
        Control* c = Control::createControl(kind, Utils::uniqueName("widget"), x, y, w, h, &screen, nullptr, -1);
        EXPECT_NE(c, nullptr);
        return static_cast<T*>(c);
    }
    // A fresh record of one draw of `c`, and its answer.
    long draw(Control* c)
    {
        record.clear();
        return c->renderControl(&dc, 0);
    }
    void advance(std::uint32_t ms) { pump->clock().advance(ms); }
    std::uint32_t pixel(int x, int y) const { return surface.pixel(x, y) & 0xFFFFFF; }
    static std::uint32_t rgbPixel(plat::Color c) { return plat::pixelFromColor(c) & 0xFFFFFF; }
    // The last image drawn of a skin picture, or null.
    const plat::DrawRecord::Image* drawn(ImageType type) const { return record.findImage(static_cast<int>(type)); }

    plat::FixedFontProvider fixed{8};
    plat::ScopedFontProvider useFixed{fixed};
    rig::HeadlessRig rig;
    plat::HeadlessPump* pump = nullptr;
    TestScreen screen;
    plat::Surface surface{240, 320};
    plat::DrawContext dc{surface};
    plat::DrawRecord record;
};
