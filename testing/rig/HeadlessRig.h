#pragma once

#include "platform/core/HeadlessPump.h"
#include "platform/core/Message.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "platform/window/Display.h"
#include "platform/window/WindowSystem.h"
#include "testing/rig/TempHome.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rig {

// One test's headless platform. start() installs the control kinds above the
// toolkit, as the application does, then makes, in this order: a temporary
// application folder when asked; a fresh simulated phone and connection with
// no device profile; a fresh event loop with no key down and no render
// queued, driven by a pump on a virtual clock; scripted message boxes when
// asked; a main window that records every message it gets, on a headless
// window system or bare on the loop; then the Framework services asked for,
// bound to that window. stop() (and the destructor) undoes it in reverse.
// UI thread (the test's) only; the window procedure holds `this`, so a rig
// never moves.
class HeadlessRig {
public:
    enum class MainWindow {
        None,      // the loop and its pump only
        OnLoop,    // a bare loop window: no window system, no display
        OnDisplay, // the main window of a headless window system
    };

    struct Options {
        std::string home{}; // prefix of the temporary application folder; none when empty
        MainWindow window = MainWindow::OnDisplay;
        plat::DisplayConfig display{};         // OnDisplay only
        std::uint32_t background = 0xFFFFFFFF; // of the main window's class, a8r8g8b8
        bool record = true;                    // keep every message in messages()
        bool alerts = false;                   // scripted message boxes
        bool events = false;                   // Events post to the main window
        // The timer table on the main window: its records are run there and
        // are neither recorded nor handed to the handler.
        bool timers = false;
        bool utils = false;    // Utils on the main window; its per-run caches cleared at the end
        bool usageLog = false; // the usage log
    };
    // `options` with every service the application binds to its main window:
    // message boxes, events, the timer table, Utils and the usage log.
    static Options asApplication(Options options);
    // Called for every message the main window gets, after it is recorded.
    using Handler = std::function<void(const plat::Message&)>;

    HeadlessRig() = default;
    ~HeadlessRig();
    HeadlessRig(const HeadlessRig&) = delete;
    HeadlessRig& operator=(const HeadlessRig&) = delete;

    // Stops what runs, then starts anew. False, with error() saying which
    // step failed, when one does; what was made up to it stays until stop().
    bool start(Options options);
    // As a new process over the same application folder: everything but the
    // folder is undone, the settings are read from it again, and everything
    // starts again with the same options.
    bool restart();
    void stop();
    // The window system goes now, with the main window; the loop, the pump
    // and the services stay as they are.
    void closeWindows() { m_windows.reset(); }

    const std::string& error() const { return m_error; }
    bool hasHome() const { return m_home != nullptr; }
    const TempHome& home() const { return *m_home; }
    plat::HeadlessPump& pump() { return *m_pump; }
    bool hasWindows() const { return m_windows != nullptr; }
    plat::WindowSystem& windows() { return *m_windows; }
    const plat::WindowSystem& windows() const { return *m_windows; }
    plat::WindowId main() const { return m_main; }
    bool hasAlerts() const { return m_alerts != nullptr; }
    plat::ScriptedMessageBoxAnswerer& alerts() { return *m_alerts; }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    std::vector<plat::Message>& messages() { return m_messages; }
    const std::vector<plat::Message>& messages() const { return m_messages; }
    // How many messages `id` were recorded, and their first parameters in order.
    int count(plat::MsgId id) const;
    std::vector<plat::WParam> params(plat::MsgId id) const;

private:
    bool begin(Options options);
    bool fail(std::string what);
    void end(bool keepHome);
    plat::LResult receive(plat::WindowId window, plat::MsgId id, plat::WParam w, plat::LParam l);
    static void freshDevice();

    Options m_options; // as asked
    Options m_done;    // the services begin() has started so far, which end() ends
    std::string m_error;
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<plat::HeadlessPump> m_pump;
    std::unique_ptr<plat::ScriptedMessageBoxAnswerer> m_alerts;
    std::unique_ptr<plat::WindowSystem> m_windows;
    plat::WindowId m_main = 0;
    Handler m_handler;
    std::vector<plat::Message> m_messages;
};

} // namespace rig
