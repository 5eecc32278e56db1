#pragma once

#include "Core/App.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/events/Events.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"
#include "Screens/ScreenManager.h"
#include "testing/harness/HeadlessApp.h"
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

// The application on the headless harness, its HOST pointing at the local
// test service.
class LoginRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = nullptr;
        screen = nullptr;
        harness = std::make_unique<harness::HeadlessApp>();
        pump = &harness->pump();
        boxes = &harness->boxes();
        service = std::make_unique<testservice::TestService>();
        ASSERT_TRUE(service->start());
        ASSERT_TRUE(pump->runUntil([&] { return service->isRunning(); }, 0, std::chrono::seconds(5)));
        harness->setScreenMaker([this](ScreenType) -> Screen* {
            screen = new LoginScreen;
            return screen;
        });
    }
    void TearDown() override
    {
        harness.reset();
        service.reset();
    }

    void setting(std::string_view key, std::string_view name, std::string_view value)
    {
        harness->setting(key, name, value);
    }
    std::optional<std::string> stored(std::string_view name) { return harness->stored(name); }

    // Starts the application (with the signing key unless told otherwise)
    // and enters the login screen.
    void startApp(bool signingKey = true)
    {
        setting(PropertyManager::kOverrideKey, "HOST", service->hostValue());
        if (signingKey)
            setting(PropertyManager::kSettingsKey, PropertyManager::kHmacKeyName, harness::HeadlessApp::kSigningKey);
        app = &harness->app();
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

    std::unique_ptr<harness::HeadlessApp> harness;
    plat::HeadlessPump* pump = nullptr;
    plat::ScriptedMessageBoxAnswerer* boxes = nullptr;
    std::unique_ptr<testservice::TestService> service;
    App* app = nullptr;
    LoginScreen* screen = nullptr; // owned by the screen manager
};
