// controls.cpp - one integer names any input; players' bindings live in KeyV.
//
// Codes 10..254 are keyboard keys (Windows virtual-key numbers), 300..499 a
// controller input: 250 + 50 x stick + part. Axis directions are measured
// from the rest values the start-up scan recorded, so a throttle resting at
// -1 is not read as held.
#include "shell/shell.h"

namespace {

// Rest value of a stick's axis in part order: Y, X, Z, U, V, R.
float RestOf(int stick, int axisPart) {
    switch (axisPart) {
        case 0: return StickY[stick];
        case 1: return StickX[stick];
        case 2: return StickZ[stick];
        case 3: return StickU[stick];
        case 4: return StickV[stick];
        default: return StickR[stick];
    }
}

// Platform axis number (X, Y, Z, U, V, R) for a part's axis in Y, X, Z, U, V, R order.
int PlatformAxisOf(int axisPart) {
    static const int map[6] = {1, 0, 2, 3, 4, 5};
    return map[axisPart];
}

// Whether an axis part (0..11) of a stick is pushed beyond its rest value.
bool AxisActive(int stick, int part) {
    float value = JoyAxis(stick - 1, PlatformAxisOf(part / 2));
    float rest = RestOf(stick, part / 2);
    return part % 2 == 0 ? value < rest - 0.3f : value > rest + 0.3f;
}

// Whether the hat's reading lies within a direction's range (neighbouring diagonals included).
bool HatActive(float hat, int part) {
    switch (part) {
        case 20: return (hat > 0.8f || hat < 0.2f) && !(hat < 0);
        case 25: return hat > 0.1f && hat < 0.4f;
        case 28: return hat > 0.3f && hat < 0.7f;
        case 23: return hat > 0.6f && hat < 0.9f;
    }
    return false;
}

struct NamedCode {
    int code;
    const char* name;
};

// Names of the codes that have one; the rest are named by their controller part.
const NamedCode kKeyNames[] = {
    {1, "Left Mousebutton"}, {2, "Right Mousebutton"}, {3, "Middle Mousebutton"},
    {8, "Backspace"}, {9, "Tab"}, {12, "Clear"}, {13, "Return"}, {19, "Pause"},
    {20, "CapsLock"}, {27, "Escape"}, {32, "Space"}, {33, "Page Up"}, {34, "Page Down"},
    {35, "End"}, {36, "Home"}, {37, "Left"}, {38, "Up"}, {39, "Right"}, {40, "Down"},
    {41, "Select"}, {42, "Print"}, {43, "Execute"}, {44, "Screen"}, {45, "Insert"},
    {46, "Delete"}, {91, "Sys Left"}, {92, "Sys Right"}, {106, "*"}, {107, "+"},
    {109, "-"}, {110, "."}, {111, "/"}, {144, "NumLock"}, {145, "ScrollLock"},
    {160, "LShift"}, {161, "RShift"}, {162, "LControl"}, {163, "RControl"},
    {164, "LAlt"}, {165, "RAlt"}, {173, "Mute"}, {174, "Volume Down"}, {175, "Volume Up"},
    {186, ";"}, {187, "="}, {188, ","}, {189, "-"}, {190, "."}, {191, "/"},
    {192, "'"}, {219, "["}, {220, "\\"}, {221, "]"}, {222, "#"}, {223, "`"}, {226, "\\"},
};

const char* const kAxisPartNames[12] = {"Y-", "Y+", "X-", "X+", "Z-", "Z+", "U-", "U+", "V-", "V+", "R-", "R+"};

// Whether any of a stick's axis directions, hat directions or buttons is held; its code or 0.
int HeldOnStick(int s) {
    int base = 250 + 50 * s;
    for (int part = 0; part < 12; part++)
        if (AxisActive(s, part)) return base + part;
    if (StickHat[s] == 1) {
        float hat = JoyHat(s - 1);
        if (hat == 0.0f) return base + 20;
        if (hat == 0.25f) return base + 25;
        if (hat == 0.5f) return base + 28;
        if (hat == 0.75f) return base + 23;
    }
    for (int b = 0; b <= 18; b++)
        if (JoyDown(s - 1, b)) return base + 30 + b;
    return 0;
}

}  // namespace

// 1 while the input a control code names is active.
int key(int code) {
    if (code >= 10 && code <= 254 && KeyDown(code)) return 1;
    if (code < 300) return 0;
    int stick = code / 50 - 5, part = code % 50;
    if (stick > 4 || StickOn[stick] == 0) return 0;
    if (part <= 11) return AxisActive(stick, part) ? 1 : 0;
    if (part == 20 || part == 25 || part == 28 || part == 23)
        return HatActive(JoyHat(stick - 1), part) && StickHat[stick] == 1 ? 1 : 0;
    if (part >= 30) return JoyDown(stick - 1, part - 30) ? 1 : 0;
    return 0;
}

// Player p's bound control of a slot: slot first, player second.
int PlayKey(int slot, int player) {
    int index = (player - 1) * 20 + slot;
    if (index < 0 || index > 100) return 0;
    return key(KeyV[index]);
}

// The display name of a control code.
std::string KeyName(int code) {
    for (const NamedCode& row : kKeyNames)
        if (row.code == code) return row.name;
    if (code >= 48 && code <= 57) return std::string(1, char('0' + code - 48));
    if (code >= 65 && code <= 90) return std::string(1, char('A' + code - 65));
    if (code >= 96 && code <= 105) return std::string(1, char('0' + code - 96));
    if (code >= 112 && code <= 123) return "F" + std::to_string(code - 111);
    int part = code % 50;
    if (part >= 0 && part < 12) return kAxisPartNames[part];
    if (part == 20) return "Up";
    if (part == 25) return "Right";
    if (part == 28) return "Down";
    if (part == 23) return "Left";
    return std::to_string(part - 30);
}

// The first input found held, for binding; F11 and F12 are never captured.
int GetKey() {
    if (KeyDown(KEY_F11) || KeyDown(KEY_F12)) return 0;
    for (int code = 1; code <= 255; code++)
        if (KeyDown(code)) return code;
    for (int s = 1; s <= StickCount && s <= 4; s++) {
        if (StickOn[s] == 0) continue;
        if (int code = HeldOnStick(s)) return code;
    }
    return 0;
}

// Whether the mouse at the end of the last frame lay strictly inside the rectangle.
int Mousein(int x, int y, int w, int h) { return x < mx && mx < x + w && y < my && my < y + h ? 1 : 0; }

// The same test on the snapshot before.
int MouseWasin(int x, int y, int w, int h) { return x < wx && wx < x + w && y < wy && wy < y + h ? 1 : 0; }

// Delete (127) and the C1 controls (128..159) would be stored as invisible
// characters that the fonts draw as boxes.
bool PrintableChar(int c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 255); }

// One step of typing: at most one character added and one Backspace served.
// A field that must not hold a character refuses it: the key does nothing.
std::string Inputter(const std::string& text, int refused) {
    std::string out = text;
    int c = GetChar();
    if (PrintableChar(c) && c != refused) out += char(c);
    if (KeyHit(KEY_BACKSPACE) > 0 && !out.empty()) out.pop_back();
    return out;
}
