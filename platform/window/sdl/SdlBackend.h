#pragma once

#include "platform/core/Waiter.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/sdl/X11Watch.h"

#include <SDL.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace plat {

// One native SDL window showing the composited phone screen scaled by an
// integer factor. It is also the loop's waiter: the UI thread sleeps in SDL's
// event wait, turns what it reads into messages, and presents the screen
// each time the loop goes idle. A window destroyed from outside is reported
// once on stderr and closes the main window, so the application ends through
// its usual shut-down; a display connection that breaks is reported and
// handed to the window system's display-lost handler. From then on nothing
// touches SDL and the loop waits only for wake-ups.
class SdlBackend final : public WindowBackend, public Waiter {
public:
    explicit SdlBackend(int scale = 2);
    ~SdlBackend() override;

    bool open(WindowSystem& system, Size screen) override;
    void present(const Surface& screen, const std::vector<Rect>& damage) override;
    void raise() override;
    void screenResized(Size screen) override;
    void setTitle(const std::string& title) override;
    Waiter* waiter() override { return this; }
    bool isHeadless() const override { return false; }
    bool windowLost() const override { return m_lost.load(); }

    void wait(std::optional<std::uint32_t> timeoutMs) override;
    // Any thread. At most one wake-up event is queued at a time.
    void wake() override;

private:
    void handle(const SDL_Event& event);
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    Point toScreen(int x, int y) const;
    void pumpX11();
    void lose(X11Watch::Loss loss);

    int m_scale;
    WindowSystem* m_system = nullptr; // owns this backend
    SDL_Window* m_window = nullptr;
    bool m_sdlStarted = false;
    Uint32 m_wakeEvent = 0;
    std::atomic<bool> m_wakePending{false};
    bool m_forcePresent = true;
    bool m_shown = false; // a first picture was put in the window
    std::string m_title = "DravikTV";
    std::set<SDL_Keycode> m_swallowed; // keys whose down was a desktop shortcut
    std::unique_ptr<X11Watch> m_x11;      // with the X11 video driver; UI thread
    int m_wakeFd = -1;                    // eventfd counting wake-ups for our own wait
    std::atomic<bool> m_ownWait{false};   // the X11 wait: poll on the connection and m_wakeFd
    std::atomic<bool> m_lost{false};
};

} // namespace plat
