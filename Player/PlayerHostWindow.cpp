/*
 * Wraps one child window for the video and turns presses on it into Tap events. Each operation
 * first goes through windows(), which confirms that the window is still there, so move and show
 * return false after it has gone and the destructor destroys nothing twice.
 */
#include "Player/PlayerHostWindow.h"

#include "Framework/events/Events.h"
#include "platform/window/WindowSystem.h"

PlayerHostWindow::~PlayerHostWindow()
{
    if (plat::WindowSystem* ws = windows())
        ws->destroyWindow(m_id);
}

plat::WindowSystem* PlayerHostWindow::windows() const
{
    plat::WindowSystem* ws = plat::WindowSystem::current();
    // The window system may have been replaced since create, and the same id could then belong to
    // another window, so the system is compared before the id is looked up.
    if (!ws || ws != m_windows || m_id == 0 || !ws->window(m_id))
        return nullptr;
    return ws;
}

bool PlayerHostWindow::create(const plat::Rect& rect)
{
    plat::WindowSystem* ws = plat::WindowSystem::current();
    if (!ws)
        return false;
    if (!ws->isClassRegistered(kClassName))
        ws->registerClass({kClassName, 0xFF000000});
    plat::WindowParams spec;
    spec.kind = plat::WindowKind::Child;
    spec.className = kClassName;
    spec.rect = rect;
    spec.visible = false;
    // Captures `this`, so the object must stay at one address while its window exists; the host
    // keeps it in a unique_ptr.
    spec.proc = [this](plat::WindowId, plat::MsgId m, plat::WParam w, plat::LParam l) { return onMessage(m, w, l); };
    m_id = ws->createWindow(std::move(spec));
    m_windows = m_id != 0 ? ws : nullptr;
    return m_id != 0;
}

bool PlayerHostWindow::exists() const { return windows() != nullptr; }

bool PlayerHostWindow::move(const plat::Rect& rect)
{
    plat::WindowSystem* ws = windows();
    return ws && ws->moveWindow(m_id, rect);
}

bool PlayerHostWindow::show(bool visible)
{
    plat::WindowSystem* ws = windows();
    return ws && ws->showWindow(m_id, visible);
}

plat::LResult PlayerHostWindow::onMessage(plat::MsgId message, plat::WParam, plat::LParam lParam)
{
    if (message == plat::msg::LButtonDown && host) {
        // x is in the low word and y in the high one: 1310730 is 20 * 65536 + 10, a tap at 10, 20.
        // Presses before the host has set `host` are dropped.
        const auto packed = static_cast<std::uintptr_t>(lParam);
        Events::postEvent(KivoEvent::Tap, static_cast<int>(plat::loWord(packed)), static_cast<int>(plat::hiWord(packed)),
                          kTapSource);
    }
    return 0;
}
