#include "platform/window/sdl/SdlBackend.h"

#include "platform/core/EventLoop.h"
#include "platform/core/KeyState.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/sdl/SdlKeyMap.h"
#include "platform/window/sdl/X11Watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace plat {

SdlBackend::SdlBackend(int scale)
    : m_scale(std::clamp(scale, 1, 8)), m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

SdlBackend::~SdlBackend()
{
    m_ownWait.store(false);
    m_x11.reset();
    // A lost window or display is left as it is: tearing SDL down would make
    // X calls that can only fail, and Xlib's handlers would end the process.
    if (!m_lost.load()) {
        if (m_window)
            SDL_DestroyWindow(m_window);
        if (m_sdlStarted)
            SDL_Quit();
    }
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

bool SdlBackend::open(WindowSystem& system, Size screen)
{
    m_system = &system;
    // The process handles its own termination signals (as a close).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window surface is plain shared memory put to the X server, not a
    // texture drawn through OpenGL: on a machine without a GPU that is a
    // software renderer with its threads and memory, for the same pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "DravikTV: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    m_sdlStarted = true;
    m_wakeEvent = SDL_RegisterEvents(1);
    if (m_wakeEvent == static_cast<Uint32>(-1)) {
        std::fprintf(stderr, "DravikTV: no SDL user event left\n");
        return false;
    }
    m_window = SDL_CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                screen.width * m_scale, screen.height * m_scale, SDL_WINDOW_SHOWN);
    if (!m_window) {
        std::fprintf(stderr, "DravikTV: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    SDL_StopTextInput();
    m_x11 = X11Watch::forWindow(m_window, [this](X11Watch::Loss loss) { lose(loss); });
    m_ownWait.store(m_x11 && m_wakeFd >= 0 && m_x11->connection() >= 0);
    if (m_x11 && !m_ownWait.load())
        m_x11.reset();
    return true;
}

void SdlBackend::lose(X11Watch::Loss loss)
{
    if (m_lost.exchange(true))
        return;
    std::fprintf(stderr, "DravikTV: %s; shutting down\n", X11Watch::describe(loss));
    if (loss != X11Watch::Loss::ConnectionBroken) {
        m_system->requestClose();
        return;
    }
    // Inside the X call that broke: no way back to the loop.
    if (const auto& end = m_system->displayLostHandler())
        end();
}

namespace {
// The window surface's format holds our a8r8g8b8 pixels as they are (the
// alpha byte, if any, is not shown).
bool sameLayout(const SDL_Surface& target)
{
    const Uint32 f = target.format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

// `r` of the screen into the target at `scale` times its size, each pixel a
// scale x scale block; the target is exactly the scaled screen.
void scaleRect(const Surface& screen, const Rect& r, int scale, SDL_Surface& target)
{
    auto* base = static_cast<std::uint8_t*>(target.pixels);
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * scale * sizeof(std::uint32_t);
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* src = screen.row(y) + r.left;
        auto* first = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(y) * scale * target.pitch)
            + static_cast<std::size_t>(r.left) * scale;
        if (scale == 1) {
            std::copy(src, src + r.width(), first);
            continue;
        }
        std::uint32_t* dst = first;
        for (int x = 0; x < r.width(); ++x)
            dst = std::fill_n(dst, scale, src[x]);
        for (int k = 1; k < scale; ++k)
            std::memcpy(reinterpret_cast<std::uint8_t*>(first) + static_cast<std::size_t>(k) * target.pitch, first,
                        bytes);
    }
}
} // namespace

void SdlBackend::present(const Surface& screen, const std::vector<Rect>& damage)
{
    if (!m_window || m_lost.load() || screen.empty() || damage.empty())
        return;
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target)
        return;
    const Rect bounds = Rect::fromSize(0, 0, screen.width(), screen.height());
    std::vector<SDL_Rect> rects;
    rects.reserve(damage.size());
    for (const Rect& d : damage) {
        const Rect r = d.intersected(bounds);
        if (!r.isEmpty())
            rects.push_back({r.left * m_scale, r.top * m_scale, r.width() * m_scale, r.height() * m_scale});
    }
    if (rects.empty())
        return;
    if (sameLayout(*target) && target->w == screen.width() * m_scale && target->h == screen.height() * m_scale
        && SDL_LockSurface(target) == 0) {
        for (const Rect& d : damage)
            scaleRect(screen, d.intersected(bounds), m_scale, *target);
        SDL_UnlockSurface(target);
    } else {
        // Another pixel format, or a window between two sizes: SDL converts
        // and scales the whole screen.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(screen.data()),
                                                                 screen.width(), screen.height(), 32, screen.stride(),
                                                                 SDL_PIXELFORMAT_ARGB8888);
        if (!source)
            return;
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_Rect to{0, 0, screen.width() * m_scale, screen.height() * m_scale};
        SDL_BlitScaled(source, nullptr, target, &to);
        SDL_FreeSurface(source);
        rects.assign(1, SDL_Rect{0, 0, target->w, target->h});
    }
    SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size()));
    if (!m_shown) {
        m_shown = true;
        m_system->trace("window-shown");
    }
}

void SdlBackend::raise()
{
    if (!m_window || m_lost.load())
        return;
    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(m_window);
    SDL_RaiseWindow(m_window);
}

void SdlBackend::screenResized(Size screen)
{
    if (m_window && !m_lost.load())
        SDL_SetWindowSize(m_window, screen.width * m_scale, screen.height * m_scale);
    m_forcePresent = true;
}

void SdlBackend::setTitle(const std::string& title)
{
    m_title = title;
    if (m_window && !m_lost.load())
        SDL_SetWindowTitle(m_window, m_title.c_str());
}

void SdlBackend::wait(std::optional<std::uint32_t> timeoutMs)
{
    const int timeout = timeoutMs ? static_cast<int>(std::min<std::uint32_t>(*timeoutMs, INT_MAX)) : -1;
    if (!m_x11) {
        if (m_system) {
            m_system->present(m_forcePresent);
            m_forcePresent = false;
        }
        SDL_Event event;
        if (!(timeoutMs ? SDL_WaitEventTimeout(&event, timeout) : SDL_WaitEvent(&event)))
            return;
        do {
            handle(event);
        } while (SDL_PollEvent(&event));
        return;
    }
    // With X11 the wait is our own, on the connection and the wake-up
    // counter: SDL's wakes through a second X connection from other threads,
    // so a broken display could be found first on one of them.
    if (!m_lost.load() && m_system) {
        m_system->present(m_forcePresent);
        m_forcePresent = false;
    }
    // Drained first: X events already read into Xlib's queue do not show on
    // the connection.
    pumpX11();
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_lost.load() ? -1 : m_x11->connection(), POLLIN, 0}};
    if (::poll(fds, 2, timeout) > 0 && (fds[0].revents & POLLIN)) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
    }
    pumpX11();
}

void SdlBackend::pumpX11()
{
    SDL_Event event;
    while (!m_lost.load() && SDL_PollEvent(&event))
        handle(event);
}

void SdlBackend::wake()
{
    if (m_ownWait.load()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
        return;
    }
    if (!m_sdlStarted || m_wakePending.exchange(true))
        return;
    SDL_Event event{};
    event.type = m_wakeEvent;
    if (SDL_PushEvent(&event) != 1)
        m_wakePending.store(false);
}

Point SdlBackend::toScreen(int x, int y) const
{
    return {x / m_scale, y / m_scale};
}

void SdlBackend::handle(const SDL_Event& event)
{
    if (event.type == m_wakeEvent) {
        m_wakePending.store(false);
        return;
    }
    auto& loop = EventLoop::instance();
    switch (event.type) {
    case SDL_SYSWMEVENT:
        if (m_x11)
            m_x11->sdlEvent(event);
        break;
    case SDL_QUIT:
        m_system->requestClose();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_system->requestClose();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            m_forcePresent = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            loop.post(m_system->mainWindow(), msg::Activate, activate::Active, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            loop.post(m_system->mainWindow(), msg::Activate, activate::Inactive, 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Another application covers the phone's screen.
            m_system->setForeground({m_system->display().bounds(), "Desktop"});
            break;
        case SDL_WINDOWEVENT_RESTORED:
            m_system->clearForeground();
            m_forcePresent = true;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        handleKey(event.key, true);
        break;
    case SDL_KEYUP:
        handleKey(event.key, false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            m_system->pointerDown(toScreen(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.state & SDL_BUTTON_LMASK)
            m_system->pointerMove(toScreen(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            m_system->pointerUp(toScreen(event.button.x, event.button.y));
        break;
    default:
        break;
    }
}

void SdlBackend::handleKey(const SDL_KeyboardEvent& key, bool down)
{
    const SDL_Keycode sym = key.keysym.sym;
    if (down && sym == SDLK_r && (key.keysym.mod & KMOD_CTRL)) {
        // Ctrl+R turns the phone: portrait and a quarter turn.
        m_swallowed.insert(sym);
        if (!key.repeat) {
            Display& display = m_system->display();
            display.setRotation(display.rotation() == rotation::None ? rotation::By270 : rotation::None);
        }
        return;
    }
    if (!down && m_swallowed.erase(sym) != 0)
        return;
    const int virtualKey = virtualKeyFor(sym);
    if (virtualKey == 0)
        return;
    if (down)
        m_system->keyDown(virtualKey);
    else
        m_system->keyUp(virtualKey);
}

} // namespace plat
