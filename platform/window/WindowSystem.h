#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/Message.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Surface.h"
#include "platform/window/Display.h"
#include "platform/window/ForegroundWindow.h"
#include "platform/window/FrameMailbox.h"
#include "platform/window/InputRouter.h"
#include "platform/window/ScreenPresenter.h"
#include "platform/window/TraceLog.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowRegistry.h"
#include "platform/window/WindowParams.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The windows of the application, the display they are shown on and the
// input routed to them. One exists at a time (current()); it owns its
// backend, and composes the parts that keep the windows (registry), the
// screen (presenter), the input (router), the pictures other threads hand
// over (mailbox) and the trace. Everything is for the UI thread except
// requestActivate(), requestClose(), submitFrame(), pictureSize() and trace().
class WindowSystem {
public:
    // Posted to the main window by requestActivate(); handled here, never
    // seen by the window's procedure.
    static constexpr MsgId kActivateRequest = 0xBF01;
    // Posted to the main window by submitFrame(); handled here too.
    static constexpr MsgId kFramesReady = 0xBF02;

    WindowSystem(std::unique_ptr<WindowBackend> backend, DisplayConfig display = {});
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // The live window system, or null.
    static WindowSystem* current();

    // Opens the backend (and installs its waiter). False when there is no display.
    bool open();

    WindowBackend& backend() { return *m_backend; }
    Display& display() { return m_display; }
    const Display& display() const { return m_display; }

    // Answers the class atom; 0 for an empty name or one already registered.
    std::uint16_t registerClass(const WindowClass& windowClass) { return m_registry.registerClass(windowClass); }
    bool isClassRegistered(const std::string& name) const { return m_registry.isClassRegistered(name); }

    // 0 when the class is not registered or a main window exists already.
    WindowId createWindow(WindowParams spec);
    // Removes the window, its queued messages and timers; sends nothing.
    bool destroyWindow(WindowId id);
    Window* window(WindowId id) { return m_registry.find(id); }
    const Window* window(WindowId id) const { return m_registry.find(id); }
    WindowId mainWindow() const { return m_registry.mainWindow(); }
    WindowId findWindow(const std::string& className, const std::string& title) const
    {
        return m_registry.findWindow(className, title);
    }

    bool moveWindow(WindowId id, const Rect& rect);
    bool showWindow(WindowId id, bool visible);
    // Top of its band.
    bool raiseWindow(WindowId id);
    bool setTitle(WindowId id, std::string title);
    // Answers the procedure it replaced (null when there was none).
    std::shared_ptr<WindowProc> setProc(WindowId id, WindowProc proc);
    void invalidate(WindowId id) { EventLoop::instance().invalidate(id); }
    // Paints now: the pending paint is dropped and Paint is sent.
    void updateWindow(WindowId id);

    std::optional<Point> clientToScreen(WindowId id, Point p) const;
    // The visible windows, bottom to top.
    std::vector<const Window*> stackingOrder() const;
    // The visible window that takes input at a screen point (0: none).
    WindowId hitTest(Point screen) const;

    // The composited screen, composed now.
    const Surface& screen();
    // A pixel of the composited screen (a8r8g8b8, opaque); nothing outside it.
    std::optional<std::uint32_t> screenPixel(Point p) const;
    bool screenshot(const std::filesystem::path& path);
    // Composes and hands the screen to the backend when it changed (always when forced).
    void present(bool force = false);
    // A window's surface was written outside the application's drawing (a
    // video frame): the screen is composed and presented again now.
    void surfaceChanged(WindowId id);
    // Any thread: the latest picture for a window (the video). The UI thread
    // copies it into the window's surface, scaled to it, and presents the
    // screen; pictures that arrive before it does replace each other.
    bool submitFrame(WindowId id, Surface frame);
    // Any thread: the size a picture for the window is shown at without
    // scaling (its client size); empty when there is no such window.
    Size pictureSize(WindowId id) const { return m_frames.pictureSize(id); }

    // Input, as the backend reads it or a test injects it. Keys go to the
    // focus window with key data; the key state is updated here, before the
    // message is queued.
    void keyDown(int virtualKey, std::uint16_t repeat = 1) { m_input.keyDown(virtualKey, repeat); }
    void keyUp(int virtualKey) { m_input.keyUp(virtualKey); }
    void keyPress(int virtualKey);
    // Pointer at screen coordinates; the window hit on the way down gets the
    // move and up messages too. Client coordinates go in the messages.
    WindowId pointerDown(Point screen) { return m_input.pointerDown(screen); }
    void pointerMove(Point screen) { m_input.pointerMove(screen); }
    void pointerUp(Point screen) { m_input.pointerUp(screen); }
    // Down and up at one point; answers the window hit.
    WindowId tap(Point screen);
    // Any thread: the user asked to close the application's window; Close is posted.
    bool requestClose();
    // Any thread: brings the main window to the front and posts Activate.
    bool requestActivate();
    // The display connection broke while the UI thread was inside one of the
    // backend's calls, which cannot finish and must not be returned to. The
    // backend calls the handler from there; it ends the process and does not
    // return. Without one, the backend's own end is taken.
    void setDisplayLostHandler(std::function<void()> handler) { m_displayLost = std::move(handler); }
    const std::function<void()>& displayLostHandler() const { return m_displayLost; }

    void setFocus(WindowId id) { m_input.setFocus(id); }
    WindowId focus() const { return m_input.focus(); }

    // The foreground model: the main window unless a test put another in front.
    ForegroundWindow foreground() const;
    void setForeground(ForegroundWindow other) { m_foreground = std::move(other); }
    void clearForeground() { m_foreground.reset(); }

    // One line per notable event (main window made, first picture shown in a
    // desktop window, raised, rotated) is appended to this file; empty: none.
    void setTracePath(std::filesystem::path path) { m_trace.setPath(std::move(path)); }
    void trace(const std::string& line) { m_trace.write(line); }

    // What a window without a procedure, or a procedure passing a message
    // on, gets: nothing is done.
    static LResult defaultProc(WindowId window, MsgId message, WParam wParam, LParam lParam);

private:
    LResult route(WindowId id, MsgId message, WParam wParam, LParam lParam);
    void onActivateRequest();
    void onFramesReady();
    void onRotated(Size before);

    std::unique_ptr<WindowBackend> m_backend;
    Display m_display;
    bool m_opened = false;
    WindowRegistry m_registry;
    InputRouter m_input{m_registry, m_display};
    ScreenPresenter m_presenter;
    FrameMailbox m_frames;
    TraceLog m_trace;
    std::function<void()> m_displayLost;
    std::optional<ForegroundWindow> m_foreground;
};

} // namespace plat
