#pragma once

#include <SDL.h>

namespace plat {

// The phone key a desktop key stands for (a virtual-key code), 0 for none.
// Arrows, Enter, digits, letters, space, backspace, F1/F2 (soft keys),
// Escape, Shift and Ctrl.
int virtualKeyFor(SDL_Keycode key);

} // namespace plat
