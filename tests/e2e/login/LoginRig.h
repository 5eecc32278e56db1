#pragma once

#include "Core/App.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/events/Events.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"
#include "Screens/ScreenManager.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/core/KeyState.h"
#include "platform/device/Telephony.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "platform/store/RegistryStore.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/headless/HeadlessBackend.h"
#include "testing/service/TestService.h"
#include "vending/Vending.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The result the login's caller was handed.
struct LoginOutcome {
    bool success = false;
    int errorCode = 0;
    std::string errorMessage;
};

// Stands in for the splash screen: entering it starts the login, and every
// result is kept.
class LoginScreen : public Screen {
public:
    LoginScreen() : Screen("LoginScreen") {}
    Layout* createLayout(OrientationType) override { return new Layout(240, 268); }
    void screenSwitch(bool entering, long) override
    {
        if (entering && !started)
            started = Vending::authenticate(&LoginScreen::told, this);
    }
    static void told(AuthInfo* info, void* context)
    {
        static_cast<LoginScreen*>(context)->outcomes.push_back({info->success, info->errorCode, info->errorMessage});
    }
    bool started = false;
    std::vector<LoginOutcome> outcomes;
};

// The application on a headless window system with a temporary application
// folder, its HOST pointing at the local test service.
class LoginRig : public ::testing::Test {
protected:
    static constexpr const char* kSigningKey =
        "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"
        "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

    void SetUp() override
    {
        char pattern[] = "/tmp/dravik-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
        ::setenv("DRAVIKTV_HOME", home.c_str(), 1);
        plat::RegistryStore::setShared(nullptr);
        plat::Telephony::instance().configure(plat::TelephonyProfile{});
        plat::EventLoop::instance().reset();
        plat::KeyState::clear();
        pump = std::make_unique<plat::HeadlessPump>();
        boxes = std::make_unique<plat::ScriptedMessageBoxAnswerer>();

        service = std::make_unique<testservice::TestService>();
        ASSERT_TRUE(service->start());
        ASSERT_TRUE(pump->runUntil([&] { return service->isRunning(); }, 0, std::chrono::seconds(5)));

        windows = std::make_unique<plat::WindowSystem>(std::make_unique<plat::HeadlessBackend>());
        ASSERT_TRUE(windows->open());
        windows->registerClass(plat::WindowClass{"DravikTV"});
        plat::WindowSpec spec;
        spec.kind = plat::WindowKind::Main;
        spec.className = "DravikTV";
        spec.title = "DravikTV";
        spec.proc = [this](plat::WindowId w, plat::MsgId m, plat::WParam wp, plat::LParam lp) -> plat::LResult {
            if (app)
                app->handleEvent(w, m, wp, lp);
            return 0;
        };
        window = windows->createWindow(spec);
        ScreenManager::setMaker([this](ScreenType) -> Screen* {
            screen = new LoginScreen;
            return screen;
        });
    }
    void TearDown() override
    {
        if (app && app->isStarted())
            app->shutDown();
        app.reset();
        ScreenManager::setMaker(nullptr);
        windows.reset();
        service.reset();
        boxes.reset();
        pump.reset();
        plat::EventLoop::instance().reset();
        plat::RegistryStore::setShared(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        ::unsetenv("DRAVIKTV_HOME");
    }

    void setting(std::string_view key, std::string_view name, std::string_view value)
    {
        plat::RegKey k;
        ASSERT_EQ(plat::RegistryStore::shared()->createKey(plat::RegRoot::LocalMachine, key, k), plat::RegStatus::Ok);
        ASSERT_EQ(k.setValue(name, plat::RegValue::fromString(value)), plat::RegStatus::Ok);
    }
    std::optional<std::string> stored(std::string_view name)
    {
        plat::RegKey k;
        if (plat::RegistryStore::shared()->openKey(plat::RegRoot::LocalMachine, PropertyManager::kSettingsKey, k) !=
            plat::RegStatus::Ok)
            return std::nullopt;
        return k.getString(name);
    }

    // Starts the application (with the signing key unless told otherwise)
    // and enters the login screen.
    void startApp(bool signingKey = true)
    {
        setting(PropertyManager::kOverrideKey, "HOST", service->hostValue());
        if (signingKey)
            setting(PropertyManager::kSettingsKey, PropertyManager::kHmacKeyName, kSigningKey);
        app = std::make_unique<App>();
        app->setWindow(window);
        app->setInstance(this);
        ASSERT_TRUE(app->startUp());
        Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::SplashScreen));
        pump->runUntilIdle();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->started);
    }
    // Pumps until the login reported, then a little longer, so that a second
    // result would show.
    bool waitForOutcome()
    {
        const bool told = pump->runUntil([&] { return !screen->outcomes.empty(); }, 1000, std::chrono::seconds(10));
        pump->runUntilIdle();
        return told;
    }

    std::filesystem::path home;
    std::unique_ptr<plat::HeadlessPump> pump;
    std::unique_ptr<plat::ScriptedMessageBoxAnswerer> boxes;
    std::unique_ptr<testservice::TestService> service;
    std::unique_ptr<plat::WindowSystem> windows;
    plat::WindowId window = 0;
    std::unique_ptr<App> app;
    LoginScreen* screen = nullptr; // owned by the screen manager
};
