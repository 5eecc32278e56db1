/*
 * Translates desktop key codes by arithmetic where SDL numbers keys in a run, and case by case
 * elsewhere.
 */
#include "platform/window/sdl/SdlKeyMap.h"

#include "platform/core/KeyState.h"

namespace plat {

int virtualKeyFor(SDL_Keycode key)
{
    // SDL codes digits and letters by their ASCII values, letters in lower case even with Shift
    // held, so an offset suffices: SDLK_c gives vk::A + 2.
    if (key >= SDLK_0 && key <= SDLK_9)
        return vk::Digit0 + (key - SDLK_0);
    if (key >= SDLK_a && key <= SDLK_z)
        return vk::A + (key - SDLK_a);
    switch (key) {
    case SDLK_LEFT:
        return vk::Left;
    case SDLK_RIGHT:
        return vk::Right;
    case SDLK_UP:
        return vk::Up;
    case SDLK_DOWN:
        return vk::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return vk::Return;
    case SDLK_KP_0:
        return vk::Digit0;
    case SDLK_KP_1:
    case SDLK_KP_2:
    case SDLK_KP_3:
    case SDLK_KP_4:
    case SDLK_KP_5:
    case SDLK_KP_6:
    case SDLK_KP_7:
    case SDLK_KP_8:
    case SDLK_KP_9:
        // SDL numbers keypad 1 to 9 in a row with 0 after 9, hence the separate case for 0. Keypad
        // 7 gives Digit0 + 1 + 6.
        return vk::Digit0 + 1 + (key - SDLK_KP_1);
    case SDLK_F1:
        return vk::F1;
    case SDLK_F2:
        return vk::F2;
    case SDLK_ESCAPE:
        return vk::Escape;
    case SDLK_SPACE:
        return vk::Space;
    case SDLK_BACKSPACE:
        return vk::Back;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return vk::Control;
    default:
        return 0;
    }
}

} // namespace plat
