#pragma once

#include "Core/App.h"
#include "Screens/ScreenManager.h"
#include "platform/core/HeadlessPump.h"
#include "platform/gfx/Rect.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "platform/window/WindowSystem.h"
#include "testing/rig/HeadlessRig.h"
#include "testing/rig/TempHome.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace harness {

// The application as the executable runs it, in-process: a temporary
// application folder, a working simulated phone and connection, the event
// loop on a virtual clock, a headless display with the main window, and
// scripted message boxes. Screens come from the maker given (the screen
// classes otherwise). Everything is undone in reverse order.
class HeadlessApp {
public:
    explicit HeadlessApp(plat::Size display = {240, 320});
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    // A string setting in the store: `key` is a settings path such as
    // "Software\\DravikTV" or its override subkey.
    void setting(std::string_view key, std::string_view name, std::string_view value);
    // The request signing key the tests give the application.
    static constexpr const char* kSigningKey =
        "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"
        "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";
    // Points the application at the service at `host` (its "HOST" override)
    // with the signing key, as the returning subscriber `userId` unless empty.
    void useService(std::string_view host, std::string_view userId = {});
    std::optional<std::string> stored(std::string_view name) const;
    void setScreenMaker(ScreenManager::Maker maker);

    bool start() { return m_app->startUp(); }
    // Ends the application as its process would end (shut-down, windows
    // gone) and makes a new one over the same application folder, with the
    // settings read again from it; not started. The screen maker stays.
    void restart();
    // Posts the switch and runs what is due.
    void switchTo(ScreenType type, long parameter = 0);
    void run() { m_rig.pump().runUntilIdle(); }
    std::uint32_t screenPixel(int x, int y) const;

    const rig::TempHome& home() const { return m_rig.home(); }
    plat::HeadlessPump& pump() { return m_rig.pump(); }
    plat::WindowSystem& windows() { return m_rig.windows(); }
    plat::ScriptedMessageBoxAnswerer& boxes() { return m_rig.alerts(); }
    App& app() { return *m_app; }
    plat::WindowId window() const { return m_rig.main(); }

private:
    void makeApp();
    void tearDown();

    rig::HeadlessRig m_rig;
    ScreenManager::Maker m_maker;
    std::unique_ptr<App> m_app;
    int m_instanceToken = 0;
};

} // namespace harness
