#pragma once

#include "platform/core/Message.h"
#include "platform/gfx/Rect.h"

class PlayerHost;
namespace plat {
class WindowSystem;
}

// The window the video is shown in: a plain child of the main window, black
// until a picture arrives. A tap on it becomes the tap event with source 256.
// UI thread only.
class PlayerHostWindow {
public:
    static constexpr const char* kClassName = "DravikPlayerHost";
    static constexpr std::intptr_t kTapSource = 256;

    PlayerHostWindow() = default;
    ~PlayerHostWindow();
    PlayerHostWindow(const PlayerHostWindow&) = delete;
    PlayerHostWindow& operator=(const PlayerHostWindow&) = delete;

    // Makes the window, hidden, at `rect` (main-client coordinates). False
    // when there is no window system or it refused.
    bool create(const plat::Rect& rect);
    // True while the window system that made the window still has it.
    bool exists() const;
    plat::WindowId id() const { return m_id; }
    bool move(const plat::Rect& rect);
    bool show(bool visible);

    PlayerHost* host = nullptr; // not owned: the host owns this window

private:
    plat::LResult onMessage(plat::MsgId message, plat::WParam wParam, plat::LParam lParam);
    plat::WindowSystem* windows() const;

    plat::WindowSystem* m_windows = nullptr; // the system the window belongs to
    plat::WindowId m_id = 0;
};
