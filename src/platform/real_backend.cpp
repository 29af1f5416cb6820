// real_backend.cpp - the real back-end: an SDL2 window with an OpenGL 3.3
// core context, the batch renderer, SDL input and OpenAL audio, behind the
// Backend interface that the common platform layer drives.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/real_audio.h"
#include "platform/real_input.h"
#include "platform/real_render.h"

namespace platform {

namespace {

class RealBackend : public Backend {
public:
    ~RealBackend() override { Shutdown(); }

    // Starts SDL's video and controller support; false without a display.
    bool Init() override {
        if (started_) return true;
        // SIGTERM and SIGINT are the platform's own (core.cpp), not quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
            PlatformLog(std::string("SDL video unavailable: ") + SDL_GetError());
            return false;
        }
        // Without a display SDL settles for a driver that draws where nobody
        // can see; that is no display, unless someone asked for it by name.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
            PlatformLog("SDL found no display (only its \"" + driver + "\" video driver)");
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
            return false;
        }
        started_ = true;
        realinput::Open();
        return true;
    }

    // Closes the window, the controllers, the audio device and SDL.
    void Shutdown() override {
        if (!started_) return;
        CloseWindow();
        realinput::Close();
        realaudio::Disable();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
        started_ = false;
    }

    // Full-screen modes of the main display, in SDL's order.
    std::vector<DisplayMode> DisplayModes() override {
        std::vector<DisplayMode> modes;
        const int n = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < n; i++) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
            modes.push_back({m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate});
        }
        return modes;
    }

    // Opens a window (depth 0) or a full screen, with a fresh GL context.
    bool OpenWindow(int w, int h, int depth, int hertz) override {
        CloseWindow();
        if (!started_ || w <= 0 || h <= 0) return false;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        const int bits = depth == 16 ? 5 : 8;
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, depth == 16 ? 6 : 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits);

        Uint32 flags = SDL_WINDOW_OPENGL;
        if (depth != 0) flags |= SDL_WINDOW_FULLSCREEN;
        window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   flags | SDL_WINDOW_HIDDEN);
        if (!window_) return Fail("SDL window");
        if (depth != 0 && !SetFullScreenMode(w, h, depth, hertz)) return Fail("full-screen mode");
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return Fail("OpenGL 3.3 context");
        if (!realrender::Init()) return Fail("OpenGL renderer");
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        // Without a window manager (a bare X server) nobody else hands us
        // the keyboard.
        SDL_SetWindowInputFocus(window_);
        SDL_StartTextInput();
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        realrender::SetView(dw, dh);
        swapInterval_ = -2;     // unknown until the first Present
        SDL_ShowCursor(pointerVisible_ ? SDL_ENABLE : SDL_DISABLE);
        return true;
    }

    // Destroys the GL context (and with it every texture) and the window.
    void CloseWindow() override {
        if (context_) {
            realrender::Shutdown();
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        if (window_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }

    // The drawable's size in pixels; 0 x 0 while closed.
    void RealSize(int& w, int& h) override {
        w = h = 0;
        if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    }

    // Sets the title now and for windows opened later.
    void SetTitle(const std::string& title) override {
        title_ = title;
        if (window_) SDL_SetWindowTitle(window_, title.c_str());
    }

    // Draws the batch and swaps; vsync off never waits for the refresh.
    void Present(bool vsync) override {
        if (!context_) return;
        realrender::Flush();
        const int interval = vsync ? 1 : 0;
        if (interval != swapInterval_) {
            SDL_GL_SetSwapInterval(interval);
            swapInterval_ = interval;
        }
        realrender::BeforeSwap();
        SDL_GL_SwapWindow(window_);
    }

    // Sends the frame drawn so far to GL, so it rasterises meanwhile.
    void FlushDrawing() override {
        if (context_) realrender::HandOver();
    }

    // Shows or hides the system pointer over the window.
    void ShowPointer(bool visible) override {
        pointerVisible_ = visible;
        if (started_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

    // Moves the pointer to a window pixel.
    void MovePointer(int realX, int realY) override {
        if (window_) SDL_WarpMouseInWindow(window_, realX, realY);
    }

    // Rendering goes to the batch renderer while a context exists.
    uint32_t CreateTexture(int w, int h, const uint8_t* rgba, bool filtered) override {
        return context_ ? static_cast<uint32_t>(realrender::CreateTexture(w, h, rgba, filtered)) : 0;
    }
    void UpdateTexture(uint32_t texture, int x, int y, int w, int h, const uint8_t* rgba) override {
        if (context_) realrender::UpdateTexture(static_cast<int>(texture), x, y, w, h, rgba);
    }
    void FreeTexture(uint32_t texture) override {
        if (context_) realrender::DeleteTexture(static_cast<int>(texture));
    }
    void DrawQuad(const Quad& q) override {
        if (context_) realrender::Quad(q);
    }
    void PremultiplyBlending(bool on) override { realrender::PremultiplyBlending(on); }
    void Clear(int r, int g, int b) override {
        if (context_) realrender::Clear(r, g, b);
    }
    bool ReadPixels(int x, int y, int w, int h, uint8_t* rgbaOut) override {
        return context_ && realrender::ReadBack(x, y, w, h, rgbaOut, false);
    }
    void KeepPresented(bool on) override { realrender::KeepPresented(on); }
    bool ReadPresentedPixels(int x, int y, int w, int h, uint8_t* rgbaOut) override {
        return context_ && realrender::ReadBack(x, y, w, h, rgbaOut, true);
    }

    // Handles window, keyboard, mouse and controller events.
    void PumpEvents(InputState& input) override {
        if (started_) realinput::Pump(input);
    }
    void ReadJoysticks(InputState& input) override {
        if (started_) realinput::ReadJoysticks(input);
    }

    // Audio is OpenAL's, with or without a window.
    bool EnableOpenAL() override { return realaudio::Enable(); }
    uint32_t CreateBuffer(const int16_t* pcm, int frames, int channels, int rate) override {
        return realaudio::CreateBuffer(pcm, frames, channels, rate);
    }
    void FreeBuffer(uint32_t buffer) override { realaudio::FreeBuffer(buffer); }
    uint32_t CreateVoice() override { return realaudio::CreateVoice(); }
    void FreeVoice(uint32_t voice) override { realaudio::FreeVoice(voice); }
    void VoiceCue(uint32_t voice, uint32_t buffer) override { realaudio::Cue(voice, buffer); }
    void VoicePlay(uint32_t voice) override { realaudio::Play(voice); }
    void VoicePause(uint32_t voice) override { realaudio::Pause(voice); }
    void VoiceStop(uint32_t voice) override { realaudio::Stop(voice); }
    bool VoicePlaying(uint32_t voice) override { return realaudio::Playing(voice); }
    void VoiceSet(uint32_t voice, float volume, float pan, float rate) override {
        realaudio::Set(voice, volume, pan, rate);
    }

    // Milliseconds on SDL's monotonic clock.
    int64_t Millis() override { return static_cast<int64_t>(SDL_GetTicks64()); }
    // Sleeps; a negative time does not sleep.
    void Delay(int ms) override { SDL_Delay(static_cast<Uint32>(std::max(ms, 0))); }

private:
    // Switches the window to the listed mode of that size that matches the
    // depth and refresh best; any size SDL can get near when none is listed.
    bool SetFullScreenMode(int w, int h, int depth, int hertz) {
        SDL_DisplayMode best = {};
        int bestScore = -1;
        const int n = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < n; i++) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w != w || m.h != h) continue;
            const int score = (static_cast<int>(SDL_BITSPERPIXEL(m.format)) == depth ? 2 : 0) +
                              (m.refresh_rate == hertz ? 1 : 0);
            if (score > bestScore) best = m, bestScore = score;
        }
        if (bestScore < 0) {
            SDL_DisplayMode want = {};
            want.w = w;
            want.h = h;
            want.refresh_rate = hertz;
            if (!SDL_GetClosestDisplayMode(0, &want, &best)) return false;
        }
        return SDL_SetWindowDisplayMode(window_, &best) == 0;
    }

    // Logs why opening failed, undoes the half-open window and says false.
    bool Fail(const char* what) {
        PlatformLog(std::string("Could not open the display (") + what + "): " + SDL_GetError());
        CloseWindow();
        return false;
    }

    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string title_;
    bool pointerVisible_ = true;
    int swapInterval_ = -2;
};

}  // namespace

// The real back-end's factory.
Backend* CreateRealBackend() { return new RealBackend(); }

}  // namespace platform
