#include "app/Shell.h"

#include "app/ApplicationHooks.h"
#include "app/TimeFunctions.h"
#include "platform/core/EventLoop.h"
#include "platform/core/KeyState.h"
#include "platform/store/AppFolder.h"
#include "platform/window/TerminationSignals.h"
#include "platform/window/WindowConfig.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

using namespace plat;

namespace {

struct DeferredDestroy {
    WParam wParam;
    LParam lParam;
};

// Module state; UI thread only, except the window id the signal thread reads.
std::atomic<WindowId> g_mainWindow{0};
int g_procDepth = 0;              // mainWndProc calls on the stack
bool g_outerDispatchOfDestroy = false; // the outermost loop is dispatching a Destroy to the main window
bool g_destroyHandled = false;
std::optional<DeferredDestroy> g_deferredDestroy;
SingleInstance* g_instance = nullptr; // appMain's, while it runs
TerminationSignals* g_signals = nullptr; // appMain's, while it runs

struct ProcDepth {
    ProcDepth() { ++g_procDepth; }
    ~ProcDepth() { --g_procDepth; }
    ProcDepth(const ProcDepth&) = delete;
    ProcDepth& operator=(const ProcDepth&) = delete;
};

// The orderly end runs once, and only when the outermost loop hands the
// Destroy straight to this window: one reaching it during start-up, from a
// nested loop (a message box) or from inside another message's handling
// waits until the outermost loop has control again.
void handleDestroy(WParam wParam, LParam lParam)
{
    if (g_destroyHandled)
        return;
    if (!g_outerDispatchOfDestroy || g_procDepth != 1) {
        if (!g_deferredDestroy)
            g_deferredDestroy = DeferredDestroy{wParam, lParam};
        return;
    }
    g_destroyHandled = true;
    g_deferredDestroy.reset();
    applicationHooks().shutDown();
    EventLoop::instance().postQuit(0);
}

// The display connection broke inside a window-system call that cannot go
// on: the orderly end runs from here, and the process ends without going
// back to the loop.
[[noreturn]] void endWithoutDisplay()
{
    if (!g_destroyHandled) {
        g_destroyHandled = true;
        applicationHooks().shutDown();
    }
    if (g_instance)
        g_instance->close();
    std::fprintf(stderr, "DravikTV: ended after losing its window\n");
    std::fflush(nullptr);
    std::_Exit(1);
}

void postDeferredDestroy()
{
    if (!g_deferredDestroy || g_destroyHandled)
        return;
    const DeferredDestroy d = *g_deferredDestroy;
    g_deferredDestroy.reset();
    EventLoop::instance().post(g_mainWindow.load(), msg::Destroy, d.wParam, d.lParam);
}

// What the desktop keys stand for, shown once the window is up.
constexpr const char* kKeysLine =
    "DravikTV: window open. Keys: arrows move, Enter selects, F1/F2 are the soft keys, "
    "Escape closes a menu or message box and leaves full screen, 0-9 digits, Ctrl+R turns the phone";

} // namespace

WindowId mainWindow()
{
    return g_mainWindow.load();
}

void resetShell()
{
    g_mainWindow.store(0);
    g_procDepth = 0;
    g_outerDispatchOfDestroy = false;
    g_destroyHandled = false;
    g_deferredDestroy.reset();
}

std::uint16_t registerWindowClass(WindowSystem& windows, const std::string& className)
{
    return windows.registerClass(WindowClass{className, 0xFFFFFFFF});
}

LResult mainWndProc(WindowId window, MsgId message, WParam wParam, LParam lParam)
{
    ProcDepth depth;
    switch (message) {
    case msg::Close:
        // The window is not destroyed here: the posted Destroy ends the run.
        EventLoop::instance().post(window, msg::Destroy, wParam, lParam);
        return 0;
    case msg::Destroy:
        handleDestroy(wParam, lParam);
        return 0;
    default:
        break;
    }
    if (applicationHooks().handleEvent(window, message, wParam, lParam))
        return 0;
    return WindowSystem::defaultProc(window, message, wParam, lParam);
}

bool initInstance(WindowSystem& windows, SingleInstance& instance)
{
    switch (instance.acquire()) {
    case SingleInstance::Role::Second:
        if (instance.activateFirst()) {
            std::printf("DravikTV: already running; brought the running copy to the front\n");
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "DravikTV: another copy is running but did not answer\n");
        }
        return false;
    case SingleInstance::Role::Failed:
        std::fprintf(stderr, "DravikTV: the application folder cannot be used; starting without the single-copy check\n");
        break;
    case SingleInstance::Role::First:
        break;
    }

    if (registerWindowClass(windows, kWindowClassName) == 0)
        return false;
    if (!windows.open())
        return false;
    if (g_signals)
        g_signals->start();
    WindowParams spec;
    spec.kind = WindowKind::Main;
    spec.className = kWindowClassName;
    spec.title = kWindowTitle;
    spec.proc = mainWndProc;
    const WindowId window = windows.createWindow(std::move(spec));
    if (window == 0)
        return false;
    g_mainWindow.store(window);
    if (instance.role() == SingleInstance::Role::First && !instance.listen([&windows] { windows.requestActivate(); }))
        std::fprintf(stderr, "DravikTV: a later copy will not be able to bring this one to the front\n");

    if (!applicationHooks().start(StartContext{window, getEpochSeconds, epochToSystemTime}))
        return false;

    windows.showWindow(window, true);
    windows.updateWindow(window);
    // After the first picture: the session mark is a settings write that
    // waits for the disk. Nothing up to here reads or writes the guide cache,
    // and the first screen is only posted once this returns.
    applicationHooks().sessionCheck();
    return true;
}

AcceleratorTable acceleratorTable()
{
    return AcceleratorTable({{vk::A, true, kCommandCtrlA}, {vk::Q, true, kCommandCtrlQ}});
}

int runMessageLoop(const AcceleratorTable& table)
{
    auto& loop = EventLoop::instance();
    postDeferredDestroy();
    Message m;
    while (loop.getMessage(m)) {
        if (!table.translate(m)) {
            loop.translate(m);
            g_outerDispatchOfDestroy = m.id == msg::Destroy && m.window == g_mainWindow.load();
            loop.dispatch(m);
            g_outerDispatchOfDestroy = false;
        }
        postDeferredDestroy();
    }
    return static_cast<int>(m.wParam);
}

int appMain()
{
    // First, so that every later thread has these signals blocked; its own
    // thread starts once the window system is open.
    TerminationSignals signals([](int) { EventLoop::instance().post(g_mainWindow.load(), msg::Close); });
    g_signals = &signals;

    std::string configError;
    const std::optional<WindowConfig> config = WindowConfig::fromEnvironment(configError);
    if (!config) {
        std::fprintf(stderr, "%s\n", configError.c_str());
        g_signals = nullptr;
        return 2;
    }
    WindowSystem windows(config->makeBackend(), config->display);
    windows.setTracePath(config->tracePath);
    // Declared after the window system: its listener stops before the windows go.
    SingleInstance instance(AppFolder::path());
    g_instance = &instance;
    windows.setDisplayLostHandler(endWithoutDisplay);

    if (!initInstance(windows, instance)) {
        g_instance = nullptr;
        g_signals = nullptr;
        return 0;
    }
    if (!config->headless) {
        std::printf("%s\n", kKeysLine);
        std::fflush(stdout);
    }
    const AcceleratorTable table = acceleratorTable();
    applicationHooks().postFirstScreen();
    const int status = runMessageLoop(table);
    g_instance = nullptr;
    g_signals = nullptr;
    // The orderly end has run, but the window did not close by choice.
    if (windows.backend().windowLost()) {
        std::fprintf(stderr, "DravikTV: ended after losing its window\n");
        return 1;
    }
    return status;
}
