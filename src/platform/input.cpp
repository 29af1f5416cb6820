// input.cpp - polled input: one snapshot per frame, taken by Flip and
// PollEvents; hit counters and typed characters accumulate until asked for.
// Events pumped inside a frame (PumpWindowEvents) wait in a queue of their
// own for the next snapshot.
#include <algorithm>

#include "platform/internal.h"

namespace platform {

namespace {
InputState g_input;
bool g_stopReported = false;     // the stop has been turned into a quit request
// Keys and buttons pressed during the last pump: a press released again
// before the snapshot (a quick tap, or one pump for a slow frame) still
// counts as held for that frame, so no press goes unseen.
bool g_tappedKey[256] = {};
bool g_tappedButton[4] = {};
float g_mouseVX = 0, g_mouseVY = 0;     // virtual pixels, from the snapshot
// Input pumped since the last snapshot; the next snapshot takes it over.
InputState g_queued;
bool g_haveQueued = false;
int g_windowPumps = 0;                  // PumpWindowEvents calls (headless count)

bool ValidKey(int code) { return code >= 0 && code < 256; }
bool ValidButton(int b) { return b >= 1 && b <= 3; }
const JoyState* Joy(int port) { return port >= 0 && port < g_input.joyCount && port < 4 ? &g_input.joy[port] : nullptr; }
}  // namespace

void InputShutdown() {
    g_input = InputState{};
    g_stopReported = false;
    std::fill(std::begin(g_tappedKey), std::end(g_tappedKey), false);
    std::fill(std::begin(g_tappedButton), std::end(g_tappedButton), false);
    g_mouseVX = g_mouseVY = 0;
    g_queued = InputState{};
    g_haveQueued = false;
    g_windowPumps = 0;
}

// The queued input joins the state: held keys, buttons, pointer and pads as
// they were at the last pump, hits, clicks, characters and a quit added.
void TakeQueuedInput() {
    if (!g_haveQueued) return;
    g_haveQueued = false;
    std::copy(std::begin(g_queued.keyDown), std::end(g_queued.keyDown), g_input.keyDown);
    for (int k = 0; k < 256; k++) g_input.keyHits[k] += g_queued.keyHits[k];
    g_input.chars.insert(g_input.chars.end(), g_queued.chars.begin(), g_queued.chars.end());
    g_input.mouseX = g_queued.mouseX;
    g_input.mouseY = g_queued.mouseY;
    for (int b = 0; b < 4; b++) {
        g_input.mouseDown[b] = g_queued.mouseDown[b];
        g_input.mouseHits[b] += g_queued.mouseHits[b];
    }
    g_input.quit = g_input.quit || g_queued.quit;
    g_input.joyCount = g_queued.joyCount;
    std::copy(std::begin(g_queued.joy), std::end(g_queued.joy), g_input.joy);
}

// The controllers present at the start are known from the start: the
// program scans them before it reads any input.
void InputStart() {
    if (g_backend) g_backend->ReadJoysticks(g_input);
}

// Lets the back-end update the state, then converts the mouse to virtual
// pixels once, so every poll of this frame agrees.
void TakeInputSnapshot() {
    if (!g_backend) return;
    int keyHitsBefore[256], buttonHitsBefore[4];
    std::copy(std::begin(g_input.keyHits), std::end(g_input.keyHits), keyHitsBefore);
    std::copy(std::begin(g_input.mouseHits), std::end(g_input.mouseHits), buttonHitsBefore);
    TakeQueuedInput();
    g_backend->PumpEvents(g_input);
    if (StopRequested() && !g_stopReported) {
        g_input.quit = true;
        g_stopReported = true;
    }
    // The headless script says exactly what is held; only real devices tap.
    for (int k = 0; k < 256; k++) g_tappedKey[k] = !g_headless && g_input.keyHits[k] > keyHitsBefore[k];
    for (int b = 0; b < 4; b++) g_tappedButton[b] = !g_headless && g_input.mouseHits[b] > buttonHitsBefore[b];
    if (g_headless) {
        headless::detail::ScriptedMouse(g_mouseVX, g_mouseVY);
    } else {
        g_mouseVX = float(g_input.mouseX / ScaleX());
        g_mouseVY = float(g_input.mouseY / ScaleY());
    }
}

}  // namespace platform

using namespace platform;

void PollEvents() { TakeInputSnapshot(); }

// The back-end pumps into a copy of the held state with nothing counted
// yet, so the frame keeps its snapshot. The headless back-end has no window,
// and its pump is the frame script, so there it only counts.
void PumpWindowEvents() {
    if (!g_backend) return;
    if (g_headless) {
        g_windowPumps++;
        return;
    }
    if (!g_haveQueued) {
        g_queued = g_input;
        std::fill(std::begin(g_queued.keyHits), std::end(g_queued.keyHits), 0);
        std::fill(std::begin(g_queued.mouseHits), std::end(g_queued.mouseHits), 0);
        g_queued.chars.clear();
        g_queued.quit = false;
        g_haveQueued = true;
    }
    g_backend->PumpEvents(g_queued);
}

int headless::WindowPumps() { return g_windowPumps; }

bool KeyDown(int code) { return ValidKey(code) && (g_input.keyDown[code] || g_tappedKey[code]); }

int KeyHit(int code) {
    if (!ValidKey(code)) return 0;
    int n = g_input.keyHits[code];
    g_input.keyHits[code] = 0;
    return n;
}

int GetChar() {
    if (g_input.chars.empty()) return 0;
    int c = g_input.chars.front();
    g_input.chars.erase(g_input.chars.begin());
    return c;
}

void FlushKeys() {
    std::fill(std::begin(g_input.keyHits), std::end(g_input.keyHits), 0);
    g_input.chars.clear();
}

bool MouseDown(int button) { return ValidButton(button) && (g_input.mouseDown[button] || g_tappedButton[button]); }

int MouseHit(int button) {
    if (!ValidButton(button)) return 0;
    int n = g_input.mouseHits[button];
    g_input.mouseHits[button] = 0;
    return n;
}

void FlushMouse() { std::fill(std::begin(g_input.mouseHits), std::end(g_input.mouseHits), 0); }

float MouseX() { return g_mouseVX; }
float MouseY() { return g_mouseVY; }

bool AppTerminate() {
    bool q = g_input.quit;
    g_input.quit = false;
    return q;
}

int JoyCount() { return std::clamp(g_input.joyCount, 0, 4); }

std::string JoyName(int port) {
    const JoyState* j = Joy(port);
    return j ? j->name : std::string();
}

int JoyButtonMask(int port) {
    const JoyState* j = Joy(port);
    return j ? j->buttonMask : 0;
}

float JoyAxis(int port, int axis) {
    const JoyState* j = Joy(port);
    return j && axis >= 0 && axis < 6 ? j->axis[axis] : 0.0f;
}

float JoyHat(int port) {
    const JoyState* j = Joy(port);
    return j ? j->hat : -1.0f;
}

bool JoyDown(int port, int button) {
    const JoyState* j = Joy(port);
    return j && button >= 0 && button < 32 && j->button[button];
}
