/*
 * Replaces Xlib's process-wide error handlers while a watch exists and turns a lost window or
 * connection into one callback. The two handlers and the SDL event path all end in lose(), which
 * lets just the first loss through. Xlib handlers are plain functions with no user pointer, so
 * they reach the watch through a global.
 */
#include "platform/window/sdl/X11Watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace plat {

namespace {
X11Watch* g_watch = nullptr;
XErrorHandler g_previousError = nullptr;
XIOErrorHandler g_previousIoError = nullptr;
} // namespace

struct X11WatchHandlers {
    static int onError(Display* display, XErrorEvent* error)
    {
        X11Watch* watch = g_watch;
        // After a loss, errors are swallowed before the display is even compared, so late requests
        // for the dead window cannot reach the previous handler.
        if (watch && watch->m_loss.load() != X11Watch::Loss::NotLost)
            return 0;
        const bool ours = watch && display == watch->m_display && error->resourceid == watch->xWindow()
            && (error->error_code == BadWindow || error->error_code == BadDrawable);
        if (ours) {
            watch->lose(X11Watch::Loss::WindowDestroyed);
            return 0;
        }
        return g_previousError ? g_previousError(display, error) : 0;
    }

    // Xlib ends the process when this returns, and the call it interrupts
    // cannot go on: onLost is expected not to return.
    static int onIoError(Display* display)
    {
        if (X11Watch* watch = g_watch)
            watch->lose(X11Watch::Loss::ConnectionBroken);
        return g_previousIoError ? g_previousIoError(display) : 0;
    }
};

X11Watch::X11Watch(SDL_Window* window, void* display, std::function<void(Loss)> onLost)
    : m_window(window), m_display(display), m_onLost(std::move(onLost))
{
    g_watch = this;
    g_previousError = XSetErrorHandler(&X11WatchHandlers::onError);
    g_previousIoError = XSetIOErrorHandler(&X11WatchHandlers::onIoError);
}

X11Watch::~X11Watch()
{
    XSetErrorHandler(g_previousError);
    XSetIOErrorHandler(g_previousIoError);
    g_previousError = nullptr;
    g_previousIoError = nullptr;
    g_watch = nullptr;
}

std::unique_ptr<X11Watch> X11Watch::forWindow(SDL_Window* window, std::function<void(Loss)> onLost)
{
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the structure the caller was built with, so
    // it must be filled in before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    // The window's DestroyNotify arrives as a window-manager event.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return std::make_unique<X11Watch>(window, info.info.x11.display, std::move(onLost));
}

int X11Watch::connection() const { return ConnectionNumber(static_cast<Display*>(m_display)); }

unsigned long X11Watch::xWindow() const
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

void X11Watch::sdlEvent(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    // The id is compared with the current window, so a late notice for one that SDL has since
    // replaced does not count.
    if (x.type == DestroyNotify && x.xdestroywindow.window == xWindow())
        lose(Loss::WindowDestroyed);
}

void X11Watch::lose(Loss loss)
{
    Loss none = Loss::NotLost;
    // An X error and a DestroyNotify can both report the same destruction; the exchange succeeds
    // for the first, and the second returns without a callback.
    if (!m_loss.compare_exchange_strong(none, loss))
        return;
    if (m_onLost)
        m_onLost(loss);
}

const char* X11Watch::describe(Loss loss)
{
    switch (loss) {
    case Loss::NotLost:
        break;
    case Loss::WindowDestroyed:
        return "the window was destroyed by another program";
    case Loss::ConnectionBroken:
        return "the connection to the X display was lost";
    }
    return "";
}

} // namespace plat
