// internal.h - state shared by the files of the platform's common layer and
// the headless back-end. Nothing outside src/platform/ includes it.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless.h"

namespace platform {

//----------------------------------------------------------------------------
// Life cycle and back-end (core.cpp)
//----------------------------------------------------------------------------

// The back-end in use, or nullptr before PlatformInit / after shutdown.
extern Backend* g_backend;
// True while the headless back-end runs: the common layer then records draw
// calls and audio operations and takes the mouse and clock from the script.
extern bool g_headless;

// The time texts of CurrentDateTime for a broken-down local time (clock.cpp).
void FormatDateTime(const std::tm& tm, std::string& date, std::string& time);

// Sets the stop flag, as the SIGTERM and SIGINT handler does.
void RaiseStop();

// Milliseconds since start without the headless per-read step (the layer's
// own bookkeeping reads the clock through this, never through Millisecs).
int64_t NowMs();

//----------------------------------------------------------------------------
// Display and drawing (draw.cpp)
//----------------------------------------------------------------------------

struct DrawState {
    int r = 255, g = 255, b = 255;
    float alpha = 1;
    int blend = BLEND_ALPHA;
    float rotation = 0;
    float sx = 1, sy = 1;
    float cosR = 1, sinR = 0;   // of rotation, kept in step with it
    int clsR = 0, clsG = 0, clsB = 0;
    int font = 0;               // 0 = the built-in font
};
extern DrawState g_draw;

// Bumped at every window opening: a texture made under an older value is
// gone and must be uploaded again.
extern int g_displayGeneration;
bool WindowOpen();
// Virtual-to-real factors (real pixels per virtual pixel).
double ScaleX();
double ScaleY();

// Emits one quad whose local corners (before rotation and scale, relative
// to the origin ox, oy in virtual pixels) are (lx0, ly0)-(lx1, ly1).
void EmitQuad(float ox, float oy, float lx0, float ly0, float lx1, float ly1,
              uint32_t texture, float u0, float v0, float u1, float v1);

// Recording (headless only).
// A recorded call with its place; for lines w and h hold the second point.
inline headless::DrawCall NewCall(headless::DrawOp op, float x = 0, float y = 0, float w = 0, float h = 0) {
    headless::DrawCall c{};
    c.op = op;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    return c;
}
void RecordDraw(headless::DrawCall&& call);
// Headless text metrics from the loaded faces instead of size / 2 (font.cpp).
extern bool g_realTextMetrics;
void RecordAudio(headless::AudioOp&& op);
void ResetRecords();

//----------------------------------------------------------------------------
// Textures kept by the common layer
//----------------------------------------------------------------------------

// An RGBA picture on the CPU with its texture on the back-end, uploaded
// lazily and again after a display re-opening.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool filtered = false;
    uint32_t texture = 0;
    int generation = -1;
    // Ensures the texture exists; 0 when no window is open.
    uint32_t Texture();
    void Release();
};

// Drops every texture id (called when the window closes).
void ForgetTextures();
void RegisterPicture(Picture* p);
void UnregisterPicture(Picture* p);

//----------------------------------------------------------------------------
// Input (input.cpp)
//----------------------------------------------------------------------------

// Takes the next snapshot (PollEvents and Flip).
void TakeInputSnapshot();
void InputShutdown();
// Takes the controllers' state once, before any input is read.
void InputStart();

//----------------------------------------------------------------------------
// Audio (audio.cpp)
//----------------------------------------------------------------------------

void AudioShutdown();

//----------------------------------------------------------------------------
// Fonts (font.cpp)
//----------------------------------------------------------------------------

void FontsShutdown();

//----------------------------------------------------------------------------
// Images (image.cpp)
//----------------------------------------------------------------------------

void ImagesShutdown();

//----------------------------------------------------------------------------
// Files (files.cpp)
//----------------------------------------------------------------------------

// All of an open file: READ_OK, or READ_FAILED when it is no regular file
// or a read fails.
int ReadOpenFile(int fd, std::string& out);

// PNG coding of RGBA pixels (png.cpp). Decode gives false with a reason.
bool DecodePNG(const std::string& bytes, Pixmap& out, std::string& why);
bool EncodePNG(const Pixmap& pm, std::string& out);

}  // namespace platform

// The headless back-end's hooks for the common layer (headless.cpp).
namespace headless::detail {
bool DateTimeOverride(std::string& date, std::string& time);
// The scripted mouse in virtual pixels (exact, no round trip through real
// pixels).
void ScriptedMouse(float& vx, float& vy);
bool OpenALAvailable();
int64_t PeekClock();
}  // namespace headless::detail
