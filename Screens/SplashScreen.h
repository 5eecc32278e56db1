#pragma once

#include "Framework/ui/Screen.h"

#include <string>

struct AuthInfo;

// The first screen after the data warning: the splash picture while the
// subscriber is logged in. Creating it starts the login; its outcome leads
// to the main menu, the welcome movie on a first run, or an exit.
class SplashScreen : public Screen {
public:
    SplashScreen() : Screen("SplashScreen") {}

    bool create() override;
    void screenSwitch(bool, long) override {}

    static void onAuth(AuthInfo* info, void* screen);
    // Each receives a CallbackData and frees it on every path.
    static void onUpgradeRequestSuccess(void* data);
    static void onUpgradeRequestException(void* data);
    static void onBreakTimerConfigRequestSuccess(void* data);
    static void onBreakTimerConfigRequestException(void* data);
    static void WelcomeURLCallback(std::string url);

private:
    Layout* createLayout(OrientationType orientation) override;
    static void openMainMenu();
};
