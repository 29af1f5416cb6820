// real_input.cpp - SDL keyboard, mouse, window and controller events turned
// into the common layer's input state (Windows virtual-key numbering).
//
// Keys are numbered from the layout's keycode, as the game's key names are;
// keys whose keycode is not one of ours (letters of non-Latin layouts) fall
// back to the key at that position on a US keyboard.
#include "platform/real_input.h"
#include "platform/real_x11.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace realinput {

//----------------------------------------------------------------------------
// Globals
//----------------------------------------------------------------------------

namespace {

struct KeyPair {
    SDL_Keycode sym;
    int code;
};

// Keys that are not letters, digits or F-keys.
const KeyPair kKeys[] = {
    {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13},
    {SDLK_PAUSE, 19}, {SDLK_CAPSLOCK, 20}, {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33}, {SDLK_PAGEDOWN, 34}, {SDLK_END, 35}, {SDLK_HOME, 36},
    {SDLK_LEFT, 37}, {SDLK_UP, 38}, {SDLK_RIGHT, 39}, {SDLK_DOWN, 40},
    {SDLK_INSERT, 45}, {SDLK_DELETE, 46},
    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111},
    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
    {SDLK_LSHIFT, 160}, {SDLK_RSHIFT, 161}, {SDLK_LCTRL, 162}, {SDLK_RCTRL, 163},
    {SDLK_LALT, 164}, {SDLK_RALT, 165}, {SDLK_MODE, 165},
    {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187}, {SDLK_COMMA, 188}, {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190}, {SDLK_SLASH, 191}, {SDLK_QUOTE, 192}, {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_HASH, 222}, {SDLK_BACKQUOTE, 223},
    {SDLK_PRINTSCREEN, 44}, {SDLK_LGUI, 91}, {SDLK_RGUI, 92},
    {SDLK_MUTE, 173}, {SDLK_AUDIOMUTE, 173}, {SDLK_VOLUMEDOWN, 174}, {SDLK_VOLUMEUP, 175},
};

// Keypad digits, 0..9 in order.
const SDL_Keycode kKeypadDigits[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                       SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

struct KeyOnScancode {
    SDL_Scancode scancode;
    SDL_Keycode sym;
};

// Punctuation keys by position, as a US keyboard names them.
const KeyOnScancode kUsPunctuation[] = {
    {SDL_SCANCODE_MINUS, SDLK_MINUS}, {SDL_SCANCODE_EQUALS, SDLK_EQUALS},
    {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET}, {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET},
    {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH}, {SDL_SCANCODE_NONUSHASH, SDLK_HASH},
    {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON}, {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE},
    {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE}, {SDL_SCANCODE_COMMA, SDLK_COMMA},
    {SDL_SCANCODE_PERIOD, SDLK_PERIOD}, {SDL_SCANCODE_SLASH, SDLK_SLASH},
};

constexpr int kMaxJoys = 4;
SDL_Joystick* g_joys[kMaxJoys] = {};
int g_joyCount = 0;
SDL_JoystickID g_virtualPad = -1;   // a test's software controller
bool g_joystickStarted = false;     // Open took a use of the joystick subsystem
// Keys found held in the keyboard state when the window got the keyboard,
// with no press of their own; their release may never come as an event.
bool g_heldFromState[256] = {};

//----------------------------------------------------------------------------
// Module functions
//----------------------------------------------------------------------------

// The virtual-key code of a layout keycode; 0 if it has none.
int CodeForKeycode(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 65 + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return 48 + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + (sym - SDLK_F1);
    for (int d = 0; d < 10; d++)
        if (sym == kKeypadDigits[d]) return 96 + d;
    for (const KeyPair& k : kKeys)
        if (k.sym == sym) return k.code;
    return 0;
}

// The keycode a US keyboard gives at this position; SDLK_UNKNOWN if not a
// letter, digit or punctuation key.
SDL_Keycode UsKeycodeAt(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return SDLK_a + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return SDLK_1 + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0) return SDLK_0;
    for (const KeyOnScancode& k : kUsPunctuation)
        if (k.scancode == sc) return k.sym;
    return SDLK_UNKNOWN;
}

// Key presses that type a control character as well.
void QueueControlChar(int code, platform::InputState& input) {
    switch (code) {
        case 8: case 9: case 13: case 27: input.chars.push_back(code); break;
        case 46: input.chars.push_back(127); break;
        default: break;
    }
}

// Marks our code of an SDL key as held.
void MarkHeld(SDL_Keycode sym, SDL_Scancode scancode, bool held[256]) {
    const int code = VirtualKey(sym, scancode);
    if (code > 0 && code < 256) held[code] = true;
}

// The keys held down now by the keyboard state, as our codes.
void HeldNow(bool held[256]) {
    std::fill(held, held + 256, false);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; sc++)
        if (state[sc]) MarkHeld(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc)), static_cast<SDL_Scancode>(sc), held);
    // SDL forgets every key when the window loses the keyboard and, on
    // getting it back, learns only the modifiers; the X server knows them all.
    SDL_Keycode serverHeld[256];
    const int n = X11HeldKeys(SDL_GetKeyboardFocus(), serverHeld, 256);
    for (int i = 0; i < n; i++) MarkHeld(serverHeld[i], SDL_GetScancodeFromKey(serverHeld[i]), held);
}

// On getting the keyboard: keys already held count as held, without a press.
void TakeHeldKeys(platform::InputState& input) {
    bool held[256];
    HeldNow(held);
    for (int code = 1; code < 256; code++) {
        if (!held[code] || input.keyDown[code]) continue;
        input.keyDown[code] = true;
        g_heldFromState[code] = true;
    }
}

// Lets go of the keys taken from the state once the state no longer holds them.
void ReleaseStateKeys(platform::InputState& input) {
    if (std::none_of(std::begin(g_heldFromState), std::end(g_heldFromState), [](bool b) { return b; })) return;
    bool held[256];
    HeldNow(held);
    for (int code = 1; code < 256; code++) {
        if (!g_heldFromState[code] || held[code]) continue;
        input.keyDown[code] = false;
        g_heldFromState[code] = false;
    }
}

// Records a key going down or up.
void HandleKey(const SDL_KeyboardEvent& e, platform::InputState& input) {
    const int code = VirtualKey(e.keysym.sym, e.keysym.scancode);
    if (code <= 0 || code > 255) return;
    g_heldFromState[code] = false;      // its events tell from here on
    if (e.type == SDL_KEYUP) {
        input.keyDown[code] = false;
        return;
    }
    // A held key repeats its typed character but is only one press.
    if (!e.repeat) {
        input.keyDown[code] = true;
        input.keyHits[code]++;
    }
    QueueControlChar(code, input);
}

// Our button numbers: 1 left, 2 right, 3 middle; 0 for the others.
int MouseButton(Uint8 sdlButton) {
    if (sdlButton == SDL_BUTTON_LEFT) return 1;
    if (sdlButton == SDL_BUTTON_RIGHT) return 2;
    if (sdlButton == SDL_BUTTON_MIDDLE) return 3;
    return 0;
}

// Opens controllers until four are open; already open ones stay.
void OpenNewJoysticks() {
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n && g_joyCount < kMaxJoys; i++) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        bool open = false;
        for (int j = 0; j < g_joyCount; j++) open = open || SDL_JoystickInstanceID(g_joys[j]) == id;
        if (open) continue;
        if (SDL_Joystick* joy = SDL_JoystickOpen(i)) g_joys[g_joyCount++] = joy;
    }
}

// Closes a controller that went away and closes the gap in the list.
void DropJoystick(SDL_JoystickID id) {
    for (int j = 0; j < g_joyCount; j++) {
        if (SDL_JoystickInstanceID(g_joys[j]) != id) continue;
        SDL_JoystickClose(g_joys[j]);
        std::copy(g_joys + j + 1, g_joys + g_joyCount, g_joys + j);
        g_joys[--g_joyCount] = nullptr;
        return;
    }
}

}  // namespace

//----------------------------------------------------------------------------
// Module interface
//----------------------------------------------------------------------------

// The Windows virtual-key code of an SDL key (keycode, scancode); 0 if none.
int VirtualKey(int sdlKeycode, int sdlScancode) {
    // The extra key beside left Shift on ISO keyboards types "<", "\\" or
    // something else by layout, but has one code of its own wherever it is.
    if (sdlScancode == SDL_SCANCODE_NONUSBACKSLASH) return 226;
    const int code = CodeForKeycode(sdlKeycode);
    if (code) return code;
    return CodeForKeycode(UsKeycodeAt(static_cast<SDL_Scancode>(sdlScancode)));
}

// Appends the Latin-1 characters of UTF-8 text; others are dropped.
void AppendLatin1(const char* utf8, std::vector<int>& out) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        unsigned cp;
        int extra;
        if (*s < 0x80) cp = *s, extra = 0;
        else if ((*s & 0xE0) == 0xC0) cp = *s & 0x1F, extra = 1;
        else if ((*s & 0xF0) == 0xE0) cp = *s & 0x0F, extra = 2;
        else if ((*s & 0xF8) == 0xF0) cp = *s & 0x07, extra = 3;
        else cp = 0xFFFF, extra = 0;    // a stray continuation byte
        s++;
        for (; extra > 0 && (*s & 0xC0) == 0x80; extra--, s++) cp = (cp << 6) | (*s & 0x3F);
        if (extra > 0) cp = 0xFFFF;     // cut short
        if (cp >= 32 && cp <= 255 && cp != 127) out.push_back(static_cast<int>(cp));
    }
}

// The hat as a fraction of a turn clockwise from up; -1 when centred.
float HatTurn(int hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0.0f;
        case SDL_HAT_RIGHTUP: return 0.125f;
        case SDL_HAT_RIGHT: return 0.25f;
        case SDL_HAT_RIGHTDOWN: return 0.375f;
        case SDL_HAT_DOWN: return 0.5f;
        case SDL_HAT_LEFTDOWN: return 0.625f;
        case SDL_HAT_LEFT: return 0.75f;
        case SDL_HAT_LEFTUP: return 0.875f;
        default: return -1.0f;
    }
}

// An axis reading of SDL (-32768..32767) as -1..1.
float AxisValue(int raw) { return std::clamp(raw / 32767.0f, -1.0f, 1.0f); }

// Opens the game controllers present now (up to four).
void Open() {
    // SDL counts the users of a subsystem: this one is ours to quit in Close.
    if (g_joystickStarted || SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
    g_joystickStarted = true;
    OpenNewJoysticks();
}

// Closes every controller.
void Close() {
    for (int j = 0; j < g_joyCount; j++) SDL_JoystickClose(g_joys[j]);
    std::fill(g_joys, g_joys + kMaxJoys, nullptr);
    g_joyCount = 0;
    std::fill(std::begin(g_heldFromState), std::end(g_heldFromState), false);
    if (g_joystickStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    g_joystickStarted = false;
}

// Copies the open controllers' present state into the input state.
void ReadJoysticks(platform::InputState& input) {
    input.joyCount = g_joyCount;
    for (int j = 0; j < kMaxJoys; j++) {
        platform::JoyState& out = input.joy[j];
        if (j >= g_joyCount) {
            out = platform::JoyState();
            continue;
        }
        SDL_Joystick* joy = g_joys[j];
        const char* name = SDL_JoystickName(joy);
        out.name = name ? name : "";
        const int buttons = std::clamp(SDL_JoystickNumButtons(joy), 0, 32);
        out.buttonMask = static_cast<int>(buttons >= 32 ? 0xFFFFFFFFu : (1u << buttons) - 1u);
        const int axes = SDL_JoystickNumAxes(joy);
        for (int a = 0; a < 6; a++) {
            const float v = a < axes ? AxisValue(SDL_JoystickGetAxis(joy, a)) : 0.0f;
            out.axis[a] = v;
        }
        out.hat = SDL_JoystickNumHats(joy) > 0 ? HatTurn(SDL_JoystickGetHat(joy, 0)) : -1.0f;
        for (int b = 0; b < 32; b++) out.button[b] = b < buttons && SDL_JoystickGetButton(joy, b);
    }
}

// Plugs in a software controller; true when SDL could make one.
bool AttachVirtualPad(const char* name) {
    if (g_virtualPad >= 0) return false;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 16;
    desc.nhats = 1;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return false;
    }
    g_virtualPad = SDL_JoystickGetDeviceInstanceID(index);
    return true;
}

// Presses or releases a button of the software controller (once opened).
void PressVirtualPadButton(int button, bool down) {
    if (SDL_Joystick* joy = SDL_JoystickFromInstanceID(g_virtualPad))
        SDL_JoystickSetVirtualButton(joy, button, down ? SDL_PRESSED : SDL_RELEASED);
}

// Moves an axis of the software controller (once opened).
void MoveVirtualPadAxis(int axis, float value) {
    if (SDL_Joystick* joy = SDL_JoystickFromInstanceID(g_virtualPad))
        SDL_JoystickSetVirtualAxis(joy, axis, static_cast<Sint16>(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// Unplugs the software controller and lets go of the subsystem it held.
void DetachVirtualPad() {
    if (g_virtualPad < 0) return;
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) {
        for (int i = 0; i < SDL_NumJoysticks(); i++)
            if (SDL_JoystickGetDeviceInstanceID(i) == g_virtualPad) SDL_JoystickDetachVirtual(i);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    g_virtualPad = -1;
}

// Handles every pending SDL event and refreshes the held state.
void Pump(platform::InputState& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                input.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) input.quit = true;
                // Keys released while another window has focus never reach us.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    std::fill(std::begin(input.keyDown), std::end(input.keyDown), false);
                    std::fill(std::begin(g_heldFromState), std::end(g_heldFromState), false);
                }
                // Keys pressed before we had the keyboard send no press.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) TakeHeldKeys(input);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                HandleKey(e.key, input);
                break;
            case SDL_TEXTINPUT:
                AppendLatin1(e.text.text, input.chars);
                break;
            case SDL_MOUSEMOTION:
                input.mouseX = static_cast<float>(e.motion.x);
                input.mouseY = static_cast<float>(e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int b = MouseButton(e.button.button);
                input.mouseX = static_cast<float>(e.button.x);
                input.mouseY = static_cast<float>(e.button.y);
                if (!b) break;
                input.mouseDown[b] = e.type == SDL_MOUSEBUTTONDOWN;
                if (e.type == SDL_MOUSEBUTTONDOWN) input.mouseHits[b]++;
                break;
            }
            case SDL_JOYDEVICEADDED:
                OpenNewJoysticks();
                break;
            case SDL_JOYDEVICEREMOVED:
                DropJoystick(e.jdevice.which);
                break;
            default:
                break;
        }
    }
    ReleaseStateKeys(input);
    ReadJoysticks(input);
}

}  // namespace realinput
