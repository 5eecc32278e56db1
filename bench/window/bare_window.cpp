// The floor for the client's start-up: a bare SDL window of the client's
// size on the same presenting path (window surface, the same hints), filled
// once and shown. Its first shown picture is appended as "window-shown" to
// the file named by DRAVIKTV_TRACE, as the client's window system does; then
// it ends.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 640,
                                          SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x1F, 0x3A, 0x5F));
    SDL_UpdateWindowSurface(window);
    if (const char* trace = std::getenv("DRAVIKTV_TRACE")) {
        if (FILE* f = std::fopen(trace, "a")) {
            std::fputs("window-shown\n", f);
            std::fclose(f);
        }
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
