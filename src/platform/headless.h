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

// --- clock. The fake clock starts at 0. Millisecs() returns it and then
// moves it on by the step (default 1 ms), so a loop that polls the clock
// without sleeping still ends; Delay(ms) moves it on by ms. The platform's
// own bookkeeping (channels, network deadlines) reads it without stepping.
void SetClock(int32_t ms);
void SetClockStep(int ms);          // how far each clock read advances (default 1)
int64_t TimeSlept();                // ms that Delay has moved the clock on in all
// Fixes what CurrentDateTime returns ("DD Mon YYYY", "HH:MM:SS").
void SetDateTime(const std::string& date, const std::string& time);

// --- display. Default modes, in this order, all at depth 32 and 60 Hz:
// 800x600, 1024x768, 1280x720, 1280x960, 1366x768, 1440x900, 1600x900,
// 1920x1080. A window of any size opens; a full screen needs a listed mode
// of that size and depth. GrabPixmap reads the last Cls colour everywhere.
void SetDisplayModes(const std::vector<DisplayMode>& modes);
int FramesPresented();              // Flip calls so far
std::string WindowTitle();          // as last set
bool PointerVisible();

// --- input. A frame boundary is every Flip or PollEvents; the callback runs
// at each one, before the snapshot is taken, with the number of boundaries
// passed so far (the first is 1). State set there is what the next frame sees.
void OnFrame(std::function<void(int frame)> callback);
// PumpWindowEvents calls so far; headless they take no input and run no
// script (a frame boundary stays a Flip or PollEvents).
int WindowPumps();
void Hold(int key, bool down = true);   // a key going down also counts one hit, as a real press does
void Hit(int key);                  // one press (and the key stays as it was)
void Type(const std::string& chars);    // bytes queued for GetChar
void SetMouse(float vx, float vy);      // virtual coordinates, read back exactly
void HoldMouse(int button, bool down = true);  // going down also counts one click
void ClickMouse(int button);
void RequestQuit();
void RequestStop();                 // as SIGTERM would on the real back-end
void ReleaseAll();                  // keys, mouse buttons and pad buttons up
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
// Every call carries the drawing state at that moment (OP_CLS: r, g, b are
// the clear colour). x, y: rect, text and line the first point, image the
// handle (centre). w, h: rect the size before scaling, line the second
// point, image the frame size, text TextWidth and TextHeight. An image
// frame outside the image draws nothing and records nothing. OP_FLUSH is a
// FlushDrawing: the frame so far handed to the GPU. time is the fake clock
// when the call was made.
enum DrawOp { OP_CLS, OP_RECT, OP_LINE, OP_IMAGE, OP_TEXT, OP_FLIP, OP_FLUSH };
struct DrawCall {
    DrawOp op;
    int image = 0, frame = 0, font = 0;
    float x = 0, y = 0, w = 0, h = 0;
    std::string text;
    // Text calls under UseRealTextMetrics: the ink box of each drawn glyph,
    // relative to (x, y) before scale and rotation.
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> ink;
    int r = 255, g = 255, b = 255;
    float alpha = 1, rotation = 0, sx = 1, sy = 1;
    int blend = 1;
    int64_t time = 0;
};
// Since the last ClearDrawCalls. Once 200,000 calls pile up, the older half
// goes (cut just after an OP_FLIP), so long runs cannot eat the memory: at
// least the last 100,000 calls are always there. The audio record is
// trimmed the same way.
const std::vector<DrawCall>& DrawCalls();
void ClearDrawCalls();
// Texts drawn since the last ClearDrawCalls, in order.
std::vector<std::string> TextsDrawn();
// Headless text metrics: TextWidth = number of bytes x (size / 2), integer
// division; TextHeight = size; size is the pixel size the font was loaded
// at (the built-in font, also in place of a missing font, counts as 8).
// UseRealTextMetrics(true) measures with the loaded faces instead, exactly
// as a real window does, and records each glyph's ink box with every text
// call (for layout tests with the real fonts). UseHeadless turns it off.
void UseRealTextMetrics(bool on);

// --- recorded audio
// One op per channel call, recorded whatever the driver; value is the
// argument as passed (volume, pan, rate); sound and soundPath are the
// channel's sound at that moment (0 and "" when none).
enum AudioOpKind { AU_CUE, AU_RESUME, AU_STOP, AU_VOLUME, AU_PAN, AU_RATE };
struct AudioOp {
    AudioOpKind kind;
    int channel = 0, sound = 0;
    float value = 0;
    std::string soundPath;
};
const std::vector<AudioOp>& AudioOps();
void ClearAudioOps();
// Whether EnableOpenAL succeeds (default false, like CI). Channels finish
// by themselves after length / (rate x channel rate) in fake time.
void SetOpenALAvailable(bool available);

// --- live assets: images, fonts and sounds loaded or made and not yet
// freed, whichever back-end runs (the built-in font counts once in use).
int LiveImages();
int LiveFonts();
int LiveSounds();

}  // namespace headless
