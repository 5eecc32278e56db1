#pragma once

#include "platform/core/Message.h"
#include "platform/gfx/Rect.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

class WindowSystem;

// The pane of the HTML viewer: a top-most child window of the main window,
// above the video and raised over the other top-most windows when shown.
// There is no web engine: the pane keeps the address it was sent to, records
// every request (navigate, show, hide, focus) in order, and paints a
// placeholder naming the address, which is what the desktop shows.
// UI thread only.
class HtmlPane {
public:
    // The window class the viewer library registers.
    static constexpr const char* kClassName = "DISPLAYCLASS";

    enum class Call { Navigate, Show, Hide, Focus };
    struct Record {
        Call call;
        std::string address; // Navigate only
        friend bool operator==(const Record&, const Record&) = default;
    };

    // Registers the pane's window class with the window system in force
    // (once; again is fine). False without a window system.
    static bool initialize();
    // A hidden pane at (0, 0), 0 x 0, over `parent` (the main window). Null
    // without a window system, before initialize(), or without that window.
    static std::unique_ptr<HtmlPane> create(WindowId parent);
    ~HtmlPane();
    HtmlPane(const HtmlPane&) = delete;
    HtmlPane& operator=(const HtmlPane&) = delete;

    WindowId window() const { return m_window; }
    // Its window is there in the window system in force.
    bool alive() const;

    // Main-client coordinates. False when the window is gone.
    bool move(const Rect& rect);
    bool navigate(const std::string& address);
    bool show();
    bool hide();
    // Takes the keyboard focus.
    bool focus();

    bool isShown() const;
    Rect rect() const;
    const std::string& address() const { return m_address; }
    const std::vector<Record>& calls() const { return m_calls; }

private:
    HtmlPane(WindowSystem& windows, WindowId window) : m_windows(&windows), m_window(window) {}
    void paint();

    WindowSystem* m_windows; // the system that made the window
    WindowId m_window;
    std::string m_address;
    std::vector<Record> m_calls;
};

} // namespace plat
