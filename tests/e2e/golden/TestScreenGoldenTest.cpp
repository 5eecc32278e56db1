/*
 * Draws one fixed portrait screen twice on a headless window and checks the resulting picture
 * against the golden image named test_screen_portrait. GoldenScreen supplies the background colour
 * and a GoldenLayout, whose create() makes the controls on the owning screen and notes their
 * names; render() then draws them by name. The test sets the shared drawing context before it
 * starts the image, font and soft-key managers, and takes those managers down in reverse order
 * once the screen is gone.
 */
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/FontManager.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/ImageManager.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/Softkey.h"
#include "Framework/ui/TextBox.h"
#include "platform/core/HeadlessPump.h"
#include "platform/gfx/DrawContext.h"
#include "platform/window/WindowSystem.h"
#include "testing/harness/Golden.h"
#include "testing/rig/HeadlessRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The portrait client area: a title bar, the frame around a dark picture
// area, a marquee headline and a plain description.
class GoldenLayout : public Layout {
public:
    // The layout covers 268 of the 320 rows the finished picture must have, which leaves 52 rows
    // outside it.
    GoldenLayout() : Layout(240, 268) {}

    bool create() override
    {
        // The controls are created on the owner and looked up there again by render(), so nothing
        // can be built without one.
        if (!owner)
            return false;
        struct Piece {
            ImageType type;
            int x, y;
        } pieces[] = {
            {ImageType::frameTop, 0, 0},       {ImageType::frameLeft, 0, 104},  {ImageType::frameRight, 228, 104},
            {ImageType::frameBottom, 0, 257},  {ImageType::frameTopAlpha, 9, 96},
            {ImageType::genericTitlePort, 0, 0},
        };
        for (const auto& p : pieces) {
            // The name comes from the type alone, so a type may appear only once in the table: a
            // second piece of the same type would share the name by which render() finds it.
            const std::string name = "piece" + std::to_string(static_cast<int>(p.type));
            Image* image = Control::createImage(p.type, name, owner, nullptr);
            if (!image)
                return false;
            image->setPosition(p.x, p.y, false);
            drawList.push_back(name);
        }
        auto* headline = static_cast<TextBox*>(
            Control::createControl(KivoControlType::TextBox, "headline", 60, 40, 160, 20, owner, nullptr, -1));
        auto* description = static_cast<TextBox*>(
            Control::createControl(KivoControlType::TextBox, "description", 60, 120, 162, 120, owner, nullptr, -1));
        // A static_cast of a null pointer stays null, so one check after both casts catches either
        // failed creation before the boxes are used.
        if (!headline || !description)
            return false;
        headline->setFont("Verdana", 13, 1);
        headline->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Left);
        headline->useMarquee(true, 3000);
        headline->setText("Evening news: the headlines of the day, weather and sport");
        description->setFont("Verdana", 12, 0);
        description->setTextColor(0xC0C0C0);
        description->useMultipleLines(true);
        description->setMargins(4, 4, 2, 2);
        description->setText("A soft-key bar below, a title above, and a text box whose words do not fit "
                             "scrolling across the top of the frame.");
        drawList.push_back("headline");
        drawList.push_back("description");
        return true;
    }
    long render(DrawContext* dc, unsigned long bits) override
    {
        long result = 0;
        // List order is paint order: the frame pieces come first and the two text boxes go over
        // them. Each control receives the result of the one before it, and a negative result ends
        // the pass at once.
        for (const auto& n : drawList) {
            result = owner->renderControl(n, dc, bits, result);
            if (result < 0)
                return -1;
        }
        return result;
    }

private:
    std::vector<std::string> drawList;
};

class GoldenScreen : public Screen {
public:
    GoldenScreen() : Screen("Golden") { setBackgroundColor(0x10, 0x10, 0x18); }
    Layout* createLayout(OrientationType o) override
    {
        return o == OrientationType::Portrait ? new GoldenLayout() : nullptr;
    }
};

TEST(TestScreenGoldenTest, TitleFrameMarqueeAndSoftKeys)
{
    rig::HeadlessRig rig;
    ASSERT_TRUE(rig.start({.events = true, .utils = true})) << rig.error();
    plat::HeadlessPump* pump = &rig.pump();
    plat::WindowSystem* windows = &rig.windows();
    const plat::WindowId main = rig.main();
    Utils::resetAppStartTime();

    plat::DrawContext windowDC(windows->window(main)->surface());
    windowDC.setBackgroundMode(plat::BackgroundMode::Transparent);
    Utils::setDrawDC(&windowDC);
    ASSERT_TRUE(ImageManager::init());
    ImageManager::setDC(&windowDC);
    ASSERT_TRUE(FontManager::init(main));
    ASSERT_TRUE(Softkey::init());

    {
        // The inner block destroys the screen and its controls before the managers they draw with
        // are cleaned up below.
        GoldenScreen screen;
        auto* keys = static_cast<Softkey*>(
            Control::createControl(KivoControlType::Softkey, "softkey", 0, 0, 0, 0, &screen, nullptr, -1));
        ASSERT_NE(keys, nullptr);
        screen.setSoftkey(keys);
        constexpr std::uint32_t post = 0x1 | MenuItemFlag::PostEvent;
        keys->addMenuItem("Done", post, 0, KivoEvent::Back, nullptr, nullptr);
        keys->addMenuItem("Guide", post, 1, KivoEvent::SetScreen, nullptr, nullptr);
        keys->addMenuItem("Settings", post, 1, KivoEvent::SetScreen, nullptr, nullptr);
        ASSERT_TRUE(keys->showMenu("Done", "Options"));
        screen.hideShowSoftkey(5);
        ASSERT_TRUE(screen.selectLayout(OrientationType::Portrait));

        // Two frames 700 ms apart: the headline has moved on its virtual clock.
        EXPECT_GT(screen.render(&windowDC, 0), 0);
        // The clock is moved by hand, so how far the headline has scrolled does not depend on the
        // speed of the machine.
        pump->clock().advance(700);
        EXPECT_GT(screen.render(&windowDC, 0), 0);

        // The picture is taken from the window system's whole screen, and its size is asserted
        // first so that a wrong size is reported as such.
        const plat::Surface& shot = windows->screen();
        ASSERT_EQ(shot.width(), 240);
        ASSERT_EQ(shot.height(), 320);
        const harness::Golden::Outcome outcome = harness::Golden::check(shot, "test_screen_portrait");
        EXPECT_TRUE(outcome.ok) << outcome.message;
    }

    Softkey::cleanup();
    FontManager::cleanup();
    ImageManager::cleanup();
    // Utils holds the address of windowDC, a local variable, so it must be cleared before the test
    // returns.
    Utils::setDrawDC(nullptr);
}

} // namespace
