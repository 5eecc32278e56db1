/*
 * Turns key and pointer input into messages posted to windows. Keys go to the focus window, while
 * a pointer press picks its target by hit test and keeps it for the moves and the release that
 * follow. KeyState is updated by the key calls and read back for the modifier bits of pointer
 * messages.
 */
#include "platform/window/InputRouter.h"

#include "platform/core/KeyState.h"
#include "platform/window/KeyData.h"
#include "platform/window/WindowStacking.h"

namespace plat {

WindowId InputRouter::focus() const
{
    // A focus window that no longer exists is passed over in favour of the main window.
    if (m_focus != 0 && m_windows.find(m_focus) != nullptr)
        return m_focus;
    return m_windows.mainWindow();
}

void InputRouter::forget(WindowId id)
{
    if (m_focus == id)
        m_focus = 0;
    if (m_captured == id)
        m_captured = 0;
}

void InputRouter::keyDown(int virtualKey, std::uint16_t repeat)
{
    // Read before the state is set, or each press would look like a repeat.
    const bool wasDown = KeyState::isDown(virtualKey);
    KeyState::setDown(virtualKey, true);
    if (WindowId target = focus())
        EventLoop::instance().post(target, msg::KeyDown, static_cast<WParam>(virtualKey),
                                   keydata::make(repeat, wasDown, false));
}

void InputRouter::keyUp(int virtualKey)
{
    KeyState::setDown(virtualKey, false);
    if (WindowId target = focus())
        EventLoop::instance().post(target, msg::KeyUp, static_cast<WParam>(virtualKey), keydata::make(1, true, true));
}

WParam InputRouter::pointerKeys(bool buttonDown) const
{
    WParam keys = buttonDown ? WParam{mousekey::LeftButton} : WParam{0};
    if (KeyState::isDown(vk::Shift))
        keys |= mousekey::Shift;
    if (KeyState::isDown(vk::Control))
        keys |= mousekey::Control;
    return keys;
}

bool InputRouter::postPointer(WindowId target, MsgId message, Point screenPoint, bool buttonDown)
{
    auto origin = WindowStacking::clientToScreen(m_windows, target, {0, 0});
    if (!origin)
        return false;
    // Can be negative or past the window's edge while a captured pointer is dragged outside it.
    const Point client{screenPoint.x - origin->x, screenPoint.y - origin->y};
    return EventLoop::instance().post(target, message, pointerKeys(buttonDown), makeLong(client.x, client.y));
}

WindowId InputRouter::pointerDown(Point screenPoint)
{
    // A press that hits no window stores 0, so its moves and release are dropped.
    m_captured = WindowStacking::hitTest(m_windows, m_display, screenPoint);
    if (m_captured != 0)
        postPointer(m_captured, msg::LButtonDown, screenPoint, true);
    return m_captured;
}

void InputRouter::pointerMove(Point screenPoint)
{
    if (m_captured != 0)
        postPointer(m_captured, msg::MouseMove, screenPoint, true);
}

void InputRouter::pointerUp(Point screenPoint)
{
    if (m_captured != 0)
        postPointer(m_captured, msg::LButtonUp, screenPoint, false);
    // Released only after the post, which still needs the target.
    m_captured = 0;
}

} // namespace plat
