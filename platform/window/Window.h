#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/Message.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Surface.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// Bands of the stacking order, bottom to top.
enum class WindowKind {
    Main,    // the application's window; rect in screen coordinates
    Child,   // a plain child of the main window (the video); rect in main-client coordinates
    TopMost, // a child above every plain child (overlays, the HTML pane); main-client coordinates
    Bar,     // a bar of the shell (the soft-key bar); rect in screen coordinates, over the main window
};

// One window's state. Owned by the WindowRegistry; changed through it, so that
// the stacking order and the surfaces stay consistent. The surface is the
// client area (rect size) and is read and written on the UI thread only.
class Window {
public:
    Window(WindowId id, WindowKind kind, std::string className, std::string title, std::uint32_t background);

    WindowId id() const { return m_id; }
    WindowKind kind() const { return m_kind; }
    const std::string& className() const { return m_className; }
    const std::string& title() const { return m_title; }
    const Rect& rect() const { return m_rect; }
    bool visible() const { return m_visible; }
    std::uint64_t z() const { return m_z; }
    std::uint32_t background() const { return m_background; }

    Surface& surface() { return m_surface; }
    const Surface& surface() const { return m_surface; }

    // Shared so that a procedure replaced or a window destroyed during its
    // own call stays alive until the call returns.
    std::shared_ptr<WindowProc> proc() const { return m_proc; }

private:
    friend class WindowRegistry;

    void setRect(const Rect& rect); // a new size refills the surface with the background
    void setProc(WindowProc proc) { m_proc = std::make_shared<WindowProc>(std::move(proc)); }

    WindowId m_id;
    WindowKind m_kind;
    std::string m_className;
    std::string m_title;
    std::uint32_t m_background;
    Rect m_rect;
    bool m_visible = false;
    std::uint64_t m_z = 0;
    Surface m_surface;
    std::shared_ptr<WindowProc> m_proc;
};

} // namespace plat
