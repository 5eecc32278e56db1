#pragma once

#include <SDL.h>

#include <atomic>
#include <functional>
#include <memory>

namespace plat {

// Watches the X connection under the desktop window. Xlib's own handlers end
// the process on the spot when the window is destroyed by another client or
// the connection breaks (the server went away, or the client was killed),
// and the process then falls over in its exit handlers. This one calls
// `onLost` once instead:
// - WindowDestroyed (an error about our window, or its DestroyNotify): the
//   connection still works, every later X error is ignored, and the
//   application can shut down through its loop;
// - ConnectionBroken: called from inside the Xlib call that found it, which
//   cannot go on; `onLost` must end the process and not return (if it does,
//   Xlib's end follows).
//
// One watch at a time, made and destroyed on the UI thread; Xlib calls the
// handlers on the thread making the X call, and only the UI thread makes
// any on this display.
class X11Watch {
public:
    enum class Loss { NotLost, WindowDestroyed, ConnectionBroken };

    // A watch over `window` when SDL shows it through X11, else null.
    static std::unique_ptr<X11Watch> forWindow(SDL_Window* window, std::function<void(Loss)> onLost);
    // `display` is the window's Xlib Display*.
    X11Watch(SDL_Window* window, void* display, std::function<void(Loss)> onLost);
    ~X11Watch(); // puts back the handlers it replaced
    X11Watch(const X11Watch&) = delete;
    X11Watch& operator=(const X11Watch&) = delete;

    Loss loss() const { return m_loss.load(); }
    // The connection's file descriptor, to wait on.
    int connection() const;
    // SDL's window-manager events: our window's DestroyNotify is a loss.
    void sdlEvent(const SDL_Event& event);

    static const char* describe(Loss loss);

private:
    friend struct X11WatchHandlers;
    void lose(Loss loss);
    // SDL makes a new X window when it changes how it draws into it, so the
    // id is looked up each time; 0 when there is none.
    unsigned long xWindow() const;

    SDL_Window* m_window;
    void* m_display;
    std::function<void(Loss)> m_onLost;
    std::atomic<Loss> m_loss{Loss::NotLost};
};

} // namespace plat
