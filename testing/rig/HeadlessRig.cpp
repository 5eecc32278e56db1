/*
 * Builds and takes down a headless platform around one main window. begin() works step by step and
 * marks each Framework service in m_done once it runs, so that end() undoes just those, even after
 * a start that failed halfway. start() and restart() differ in what end() keeps: restart() holds
 * on to the temporary folder. The event loop, the simulated phone and the connection are shared
 * instances, so they are reset both before and after a run. Messages to the main window come in
 * through receive().
 */
#include "testing/rig/HeadlessRig.h"

#include "Framework/base/Utils.h"
#include "Framework/factory/ControlKinds.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Events.h"
#include "Framework/events/KivoEvent.h"
#include "Framework/service/Logging.h"
#include "platform/core/EventLoop.h"
#include "platform/core/KeyState.h"
#include "platform/device/ConnectionPlanner.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Telephony.h"
#include "platform/store/RegistryStore.h"
#include "platform/window/headless/HeadlessBackend.h"

namespace rig {

HeadlessRig::~HeadlessRig() { stop(); }

HeadlessRig::Options HeadlessRig::asApplication(Options options)
{
    // Only the service flags are changed; the folder, window kind, display and recording stay as
    // the caller set them.
    options.alerts = options.events = options.timers = options.utils = options.usageLog = true;
    return options;
}

bool HeadlessRig::start(Options options)
{
    // This drops the old temporary folder too, so begin() makes a new one if asked.
    stop();
    return begin(std::move(options));
}

bool HeadlessRig::restart()
{
    end(true);
    // A new process reads the settings from the folder again.
    plat::RegistryStore::setShared(nullptr);
    // begin() takes its options by value, so it can move them back into m_options.
    return begin(m_options);
}

void HeadlessRig::stop() { end(false); }

bool HeadlessRig::begin(Options options)
{
    m_options = std::move(options);
    // The service flags are all false in a default Options, so nothing counts as started yet.
    m_done = Options{};
    m_error.clear();
    // Cleared here and not in end(), so the messages of a run can still be read after stop().
    m_messages.clear();
    // As the application's start-up does, before anything makes a control.
    ControlKinds::install();
    // After restart() the folder is still held and is used again.
    if (!m_options.home.empty() && !m_home)
        m_home = std::make_unique<TempHome>(m_options.home);
    freshDevice();

    auto& loop = plat::EventLoop::instance();
    loop.reset();
    // As in a new process: no render is queued on the fresh loop.
    Events::setRendering(false);
    plat::KeyState::clear();
    m_pump = std::make_unique<plat::HeadlessPump>();
    if (m_options.alerts)
        m_alerts = std::make_unique<plat::ScriptedMessageBoxAnswerer>();

    auto proc = [this](plat::WindowId w, plat::MsgId id, plat::WParam wp, plat::LParam lp) {
        return receive(w, id, wp, lp);
    };
    switch (m_options.window) {
    case MainWindow::None:
        // Message boxes and the usage log are not in this list, as they are started without a
        // window.
        if (m_options.events || m_options.timers || m_options.utils)
            return fail("the services asked for need a main window");
        break;
    case MainWindow::OnLoop:
        m_main = loop.createWindow(std::move(proc));
        break;
    case MainWindow::OnDisplay: {
        m_windows = std::make_unique<plat::WindowSystem>(std::make_unique<plat::HeadlessBackend>(),
                                                         m_options.display);
        if (!m_windows->open())
            return fail("no headless window system");
        m_windows->registerClass({"DravikTV", m_options.background});
        plat::WindowParams spec;
        spec.kind = plat::WindowKind::Main;
        spec.className = "DravikTV";
        spec.title = "DravikTV";
        spec.proc = std::move(proc);
        m_main = m_windows->createWindow(std::move(spec));
        break;
    }
    }
    if (m_options.window != MainWindow::None && m_main == 0)
        return fail("no main window");

    if (m_options.events) {
        Events::setWindow(m_main);
        m_done.events = true;
    }
    if (m_options.timers) {
        // The flag is set only on success: a table that someone else made is not cleaned up by
        // end().
        if (!Callback::initCallbacks(m_main))
            return fail("the timer table was made already");
        m_done.timers = true;
    }
    if (m_options.utils) {
        Utils::init(m_main, nullptr);
        m_done.utils = true;
    }
    if (m_options.usageLog) {
        if (!Logging::init())
            return fail("the usage log was started already");
        m_done.usageLog = true;
    }
    return true;
}

bool HeadlessRig::fail(std::string what)
{
    m_error = std::move(what);
    return false;
}

void HeadlessRig::end(bool keepHome)
{
    if (m_done.usageLog)
        Logging::cleanup();
    if (m_done.utils) {
        Utils::cleanUp();
        // Takes the window away from Utils, which would otherwise keep one that is about to go.
        Utils::init(0, nullptr);
    }
    if (m_done.timers)
        Callback::cleanupCallbacks();
    if (m_done.events)
        Events::setWindow(0);
    m_done = Options{};
    m_main = 0;
    // The pump tells whether begin() got as far as the loop. It is asked before the reset below,
    // and a rig that never ran leaves the shared loop and device alone.
    const bool ran = m_pump != nullptr;
    // The windows go while the pump and the loop are still there.
    m_windows.reset();
    m_alerts.reset();
    m_pump.reset();
    if (ran) {
        plat::EventLoop::instance().reset();
        freshDevice();
    }
    if (!keepHome)
        m_home.reset();
}

plat::LResult HeadlessRig::receive(plat::WindowId window, plat::MsgId id, plat::WParam w, plat::LParam l)
{
    // Tests m_done rather than m_options, so the message goes to the timer table only while this
    // rig has one running.
    if (m_done.timers && id == toNumber(KivoEvent::RunCallback)) {
        Callback::deliver(w);
        return 0;
    }
    const plat::Message m{window, id, w, l, 0};
    if (m_options.record)
        m_messages.push_back(m);
    // The handler belongs to the rig, not to a run: it may be set before start() and stays through
    // stop() and restart().
    if (m_handler)
        m_handler(m);
    return 0;
}

void HeadlessRig::freshDevice()
{
    // Default profiles replace whatever a test configured, so one run's phone and connection do
    // not carry over into the next.
    plat::Telephony::instance().configure(plat::TelephonyProfile{});
    plat::ConnectionPlanner::instance().configure(plat::ConnectionProfile{});
    plat::DeviceProfile::uninstall();
}

int HeadlessRig::count(plat::MsgId id) const
{
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& m : m_messages)
        n += m.id == id;
    return n;
}

// Has as many entries as count() reports for the same id, in order of arrival, and is empty when
// none was recorded.
std::vector<plat::WParam> HeadlessRig::params(plat::MsgId id) const
{
    std::vector<plat::WParam> out;
    for (const auto& m : m_messages) {
        if (m.id == id)
            out.push_back(m.wParam);
    }
    return out;
}

} // namespace rig
