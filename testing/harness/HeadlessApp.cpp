/*
 * Runs one App on a HeadlessRig, passing the main window's messages to it. The constructor and
 * restart() both build the App through makeApp() once the rig is up, and tearDown() ends it while
 * the rig's windows still exist. The caller starts the App itself with start(), and input or
 * posted events take effect when the pump runs.
 */
#include "testing/harness/HeadlessApp.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/events/Events.h"
#include "platform/store/RegistryStore.h"

#include <stdexcept>

namespace harness {

HeadlessApp::HeadlessApp(plat::Size display)
{
    rig::HeadlessRig::Options options;
    options.home = "dravik-app";
    options.display.naturalSize = display;
    options.record = false;
    // The rig's own timer table stays off, so RunCallback messages reach the handler and thus the
    // App.
    options.alerts = true;
    // Set before the rig starts, since that makes the main window. Messages that come before
    // makeApp() find no App and are dropped.
    m_rig.setHandler([this](const plat::Message& m) {
        // The executable's shell handles close and destroy itself.
        if (m.id != plat::msg::Destroy && m_app)
            m_app->handleEvent(m.window, m.id, m.wParam, m.lParam);
    });
    if (!m_rig.start(std::move(options)))
        throw std::runtime_error("headless application: " + m_rig.error());
    makeApp();
}

HeadlessApp::~HeadlessApp() { tearDown(); }

void HeadlessApp::restart()
{
    tearDown();
    if (!m_rig.restart())
        throw std::runtime_error("headless application: " + m_rig.error());
    makeApp();
    // tearDown() has cleared the maker in ScreenManager; m_maker is the copy that outlasts it.
    if (m_maker)
        ScreenManager::setMaker(m_maker);
}

void HeadlessApp::makeApp()
{
    m_app = std::make_unique<App>();
    m_app->setWindow(m_rig.main());
    m_app->setInstance(&m_instanceToken);
}

void HeadlessApp::tearDown()
{
    // An App that was made but never started is destroyed without a shut-down.
    if (m_app && m_app->isStarted())
        m_app->shutDown();
    m_app.reset();
    // The maker is set through a static call and would otherwise outlive this object.
    ScreenManager::setMaker(nullptr);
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
    // An empty id leaves a UID already in the store as it is.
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
    // The copy comes first, because the next line moves the maker away.
    m_maker = maker;
    ScreenManager::setMaker(std::move(maker));
}

void HeadlessApp::switchTo(ScreenType type, long parameter)
{
    // Posting only queues the switch; run() then lets the pump deliver it before this returns.
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(type), parameter);
    run();
}

std::uint32_t HeadlessApp::screenPixel(int x, int y) const
{
    return m_rig.windows().screenPixel({x, y}).value_or(0);
}

} // namespace harness
