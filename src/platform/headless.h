// headless.h - the test back-end's controls.
//
// Tests call UseHeadless() before PlatformInit(). The headless back-end has
// no window and no sound card: a fake clock in which Delay advances time and
// every clock read advances it a little (busy polls cannot hang), input
// scripted frame by frame, every draw call recorded with its full drawing
// state and deterministic text metrics, silent audio channels that record
// every operation and stop by themselves after length / rate, and the host
// redirection of platform.h for network tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform.h"

namespace headless {

void UseHeadless();                 // before PlatformInit()

// --- clock
void SetClock(int32_t ms);
void SetClockStep(int ms);          // how far each clock read advances (default 0)
void SetDateTime(const std::string& date, const std::string& time);

// --- display
void SetDisplayModes(const std::vector<DisplayMode>& modes);
int FramesPresented();

// --- input. A frame boundary is every Flip or PollEvents; the callback runs
// at each one, before the snapshot is taken, with the number of boundaries
// passed so far (the first is 1). State set there is what the next frame sees.
void OnFrame(std::function<void(int frame)> callback);
void Hold(int key, bool down = true);
void Hit(int key);                  // one press (and the key stays as it was)
void Type(const std::string& chars);
void SetMouse(float vx, float vy);
void HoldMouse(int button, bool down = true);
void ClickMouse(int button);
void RequestQuit();
void ReleaseAll();
struct Joy {
    std::string name = "Test Pad";
    int buttonMask = 0xFFFF;
    float axis[6] = {0, 0, 0, 0, 0, 0};
    float hat = -1;
    bool button[32] = {};
};
void SetJoysticks(const std::vector<Joy>& joys);
Joy& Joystick(int port);            // change a pad in place

// --- recorded drawing
enum DrawOp { OP_CLS, OP_RECT, OP_LINE, OP_IMAGE, OP_TEXT, OP_FLIP };
struct DrawCall {
    DrawOp op;
    int image = 0, frame = 0, font = 0;
    float x = 0, y = 0, w = 0, h = 0;   // rect/line: w, h hold size or second point
    std::string text;
    int r = 255, g = 255, b = 255;
    float alpha = 1, rotation = 0, sx = 1, sy = 1;
    int blend = 1;
};
const std::vector<DrawCall>& DrawCalls();   // since the last ClearDrawCalls
void ClearDrawCalls();
// Texts drawn since the last ClearDrawCalls, in order.
std::vector<std::string> TextsDrawn();
// Headless text metrics: every character is (size / 2) wide and size high,
// where size is the font's pixel size (the built-in font counts as 8).

// --- recorded audio
enum AudioOpKind { AU_CUE, AU_RESUME, AU_STOP, AU_VOLUME, AU_PAN, AU_RATE };
struct AudioOp {
    AudioOpKind kind;
    int channel = 0, sound = 0;
    float value = 0;
    std::string soundPath;
};
const std::vector<AudioOp>& AudioOps();
void ClearAudioOps();
void SetOpenALAvailable(bool available);    // default false, like CI

}  // namespace headless
