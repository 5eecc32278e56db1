#pragma once

#include "Core/App.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"
#include "Screens/ScreenManager.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/core/KeyState.h"
#include "platform/device/ConnectionPlanner.h"
#include "platform/device/Telephony.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "platform/store/RegistryStore.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/headless/HeadlessBackend.h"

#include <cstdlib>
#include <filesystem>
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
    long render(DrawContext* dc, unsigned long bits) override
    {
        long result = 0;
        for (const auto& b : boxes) {
            result = owner->renderControl(b.name, dc, bits, result);
            if (result < 0)
                return -1;
        }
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
        const std::string suffix = std::to_string(static_cast<int>(type)) + "/" + std::to_string(static_cast<int>(o));
        if (o == OrientationType::Landscape)
            return new FillLayout(320, 188, {{"box L" + suffix, plat::Rect::fromSize(0, 0, 20, 10), plat::rgb(0, 255, 0)}}, delay);
        return new FillLayout(240, 268, {{"box " + suffix, plat::Rect::fromSize(0, 0, 10, 20), plat::rgb(255, 0, 0)}}, delay);
    }
    void screenSwitch(bool entering, long parameter) override
    {
        switches.push_back((entering ? "in:" : "out:") + std::to_string(parameter));
    }
    ScreenType type;
    long delay;
    std::vector<std::string> switches;
};

// The application on a headless window system with a virtual clock and a
// temporary application folder.
class AppRig {
public:
    explicit AppRig(plat::Size display = {240, 320}, long renderDelay = 0)
    {
        home = std::filesystem::temp_directory_path() / ("dravik-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        ::setenv("DRAVIKTV_HOME", home.c_str(), 1);
        plat::RegistryStore::setShared(nullptr);
        plat::Telephony::instance().configure(plat::TelephonyProfile{});
        plat::ConnectionPlanner::instance().configure(plat::ConnectionProfile{});
        plat::EventLoop::instance().reset();
        plat::KeyState::clear();
        pump = std::make_unique<plat::HeadlessPump>();
        plat::DisplayConfig config;
        config.naturalSize = display;
        windows = std::make_unique<plat::WindowSystem>(std::make_unique<plat::HeadlessBackend>(), config);
        windows->open();
        windows->registerClass(plat::WindowClass{"DravikTV"});
        plat::WindowSpec spec;
        spec.kind = plat::WindowKind::Main;
        spec.className = "DravikTV";
        spec.title = "DravikTV";
        spec.proc = [this](plat::WindowId w, plat::MsgId m, plat::WParam wp, plat::LParam lp) -> plat::LResult {
            if (m == plat::msg::Destroy) {
                destroyed = true;
                return 0;
            }
            return app && app->handleEvent(w, m, wp, lp) ? 0 : 0;
        };
        window = windows->createWindow(spec);
        ScreenManager::setMaker([this](ScreenType t) -> Screen* {
            auto* s = new BoxScreen(t, this->renderDelay);
            made.push_back(s);
            return s;
        });
        this->renderDelay = renderDelay;
        app = std::make_unique<App>();
        app->setWindow(window);
        app->setInstance(this);
    }
    ~AppRig()
    {
        if (app && app->isStarted())
            app->shutDown();
        app.reset();
        ScreenManager::setMaker(nullptr);
        windows.reset();
        pump.reset();
        plat::EventLoop::instance().reset();
        plat::RegistryStore::setShared(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        ::unsetenv("DRAVIKTV_HOME");
    }
    static int& counter()
    {
        static int n = 0;
        return n;
    }
    void run() { pump->runUntilIdle(); }
    std::uint32_t screenPixel(int x, int y) { return windows->screenPixel({x, y}).value_or(0); }

    std::filesystem::path home;
    std::unique_ptr<plat::HeadlessPump> pump;
    std::unique_ptr<plat::WindowSystem> windows;
    plat::ScriptedMessageBoxAnswerer boxes;
    plat::WindowId window = 0;
    std::unique_ptr<App> app;
    std::vector<BoxScreen*> made;
    long renderDelay = 0;
    bool destroyed = false;
};
