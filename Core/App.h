/*
 * Declares the object that ties window, screens and drawing together. The owner sets the window
 * and instance first, calls startUp, feeds messages to handleEvent and finally calls shutDown.
 * Ownership sits in the unique_ptr members, while currentScreen, drawDC and drawBitmap only borrow
 * from them and must be updated whenever their owners change.
 */
#pragma once

#include "Core/ScreenHistory.h"
#include "Framework/base/OrientationType.h"
#include "Framework/base/ScreenType.h"
#include "platform/core/Message.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/Surface.h"

#include <array>
#include <memory>

class Screen;
class ScreenManager;

// The one application object: starts and stops every subsystem in order,
// turns window messages into events for the current screen and the global
// registry, switches screens with a history, follows the display's
// orientation and draws through an offscreen buffer per orientation.
class App {
public:
    // Sizes the layout tables, which are indexed by the numeric value of OrientationType, so each
    // value used must be below 5.
    static constexpr int kOrientations = 5;
    static constexpr int kSlots = 4;

    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    bool startUp();
    bool shutDown();
    // True when the message was handled.
    bool handleEvent(plat::WindowId window, plat::MsgId message, plat::WParam wParam, plat::LParam lParam);
    bool setScreen(ScreenType type, long parameter);
    bool handleMuteEvent();

    // Must be given a nonzero window before startUp, which otherwise fails at once; the same holds
    // for the instance.
    void setWindow(plat::WindowId window) { hWnd = window; }
    void setInstance(void* instance) { hInstance = instance; }
    plat::WindowId getWindow() const { return hWnd; }
    bool isStarted() const { return started; }
    // Null before the first switch, after a failed one and after shutDown.
    Screen* getCurrentScreen() const { return currentScreen; }
    ScreenManager* getScreenManager() const { return screenManager.get(); }
    const ScreenHistory* getHistory() const { return history.get(); }
    OrientationType getOrientationValue() const { return orientation; }
    // The orientation is used directly as an index, with no range check.
    int getLayoutWidth(OrientationType o) const { return layoutWidth[static_cast<int>(o)]; }
    int getLayoutHeight(OrientationType o) const { return layoutHeight[static_cast<int>(o)]; }
    int getScreenWidth() const { return screenWidth; }
    int getScreenHeight() const { return screenHeight; }
    int getClientWidth() const { return clientWidth; }
    int getClientHeight() const { return clientHeight; }
    int getTaskbarHeight() const { return taskbarHeight; }
    // The context to draw into now. A change of orientation can replace it, so fetch it again
    // rather than keep it.
    plat::DrawContext* getDrawDC() const { return drawDC; }
    const plat::Surface* getSlotSurface(int slot) const;
    bool wasRotatedAtStartup() const { return rotatedAtStartup; }

private:
    bool dispatch(plat::WindowId window, plat::MsgId message, plat::WParam wParam, plat::LParam lParam);
    void render();
    void paintOutsideScreen();
    bool handleSettingChange(plat::WParam wParam);
    void handleActivate(plat::WParam wParam);

    void initDimensions();
    void changeOrientation();
    plat::DrawContext* selectOffscreen();
    bool renderOffscreen();
    void startupOrientationSwitch();
    void shutdownOrientationSwitch();

    std::unique_ptr<ScreenManager> screenManager;
    Screen* currentScreen = nullptr; // not owned
    std::unique_ptr<plat::DrawContext> windowDC;
    // The bitmap is declared before the context that draws on it: members are destroyed in reverse
    // order, so the context goes first.
    struct Slot {
        std::unique_ptr<plat::Surface> bitmap;
        std::unique_ptr<plat::DrawContext> dc;
    };
    std::array<Slot, kSlots> offscreen;
    // Points either to windowDC or to the context of one offscreen slot; not owned.
    plat::DrawContext* drawDC = nullptr;
    // The bitmap behind drawDC, null while drawing goes straight to the window; not owned.
    plat::Surface* drawBitmap = nullptr;
    OrientationType orientation = OrientationType::NoOrientation;
    std::unique_ptr<ScreenHistory> history;
    std::array<int, kOrientations> layoutWidth{};
    std::array<int, kOrientations> layoutHeight{};
    int taskbarHeight = 0;
    // Rows taken off every layout height in addition to the task bar.
    int extraHeight = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    // The layout size of the current orientation, whereas screenWidth and screenHeight hold the
    // display size after any reduction to 240x320.
    int clientWidth = 0;
    int clientHeight = 0;
    plat::WindowId hWnd = 0;
    void* hInstance = nullptr;
    bool started = false;
    bool rotatedAtStartup = false; // the start turned the display to landscape
};
