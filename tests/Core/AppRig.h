/*
 * Runs the application on the headless harness with screens simple enough to check by pixel. The
 * rig gives the harness a maker that builds a BoxScreen for whatever screen type is asked for; the
 * screen builds a FillLayout for the orientation, and the layout adds one filled control per box
 * and draws them by name. One render delay passes from the rig through the screen to the layout,
 * whose render returns it, so a test can choose what the application is told about its next frame.
 */
#pragma once

#include "Core/App.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"
#include "Screens/ScreenManager.h"
#include "testing/harness/HeadlessApp.h"

#include <memory>
#include <string>
#include <vector>

// A layout of filled rectangles, drawn in list order.
class FillLayout : public Layout {
public:
    struct Box {
        std::string name;
        plat::Rect rect;
        plat::Color color;
    };
    FillLayout(int w, int h, std::vector<Box> boxes, long delay = 0)
        : Layout(w, h), boxes(std::move(boxes)), delay(delay)
    {
    }
    class Fill : public Control {
    public:
        explicit Fill(plat::Color c) : color(c) {}
        long render(DrawContext* dc, unsigned long) override
        {
            dc->fillRect(plat::Rect::fromSize(getX(), getY(), getWidth(), getHeight()), color);
            return 0;
        }
        plat::Color color;
    };
    bool create() override
    {
        // Both are needed before controls can be added, so creating an unattached layout fails.
        if (!owner || !screen)
            return false;
        for (const auto& b : boxes) {
            auto* f = new Fill(b.color);
            f->setName(b.name);
            if (!owner->addControl(f))
                return false;
            f->setDimensions(b.rect.width(), b.rect.height());
            f->setPosition(b.rect.left, b.rect.top, false);
        }
        return true;
    }
    // Each control is looked up by name and given the result so far; a negative result stops the
    // drawing and is passed on as -1.
    long render(DrawContext* dc, unsigned long bits) override
    {
        long result = 0;
        for (const auto& b : boxes) {
            result = owner->renderControl(b.name, dc, bits, result);
            if (result < 0)
                return -1;
        }
        // The delay is a lower bound: with a result of 0, a delay of 40 returns 40, while -1 still
        // returns 0.
        return std::max(result, delay);
    }
    std::vector<Box> boxes;
    long delay;
};

// Screens of the test: a red box top-left in portrait, a green one in landscape.
class BoxScreen : public Screen {
public:
    explicit BoxScreen(ScreenType t, long delay = 0) : Screen("BoxScreen"), type(t), delay(delay) {}
    Layout* createLayout(OrientationType o) override
    {
        // The type and orientation numbers go into the control name, so boxes of different screens
        // or orientations do not share one.
        const std::string suffix = std::to_string(static_cast<int>(type)) + "/" + std::to_string(static_cast<int>(o));
        if (o == OrientationType::Landscape)
            return new FillLayout(320, 188, {{"box L" + suffix, plat::Rect::fromSize(0, 0, 20, 10), plat::rgb(0, 255, 0)}}, delay);
        // Square orientations also come here and get the red box; only landscape is green.
        return new FillLayout(240, 268, {{"box " + suffix, plat::Rect::fromSize(0, 0, 10, 20), plat::rgb(255, 0, 0)}}, delay);
    }
    void screenSwitch(bool entering, long parameter) override
    {
        // Entering with 7 is recorded as "in:7", leaving with 8 as "out:8".
        switches.push_back((entering ? "in:" : "out:") + std::to_string(parameter));
    }
    ScreenType type;
    long delay;
    std::vector<std::string> switches;
};

// The application on the headless harness, with box screens of the given
// render delay.
class AppRig {
public:
    explicit AppRig(plat::Size display = {240, 320}, long renderDelay = 0)
        : harness(display), renderDelay(renderDelay), pump(&harness.pump()), windows(&harness.windows()),
          boxes(harness.boxes()), window(harness.window()), app(&harness.app())
    {
        // The maker holds a pointer to this rig and reads renderDelay when a screen is made, so a
        // later change affects only screens made after it.
        harness.setScreenMaker([this](ScreenType t) -> Screen* { return new BoxScreen(t, this->renderDelay); });
    }
    void run() { harness.run(); }
    std::uint32_t screenPixel(int x, int y) { return harness.screenPixel(x, y); }

    // Must stay the first member: the pointers and references below are initialised from it, in
    // declaration order.
    harness::HeadlessApp harness;
    long renderDelay;
    plat::HeadlessPump* pump;
    plat::WindowSystem* windows;
    plat::ScriptedMessageBoxAnswerer& boxes;
    plat::WindowId window;
    App* app;
};
