#pragma once

#include "Framework/base/ScreenType.h"

#include <functional>
#include <memory>
#include <vector>

class Screen;

// Owns the screens: each is made the first time it is asked for and kept
// until the manager is destroyed. With a limit above 0 the screen shown
// longest ago is deleted when too many are alive.
class ScreenManager {
public:
    using Maker = std::function<Screen*(ScreenType)>;

    explicit ScreenManager(int maxScreens);
    ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    bool create();
    // Made on first use; null for a type out of range or one that cannot be made.
    Screen* getScreen(ScreenType type);
    Screen* getScreen(int type) { return getScreen(static_cast<ScreenType>(type)); }
    bool freeScreen(ScreenType type);
    int getCount() const { return count; }

    // Replaces the screen classes (tests and demos); null restores them.
    static void setMaker(Maker maker);

private:
    Screen* createScreen(ScreenType type);
    static Screen* constructScreen(ScreenType type);
    bool inRange(ScreenType type) const;

    std::vector<std::unique_ptr<Screen>> screens;
    int count = 0;
    int maxScreens;
};
