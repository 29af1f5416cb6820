// real_x11.h - what only the X server can tell the real back-end's input.
#pragma once

#include <SDL.h>

namespace realinput {

// The keys the X server holds down now, as SDL keycodes (at most max of
// them), when the window is on X; 0 elsewhere.
int X11HeldKeys(SDL_Window* window, SDL_Keycode* out, int max);

}  // namespace realinput
