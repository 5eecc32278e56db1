#include "testing/harness/HeadlessApp.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/events/Events.h"
#include "platform/core/EventLoop.h"
#include "platform/core/KeyState.h"
#include "platform/device/ConnectionPlanner.h"
#include "platform/device/Telephony.h"
#include "platform/store/RegistryStore.h"
#include "platform/window/headless/HeadlessBackend.h"

namespace harness {

HeadlessApp::HeadlessApp(plat::Size display) : m_home("dravik-app"), m_display(display) { build(); }

HeadlessApp::~HeadlessApp() { tearDown(); }

void HeadlessApp::restart()
{
    tearDown();
    // A new process reads the settings from the folder again.
    plat::RegistryStore::setShared(nullptr);
    build();
    if (m_maker)
        ScreenManager::setMaker(m_maker);
}

void HeadlessApp::build()
{
    const plat::Size display = m_display;
    plat::Telephony::instance().configure(plat::TelephonyProfile{});
    plat::ConnectionPlanner::instance().configure(plat::ConnectionProfile{});
    plat::EventLoop::instance().reset();
    // As in a new process: no render is queued on the fresh loop.
    Events::setRendering(false);
    plat::KeyState::clear();
    m_pump = std::make_unique<plat::HeadlessPump>();
    m_boxes = std::make_unique<plat::ScriptedMessageBoxAnswerer>();
    plat::DisplayConfig config;
    config.naturalSize = display;
    m_windows = std::make_unique<plat::WindowSystem>(std::make_unique<plat::HeadlessBackend>(), config);
    m_windows->open();
    m_windows->registerClass(plat::WindowClass{"DravikTV"});
    plat::WindowSpec spec;
    spec.kind = plat::WindowKind::Main;
    spec.className = "DravikTV";
    spec.title = "DravikTV";
    spec.proc = [this](plat::WindowId w, plat::MsgId m, plat::WParam wp, plat::LParam lp) -> plat::LResult {
        // The executable's shell handles close and destroy itself.
        if (m != plat::msg::Destroy && m_app)
            m_app->handleEvent(w, m, wp, lp);
        return 0;
    };
    m_window = m_windows->createWindow(spec);
    m_app = std::make_unique<App>();
    m_app->setWindow(m_window);
    m_app->setInstance(&m_instanceToken);
}

void HeadlessApp::tearDown()
{
    if (m_app && m_app->isStarted())
        m_app->shutDown();
    m_app.reset();
    ScreenManager::setMaker(nullptr);
    m_windows.reset();
    m_boxes.reset();
    m_pump.reset();
    plat::EventLoop::instance().reset();
}

void HeadlessApp::setting(std::string_view key, std::string_view name, std::string_view value)
{
    plat::RegKey k;
    if (plat::RegistryStore::shared()->createKey(plat::RegRoot::LocalMachine, key, k) == plat::RegStatus::Ok)
        k.setValue(name, plat::RegValue::fromString(value));
}

void HeadlessApp::useService(std::string_view host, std::string_view userId)
{
    setting(PropertyManager::kOverrideKey, "HOST", host);
    setting(PropertyManager::kSettingsKey, PropertyManager::kHmacKeyName, kSigningKey);
    if (!userId.empty())
        setting(PropertyManager::kSettingsKey, "UID", userId);
}

std::optional<std::string> HeadlessApp::stored(std::string_view name) const
{
    plat::RegKey k;
    if (plat::RegistryStore::shared()->openKey(plat::RegRoot::LocalMachine, "Software\\DravikTV", k) !=
        plat::RegStatus::Ok)
        return std::nullopt;
    return k.getString(name);
}

void HeadlessApp::setScreenMaker(ScreenManager::Maker maker)
{
    m_maker = maker;
    ScreenManager::setMaker(std::move(maker));
}

void HeadlessApp::switchTo(ScreenType type, long parameter)
{
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(type), parameter);
    run();
}

std::uint32_t HeadlessApp::screenPixel(int x, int y) const
{
    return m_windows->screenPixel({x, y}).value_or(0);
}

} // namespace harness
