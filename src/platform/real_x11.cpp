// real_x11.cpp - the X server's own view of the keyboard. SDL forgets every
// key when the window loses the keyboard and, on getting it back, learns
// only the modifiers again, so a key pressed before then is known only to
// the server. Kept apart because the X headers' names clash with ours.
#include "platform/real_x11.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#endif

namespace realinput {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct KeysymPair {
    KeySym keysym;
    SDL_Keycode sym;
};

// X key symbols of keys that type no Latin-1 character, as SDL keycodes.
const KeysymPair kX11Keys[] = {
    {XK_BackSpace, SDLK_BACKSPACE}, {XK_Tab, SDLK_TAB}, {XK_Return, SDLK_RETURN},
    {XK_KP_Enter, SDLK_KP_ENTER}, {XK_Pause, SDLK_PAUSE}, {XK_Caps_Lock, SDLK_CAPSLOCK},
    {XK_Escape, SDLK_ESCAPE}, {XK_Prior, SDLK_PAGEUP}, {XK_Next, SDLK_PAGEDOWN},
    {XK_End, SDLK_END}, {XK_Home, SDLK_HOME}, {XK_Left, SDLK_LEFT}, {XK_Up, SDLK_UP},
    {XK_Right, SDLK_RIGHT}, {XK_Down, SDLK_DOWN}, {XK_Insert, SDLK_INSERT}, {XK_Delete, SDLK_DELETE},
    {XK_KP_Multiply, SDLK_KP_MULTIPLY}, {XK_KP_Add, SDLK_KP_PLUS}, {XK_KP_Subtract, SDLK_KP_MINUS},
    {XK_KP_Decimal, SDLK_KP_PERIOD}, {XK_KP_Divide, SDLK_KP_DIVIDE},
    {XK_KP_0, SDLK_KP_0}, {XK_KP_1, SDLK_KP_1}, {XK_KP_2, SDLK_KP_2}, {XK_KP_3, SDLK_KP_3},
    {XK_KP_4, SDLK_KP_4}, {XK_KP_5, SDLK_KP_5}, {XK_KP_6, SDLK_KP_6}, {XK_KP_7, SDLK_KP_7},
    {XK_KP_8, SDLK_KP_8}, {XK_KP_9, SDLK_KP_9},
    // The number pad's first level (Num Lock off) is the same keys.
    {XK_KP_Insert, SDLK_KP_0}, {XK_KP_End, SDLK_KP_1}, {XK_KP_Down, SDLK_KP_2}, {XK_KP_Next, SDLK_KP_3},
    {XK_KP_Left, SDLK_KP_4}, {XK_KP_Begin, SDLK_KP_5}, {XK_KP_Right, SDLK_KP_6}, {XK_KP_Home, SDLK_KP_7},
    {XK_KP_Up, SDLK_KP_8}, {XK_KP_Prior, SDLK_KP_9}, {XK_KP_Delete, SDLK_KP_PERIOD},
    {XK_Num_Lock, SDLK_NUMLOCKCLEAR}, {XK_Scroll_Lock, SDLK_SCROLLLOCK},
    {XK_Shift_L, SDLK_LSHIFT}, {XK_Shift_R, SDLK_RSHIFT}, {XK_Control_L, SDLK_LCTRL},
    {XK_Control_R, SDLK_RCTRL}, {XK_Alt_L, SDLK_LALT}, {XK_Alt_R, SDLK_RALT},
    {XK_ISO_Level3_Shift, SDLK_RALT}, {XK_Mode_switch, SDLK_MODE},
    {XK_Super_L, SDLK_LGUI}, {XK_Super_R, SDLK_RGUI}, {XK_Print, SDLK_PRINTSCREEN},
    {XF86XK_AudioMute, SDLK_MUTE}, {XF86XK_AudioLowerVolume, SDLK_VOLUMEDOWN},
    {XF86XK_AudioRaiseVolume, SDLK_VOLUMEUP},
};

// The SDL keycode of an X key symbol; SDLK_UNKNOWN if it is none of ours.
SDL_Keycode KeycodeOfKeysym(KeySym keysym) {
    // Latin-1 key symbols are the characters themselves, as SDL keycodes are.
    if (keysym >= 0x20 && keysym <= 0xFF) return static_cast<SDL_Keycode>(keysym);
    if (keysym >= XK_F1 && keysym <= XK_F12) return SDLK_F1 + static_cast<SDL_Keycode>(keysym - XK_F1);
    for (const KeysymPair& k : kX11Keys)
        if (k.keysym == keysym) return k.sym;
    return SDLK_UNKNOWN;
}

}  // namespace
#endif

// The keys the X server holds down now, as SDL keycodes; 0 off X.
int X11HeldKeys(SDL_Window* window, SDL_Keycode* out, int max) {
    int n = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    Display* display = info.info.x11.display;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    for (int keycode = 8; keycode < 256 && n < max; keycode++) {
        if (!(keys[keycode / 8] & (1 << (keycode % 8)))) continue;
        const SDL_Keycode sym = KeycodeOfKeysym(XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0));
        if (sym != SDLK_UNKNOWN) out[n++] = sym;
    }
#else
    (void)window;
    (void)out;
    (void)max;
#endif
    return n;
}

}  // namespace realinput
