#include "platform/window/sdl/SdlBackend.h"

#include "platform/core/EventLoop.h"
#include "platform/core/KeyState.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/sdl/SdlKeyMap.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace plat {

SdlBackend::SdlBackend(int scale)
    : m_scale(std::clamp(scale, 1, 8))
{
}

SdlBackend::~SdlBackend()
{
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_sdlStarted)
        SDL_Quit();
}

bool SdlBackend::open(WindowSystem& system, Size screen)
{
    m_system = &system;
    // The process handles its own termination signals (as a close).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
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
    return true;
}

void SdlBackend::present(const Surface& screen)
{
    if (!m_window || screen.empty())
        return;
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target)
        return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(screen.data()),
                                                             screen.width(), screen.height(), 32, screen.stride(),
                                                             SDL_PIXELFORMAT_ARGB8888);
    if (!source)
        return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect to{0, 0, screen.width() * m_scale, screen.height() * m_scale};
    SDL_BlitScaled(source, nullptr, target, &to);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(m_window);
}

void SdlBackend::raise()
{
    if (!m_window)
        return;
    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(m_window);
    SDL_RaiseWindow(m_window);
}

void SdlBackend::screenResized(Size screen)
{
    if (m_window)
        SDL_SetWindowSize(m_window, screen.width * m_scale, screen.height * m_scale);
    m_forcePresent = true;
}

void SdlBackend::setTitle(const std::string& title)
{
    m_title = title;
    if (m_window)
        SDL_SetWindowTitle(m_window, m_title.c_str());
}

void SdlBackend::wait(std::optional<std::uint32_t> timeoutMs)
{
    if (m_system) {
        m_system->present(m_forcePresent);
        m_forcePresent = false;
    }
    SDL_Event event;
    const int got = timeoutMs ? SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::uint32_t>(*timeoutMs, INT_MAX)))
                              : SDL_WaitEvent(&event);
    if (!got)
        return;
    do {
        handle(event);
    } while (SDL_PollEvent(&event));
}

void SdlBackend::wake()
{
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
