#pragma once

// Which screen; also its slot in the screen factory and the argument of SetScreen.
enum class ScreenType : int {
    GuideScreen = 0,
    PremiumContentSubScreen = 1,
    PremiumPurchaseScreen = 2,
    PremiumPurchaseConfirmScreen = 3,
    StreamingScreen = 4,
    SplashScreen = 5,
    HelpScreen = 6,
    MainMenuScreen = 7,
    DataWarningScreen = 8,
    PremiumPurchaseUnsubScreen = 9,
    SettingsScreen = 10,
    NoScreen = 11,
};
