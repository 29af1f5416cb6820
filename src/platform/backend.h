// backend.h - the internal seam between the platform's common layer and its
// two back-ends.
//
// The common layer implements platform.h in audio.cpp, clock.cpp, core.cpp,
// draw.cpp, files.cpp, font.cpp, font_builtin.cpp, image.cpp, input.cpp,
// net.cpp and png.cpp (their shared state in internal.h). It keeps ALL the
// state that the game sees: the drawing state, the virtual resolution and
// its scaling, decoded image pixels, glyph atlases, decoded sounds, channel
// bookkeeping, files, time texts, the random generator and the network. A
// back-end is thin: it owns the window, the GL context, the texture objects,
// the vertex batch, the event queue, the OpenAL device and the clock, and
// nothing else.
//
// Two back-ends implement Backend, each made by its factory below:
//   - headless (headless.cpp, with its test controls in headless.h): no
//     window and no sound card, a fake clock and scripted input;
//   - real (real_backend.cpp over real_render, real_gl, real_input,
//     real_x11 and real_audio): SDL2, OpenGL 3.3 and OpenAL.
// PlatformInit (core.cpp) starts the real one unless a test asked for
// headless; when the real one cannot start, it logs that and falls back to
// headless, so callers that need only the common layer go on.
//
// Threading: every call comes from the one game thread.
// Units: every position handed to a back-end is in REAL window pixels,
// origin top-left, y down. The common layer has already applied the virtual
// resolution, rotation, scale and handle; the back-end never sees virtual
// coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform.h"

namespace platform {

//----------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------

// One corner of a quad: real-pixel position and texture coordinates (0..1
// across the whole texture; ignored when the quad has no texture).
struct QuadVertex {
    float x, y;
    float u, v;
};

// One quad of the batch. Corners in the order top-left, top-right,
// bottom-right, bottom-left of the source rectangle (after rotation they may
// point anywhere); draw it as the two triangles (0,1,2) and (0,2,3).
struct Quad {
    QuadVertex v[4];
    uint32_t texture;   // 0 = untextured (the colour alone)
    uint8_t r, g, b, a; // modulates the texel (RGBA, straight alpha)
    int blend;          // a BlendMode, see below
};

// Blend modes as the back-end applies them (src = texel x colour):
//   BLEND_SOLID: no blending; a fragment whose alpha is below 0.5 is
//                discarded (so masked images keep their holes), every other
//                fragment replaces the destination.
//   BLEND_ALPHA: src x src.a + dst x (1 - src.a)
//   BLEND_SHADE: src x dst (multiplying; glBlendFunc(GL_DST_COLOR, GL_ZERO))
//   BLEND_LIGHT: src x src.a + dst (adding; glBlendFunc(GL_SRC_ALPHA, GL_ONE))

struct JoyState {
    std::string name;
    int buttonMask = 0;         // capability mask: bit n set when button n exists
    float axis[6] = {0, 0, 0, 0, 0, 0};  // X, Y, Z, U, V, R in -1..1
    float hat = -1;             // -1 centred, else the direction as a fraction of a turn
                                // clockwise from up: 0, 0.125 (up-right), ..., 0.875
    bool button[32] = {};
};

// The input state the common layer keeps and the back-end updates. The
// back-end's PumpEvents ADDS to it; the common layer clears hit counters
// when the game asks for them (KeyHit, MouseHit, AppTerminate) and the
// char queue when GetChar takes from it or FlushKeys runs.
struct InputState {
    bool keyDown[256] = {};     // Windows virtual-key codes (platform.h)
    int keyHits[256] = {};      // presses since the game last asked
    std::vector<int> chars;     // typed characters, 1..255 (see PumpEvents)
    float mouseX = 0, mouseY = 0;  // REAL window pixels
    bool mouseDown[4] = {};     // index 1 left, 2 right, 3 middle
    int mouseHits[4] = {};
    bool quit = false;          // set on a window close / application quit
    int joyCount = 0;           // 0..4, entries [0, joyCount) are valid
    JoyState joy[4];
};

//----------------------------------------------------------------------------
// The interface
//----------------------------------------------------------------------------

class Backend {
public:
    virtual ~Backend() = default;

    // --- life cycle. Init is called once before anything else; false means
    // the back-end cannot run at all (the common layer then logs and falls
    // back to headless). Shutdown closes the window and the audio device.
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    virtual bool IsHeadless() const { return false; }

    // --- display
    // Full-screen modes of the main display, in the order to show them.
    virtual std::vector<DisplayMode> DisplayModes() = 0;
    // depth 0: a window of w x h; otherwise full screen in that mode. Creates
    // the GL context. Opening while open closes the old window first. Every
    // texture id handed out before is invalid afterwards (the common layer
    // uploads its textures again).
    virtual bool OpenWindow(int w, int h, int depth, int hertz) = 0;
    virtual void CloseWindow() = 0;
    // The drawable's real size in pixels (0 x 0 while closed).
    virtual void RealSize(int& w, int& h) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // Flushes the batch and swaps; vsync false must not wait for the
    // display's refresh. Called at every Flip, also while no window is open
    // (then it does nothing).
    virtual void Present(bool vsync) = 0;
    // Flushes the batch and has the GPU start on everything queued so far,
    // without waiting for it; the frame goes on drawing into the same back
    // buffer afterwards. Nothing to do where nothing rasterises.
    virtual void FlushDrawing() {}
    // May come while no window is open; the wish holds for the next window
    // too (the common layer also repeats it after every opening).
    virtual void ShowPointer(bool visible) = 0;
    virtual void MovePointer(int realX, int realY) = 0;

    // --- rendering (only while a window is open; otherwise ignore / 0)
    // Uploads w x h RGBA pixels (top row first, straight alpha). filtered:
    // linear magnification and minification, else nearest. Returns a
    // non-zero id, 0 on failure. No mipmaps; clamp to edge.
    virtual uint32_t CreateTexture(int w, int h, const uint8_t* rgba, bool filtered) = 0;
    // Replaces a w x h sub-rectangle at (x, y) of an existing texture (the
    // common layer never changes texels that queued quads already use).
    virtual void UpdateTexture(uint32_t texture, int x, int y, int w, int h, const uint8_t* rgba) = 0;
    // Flushes the batch first when queued quads use the texture.
    virtual void FreeTexture(uint32_t texture) = 0;
    // Appends one quad to the batch; the back-end flushes when the texture or
    // the blend mode changes, when its buffer is full, and before Clear,
    // ReadPixels and Present. This is the hot path: keep it a copy.
    virtual void DrawQuad(const Quad& q) = 0;
    // Alpha and light blending with colours premultiplied by their alpha
    // (the default: the same picture, cheaper to blend) or straight ones;
    // the choice holds for later windows too.
    virtual void PremultiplyBlending(bool) {}
    // Clears the whole back buffer to an opaque colour.
    virtual void Clear(int r, int g, int b) = 0;
    // Reads a rectangle of the back buffer (real pixels, clipped by the
    // caller to the drawable) into w x h x 4 bytes of RGBA, TOP row first,
    // alpha 255. False when nothing could be read.
    virtual bool ReadPixels(int x, int y, int w, int h, uint8_t* rgbaOut) = 0;
    // While on, each presented picture is kept so ReadPresentedPixels can
    // read it after the swap; a back-end that keeps nothing reads its back
    // buffer instead.
    virtual void KeepPresented(bool) {}
    virtual bool ReadPresentedPixels(int x, int y, int w, int h, uint8_t* rgbaOut) {
        return ReadPixels(x, y, w, h, rgbaOut);
    }

    // --- input
    // Handles pending window events and updates the state: keyDown, mouse
    // position and buttons held, joysticks as they are now; adds to keyHits,
    // mouseHits and chars; sets quit on a close request. Typed characters
    // are Latin-1 codes 32..255 from text input (anything else is dropped)
    // plus 8, 9, 13, 27 and 127 for presses of Backspace, Tab, Return,
    // Escape and Delete. Window focus loss releases every key held; keys
    // already held when the window gets the keyboard count as held (no hit).
    virtual void PumpEvents(InputState& input) = 0;
    // Fills joyCount and joy[] with the controllers as they are now, without
    // handling any event; PlatformInit calls it so that controllers plugged
    // in before the start are there before the first input is read.
    virtual void ReadJoysticks(InputState& input) = 0;

    // --- audio. The common layer keeps the driver names and the channel
    // bookkeeping; the back-end only has the OpenAL device. Buffers and
    // voices exist only after EnableOpenAL succeeded.
    // Opens the default OpenAL device and context; true when it worked (or
    // already had). False on a machine without sound; safe to call again.
    virtual bool EnableOpenAL() = 0;
    // 16-bit signed PCM, interleaved when stereo (channels 1 or 2), frames
    // sample frames at rate Hz. Returns a buffer id, 0 on failure.
    virtual uint32_t CreateBuffer(const int16_t* pcm, int frames, int channels, int rate) = 0;
    virtual void FreeBuffer(uint32_t buffer) = 0;
    // A voice is one OpenAL source; 0 when none is left.
    virtual uint32_t CreateVoice() = 0;
    virtual void FreeVoice(uint32_t voice) = 0;
    // Attaches a buffer to a stopped voice, rewound, not playing.
    virtual void VoiceCue(uint32_t voice, uint32_t buffer) = 0;
    virtual void VoicePlay(uint32_t voice) = 0;     // starts or resumes
    virtual void VoicePause(uint32_t voice) = 0;
    virtual void VoiceStop(uint32_t voice) = 0;     // stops and detaches the buffer
    virtual bool VoicePlaying(uint32_t voice) = 0;  // false once it ran out
    // volume 0..1 (gain), pan -1..1 (left..right), rate > 0 (pitch factor).
    virtual void VoiceSet(uint32_t voice, float volume, float pan, float rate) = 0;

    // --- clock
    // Milliseconds on a monotonic clock; the common layer subtracts the
    // value it read at PlatformInit.
    virtual int64_t Millis() = 0;
    virtual void Delay(int ms) = 0;
};

// The real back-end's factory (real_*.cpp). nullptr when it cannot be made.
Backend* CreateRealBackend();

// The headless back-end's factory (headless.cpp).
Backend* CreateHeadlessBackend();

// The back-end in use (nullptr before PlatformInit).
Backend* CurrentBackend();

}  // namespace platform
