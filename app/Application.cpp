#include "app/Application.h"

#include "Core/App.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/base/ScreenType.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "app/ApplicationHooks.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/UrlOpener.h"
#include "platform/shell/WindowMessageBoxPresenter.h"
#include "platform/shell/XdgOpenLauncher.h"
#include "platform/window/WindowSystem.h"

#include <memory>

namespace {

std::unique_ptr<App> g_app; // made at start, deleted at the orderly end
plat::WindowMessageBoxPresenter g_boxes;
plat::XdgOpenLauncher g_browser;
int g_instanceToken = 0; // stands for the application instance handle

bool start(const StartContext& context)
{
    plat::MessageBox::setPresenter(&g_boxes);
    if (plat::WindowSystem* ws = plat::WindowSystem::current(); ws && !ws->backend().isHeadless())
        plat::UrlOpener::setLauncher(&g_browser);

    g_app = std::make_unique<App>();
    Utils::setEpoch(context.epoch);
    Utils::setSystime([f = context.localTime](std::int64_t s, SystemTime& out) { f(s, out); });
    g_app->setWindow(context.window);
    g_app->setInstance(&g_instanceToken);
    // A failed start leaves the application as it is: the process ends.
    return g_app->startUp();
}

void sessionCheck()
{
    // Any value but "0" (none on a first run) means the last run did not end
    // cleanly, so the guide cache may be half written.
    if (PropertyManager::getProperty("Session") != "0")
        Guide::deleteCache();
    PropertyManager::setProperty("Session", "1");
}

void postFirstScreen()
{
    const std::string ftr = PropertyManager::getProperty("FTR");
    const std::string noWarning = PropertyManager::getProperty("NoDataWarningAtStartup");
    const ScreenType first = ftr != "1" && noWarning == "1" ? ScreenType::SplashScreen : ScreenType::DataWarningScreen;
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(first));
}

bool handleEvent(plat::WindowId window, plat::MsgId message, plat::WParam wParam, plat::LParam lParam)
{
    return g_app && g_app->handleEvent(window, message, wParam, lParam);
}

void shutDown()
{
    // A first run counts as done once the subscriber got past the data
    // warning and the splash screen.
    const ScreenType current = Utils::getCurrentScreen();
    if (PropertyManager::getProperty("FTR") == "1" && current != ScreenType::DataWarningScreen
        && current != ScreenType::SplashScreen)
        PropertyManager::setProperty("FTR", "0");
    if (g_app) {
        g_app->shutDown(); // also marks the session clean, after the guide cache
        g_app.reset();
    }
    plat::MessageBox::setPresenter(nullptr);
    plat::UrlOpener::setLauncher(nullptr);
}

} // namespace

void installApplication()
{
    ApplicationHooks& hooks = applicationHooks();
    hooks.start = start;
    hooks.sessionCheck = sessionCheck;
    hooks.postFirstScreen = postFirstScreen;
    hooks.handleEvent = handleEvent;
    hooks.shutDown = shutDown;
}
