// headless.cpp - the test back-end: no window and no sound card, a fake
// clock, input scripted frame by frame and silent voices that run out in
// fake time. The common layer records draw calls and audio operations.
#include <algorithm>
#include <map>

#include "platform/internal.h"

namespace platform {
void RequestHeadless();
}

namespace headless {

//----------------------------------------------------------------------------
// Script state
//----------------------------------------------------------------------------

namespace {

// The fake clock in milliseconds. Millis returns it and then adds g_clockStep, Delay adds the
// delay, and Advance and PeekClock read it without moving it.
int64_t g_clock = 0;
int g_clockStep = 1;
// Running total of what Delay added. A negative delay counts as 0, so this total only grows until
// UseHeadless resets it.
int64_t g_slept = 0;                // moved on by Delay
// DateTimeOverride supplies g_date and g_time only while this is set. SetDateTime sets it and
// UseHeadless clears it.
bool g_dateSet = false;
std::string g_date, g_time;
// UseHeadless copies these back into g_modes, so a test's SetDisplayModes does not carry over to
// the next test.
const std::vector<DisplayMode> kDefaultModes = {
    {800, 600, 32, 60},   {1024, 768, 32, 60}, {1280, 720, 32, 60},  {1280, 960, 32, 60},
    {1366, 768, 32, 60},  {1440, 900, 32, 60}, {1600, 900, 32, 60},  {1920, 1080, 32, 60},
};
std::vector<DisplayMode> g_modes = kDefaultModes;
int g_frames = 0;           // presented
// Counts PumpEvents calls and is passed to g_onFrame. The first boundary passes 1 because the
// count is bumped before the callback runs.
int g_boundaries = 0;
std::function<void(int)> g_onFrame;
bool g_openAL = false;
std::string g_title;
bool g_pointerVisible = true;

// What the next snapshot takes.
bool g_held[256] = {};
// Presses not yet delivered. PumpEvents adds them to the snapshot's counts and zeroes them, so
// each press is seen exactly once.
int g_hits[256] = {};
std::vector<int> g_typed;
float g_mouseX = 0, g_mouseY = 0;       // virtual, pending
// ScriptedMouse reports these, so a SetMouse made between snapshots is not visible until the next
// PumpEvents copies it here.
float g_snapX = 0, g_snapY = 0;         // virtual, as of the last snapshot
// Indexed by button number 1 to 3. Slot 0 is never read or written, because the loops start at 1
// and HoldMouse and ClickMouse reject other numbers.
bool g_mouseHeld[4] = {};
int g_clicks[4] = {};
bool g_quit = false;
std::vector<Joy> g_joys;
// Joystick returns this, freshly reset, for a port with no pad. Edits made through it reach no pad
// and are wiped by the next such call.
Joy g_noJoy;

//----------------------------------------------------------------------------
// The back-end
//----------------------------------------------------------------------------

struct Voice {
    // frames and rate come from the cued buffer. pos counts frames played, and mark is the fake
    // clock time up to which pos has been brought.
    int frames = 0, rate = 44100;
    float pitch = 1;
    bool playing = false;
    double pos = 0;
    int64_t mark = 0;
};

class HeadlessBackend : public platform::Backend {
public:
    bool Init() override { return true; }
    void Shutdown() override { open_ = false; }
    bool IsHeadless() const override { return true; }

    std::vector<DisplayMode> DisplayModes() override { return g_modes; }

    // Full screen needs a listed mode of that size and depth.
    bool OpenWindow(int w, int h, int depth, int) override {
        if (depth != 0) {
            bool found = std::any_of(g_modes.begin(), g_modes.end(), [&](const DisplayMode& m) {
                return m.width == w && m.height == h && m.depth == depth;
            });
            if (!found) return false;
        }
        open_ = true;
        w_ = w;
        h_ = h;
        return true;
    }
    void CloseWindow() override { open_ = false; }
    // A closed window reports 0 by 0 while keeping the last size in w_ and h_.
    void RealSize(int& w, int& h) override {
        w = open_ ? w_ : 0;
        h = open_ ? h_ : 0;
    }
    void SetTitle(const std::string& title) override { g_title = title; }
    void Present(bool) override { g_frames++; }
    void ShowPointer(bool visible) override { g_pointerVisible = visible; }
    void MovePointer(int, int) override {}

    // Handles count up from 1 and are never reused, so 0 is never a valid texture.
    uint32_t CreateTexture(int, int, const uint8_t*, bool) override { return ++textures_; }
    void UpdateTexture(uint32_t, int, int, int, int, const uint8_t*) override {}
    void FreeTexture(uint32_t) override {}
    void DrawQuad(const platform::Quad&) override {}
    void Clear(int r, int g, int b) override {
        r_ = r;
        g_ = g;
        b_ = b;
    }
    // The headless back buffer holds only the last clear colour.
    bool ReadPixels(int, int, int w, int h, uint8_t* out) override {
        // Fills w times h RGBA pixels with the clear colour, whatever x and y are, so out must
        // hold at least w times h times 4 bytes.
        for (size_t i = 0; i < size_t(w) * h; i++) {
            out[i * 4] = uint8_t(r_);
            out[i * 4 + 1] = uint8_t(g_);
            out[i * 4 + 2] = uint8_t(b_);
            out[i * 4 + 3] = 255;
        }
        return true;
    }

    // The frame callback runs before anything is copied, so input it scripts lands in this
    // snapshot. Held state replaces the snapshot's, while hits, clicks and characters are added to
    // it.
    void PumpEvents(platform::InputState& in) override {
        g_boundaries++;
        if (g_onFrame) g_onFrame(g_boundaries);
        for (int k = 0; k < 256; k++) {
            in.keyDown[k] = g_held[k];
            in.keyHits[k] += g_hits[k];
            g_hits[k] = 0;
        }
        in.chars.insert(in.chars.end(), g_typed.begin(), g_typed.end());
        g_typed.clear();
        g_snapX = g_mouseX;
        g_snapY = g_mouseY;
        // The snapshot gets the virtual position multiplied by the platform scale, while g_snapX
        // and g_snapY keep the exact virtual values.
        in.mouseX = float(g_mouseX * platform::ScaleX());
        in.mouseY = float(g_mouseY * platform::ScaleY());
        for (int b = 1; b < 4; b++) {
            in.mouseDown[b] = g_mouseHeld[b];
            in.mouseHits[b] += g_clicks[b];
            g_clicks[b] = 0;
        }
        // Quit is a one-shot latch: it is delivered once and then cleared.
        if (g_quit) in.quit = true;
        g_quit = false;
        ReadJoysticks(in);
    }

    // The scripted pads as they are now.
    void ReadJoysticks(platform::InputState& in) override {
        // SetJoysticks already caps the list at 4, and the min keeps the snapshot within four pads
        // regardless.
        in.joyCount = int(std::min<size_t>(g_joys.size(), 4));
        for (int p = 0; p < in.joyCount; p++) {
            const Joy& j = g_joys[size_t(p)];
            platform::JoyState& s = in.joy[p];
            s.name = j.name;
            s.buttonMask = j.buttonMask;
            std::copy(std::begin(j.axis), std::end(j.axis), s.axis);
            s.hat = j.hat;
            std::copy(std::begin(j.button), std::end(j.button), s.button);
        }
    }

    bool EnableOpenAL() override { return g_openAL; }
    // Buffers and voices draw ids from the same counter, so an id never names both. Only the frame
    // count and rate are kept; the samples are dropped.
    uint32_t CreateBuffer(const int16_t*, int frames, int, int rate) override {
        buffers_[++nextId_] = {frames, rate};
        return nextId_;
    }
    void FreeBuffer(uint32_t b) override { buffers_.erase(b); }
    // 256 sources, like a common OpenAL configuration.
    uint32_t CreateVoice() override {
        // Returns 0 once 256 voices are live.
        if (voices_.size() >= 256) return 0;
        voices_[++nextId_] = Voice{};
        return nextId_;
    }
    void FreeVoice(uint32_t v) override { voices_.erase(v); }
    // Cueing resets the voice to a stopped state at position 0 with pitch 1. An unknown buffer
    // leaves frames at 0 and rate at 44100.
    void VoiceCue(uint32_t v, uint32_t b) override {
        auto bi = buffers_.find(b);
        Voice& vo = voices_[v];
        vo = Voice{};
        if (bi != buffers_.end()) {
            vo.frames = bi->second.first;
            vo.rate = bi->second.second;
        }
    }
    // Advance runs first so the time already passed is counted in the old state. For a paused
    // voice it only moves mark, so the paused interval never adds to pos.
    void VoicePlay(uint32_t v) override {
        Voice& vo = voices_[v];
        Advance(vo);
        vo.playing = true;
    }
    void VoicePause(uint32_t v) override {
        Voice& vo = voices_[v];
        Advance(vo);
        vo.playing = false;
    }
    // No Advance is needed here because pos restarts at 0. The next VoicePlay's Advance moves mark
    // up to the present.
    void VoiceStop(uint32_t v) override {
        Voice& vo = voices_[v];
        vo.playing = false;
        vo.pos = 0;
    }
    bool VoicePlaying(uint32_t v) override {
        Voice& vo = voices_[v];
        Advance(vo);
        return vo.playing;
    }
    // Only the rate argument is kept, as pitch. Advancing first makes the time before the change
    // count at the old pitch.
    void VoiceSet(uint32_t v, float, float, float rate) override {
        Voice& vo = voices_[v];
        Advance(vo);
        vo.pitch = rate;
    }

    // Returns the clock and then steps it. With step 1 starting at 0, successive reads give 0, 1,
    // 2, while step 0 freezes the clock between Delays.
    int64_t Millis() override {
        int64_t now = g_clock;
        g_clock += g_clockStep;
        return now;
    }
    void Delay(int ms) override {
        g_clock += std::max(0, ms);
        g_slept += std::max(0, ms);
    }

private:
    // Moves a voice on to the present and stops it at its end.
    static void Advance(Voice& vo) {
        if (vo.playing) {
            vo.pos += double(g_clock - vo.mark) * vo.rate * vo.pitch / 1000.0;
            if (vo.pos >= vo.frames) vo.playing = false;
        }
        vo.mark = g_clock;
    }

    bool open_ = false;
    int w_ = 0, h_ = 0;
    int r_ = 0, g_ = 0, b_ = 0;
    uint32_t textures_ = 0;
    uint32_t nextId_ = 0;
    std::map<uint32_t, std::pair<int, int>> buffers_;
    std::map<uint32_t, Voice> voices_;
};

}  // namespace

//----------------------------------------------------------------------------
// Hooks for the common layer
//----------------------------------------------------------------------------

namespace detail {
// Returns false without touching date or time when no date was scripted.
bool DateTimeOverride(std::string& date, std::string& time) {
    if (!g_dateSet) return false;
    date = g_date;
    time = g_time;
    return true;
}
void ScriptedMouse(float& vx, float& vy) {
    vx = g_snapX;
    vy = g_snapY;
}
bool OpenALAvailable() { return g_openAL; }
// Unlike Millis, this reads the clock without stepping it.
int64_t PeekClock() { return g_clock; }
}  // namespace detail

//----------------------------------------------------------------------------
// Controls
//----------------------------------------------------------------------------

// Also starts the script afresh, so tests that share a process agree.
void UseHeadless() {
    platform::RequestHeadless();
    g_clock = 0;
    g_clockStep = 1;
    g_slept = 0;
    g_dateSet = false;
    g_modes = kDefaultModes;
    g_frames = g_boundaries = 0;
    g_onFrame = nullptr;
    g_openAL = false;
    g_title.clear();
    g_pointerVisible = true;
    std::fill(std::begin(g_held), std::end(g_held), false);
    std::fill(std::begin(g_hits), std::end(g_hits), 0);
    g_typed.clear();
    g_mouseX = g_mouseY = g_snapX = g_snapY = 0;
    std::fill(std::begin(g_mouseHeld), std::end(g_mouseHeld), false);
    std::fill(std::begin(g_clicks), std::end(g_clicks), 0);
    g_quit = false;
    g_joys.clear();
    // Real text metrics are switched off as part of the fresh start.
    platform::g_realTextMetrics = false;
}

void UseRealTextMetrics(bool on) { platform::g_realTextMetrics = on; }

// Leaves the step as it was.
void SetClock(int32_t ms) { g_clock = ms; }
// A negative step is clamped to 0, which freezes the clock except for Delay and SetClock.
void SetClockStep(int ms) { g_clockStep = std::max(0, ms); }
int64_t TimeSlept() { return g_slept; }
void SetDateTime(const std::string& date, const std::string& time) {
    g_dateSet = true;
    g_date = date;
    g_time = time;
}

void SetDisplayModes(const std::vector<DisplayMode>& modes) { g_modes = modes; }
int FramesPresented() { return g_frames; }
std::string WindowTitle() { return g_title; }
bool PointerVisible() { return g_pointerVisible; }

void OnFrame(std::function<void(int frame)> callback) { g_onFrame = std::move(callback); }

// Only a change from up to down counts a hit, so holding an already held key adds none. Keys
// outside 0 to 255 are ignored.
void Hold(int key, bool down) {
    if (key < 0 || key > 255) return;
    if (down && !g_held[key]) g_hits[key]++;
    g_held[key] = down;
}

void Hit(int key) {
    if (key >= 0 && key <= 255) g_hits[key]++;
}

// Each byte is queued as an unsigned value from 0 to 255, so bytes above 127 never go negative.
void Type(const std::string& chars) {
    for (unsigned char c : chars) g_typed.push_back(c);
}

void SetMouse(float vx, float vy) {
    g_mouseX = vx;
    g_mouseY = vy;
}

// Follows the same rule as Hold: only a change from up to down adds a click.
void HoldMouse(int button, bool down) {
    if (button < 1 || button > 3) return;
    if (down && !g_mouseHeld[button]) g_clicks[button]++;
    g_mouseHeld[button] = down;
}

void ClickMouse(int button) {
    if (button >= 1 && button <= 3) g_clicks[button]++;
}

void RequestQuit() { g_quit = true; }
void RequestStop() { platform::RaiseStop(); }

// Pending hits and clicks stay queued, and pad axes and hats keep their values.
void ReleaseAll() {
    std::fill(std::begin(g_held), std::end(g_held), false);
    std::fill(std::begin(g_mouseHeld), std::end(g_mouseHeld), false);
    for (Joy& j : g_joys) std::fill(std::begin(j.button), std::end(j.button), false);
}

void SetJoysticks(const std::vector<Joy>& joys) {
    g_joys = joys;
    if (g_joys.size() > 4) g_joys.resize(4);
}

// A port in range returns the live pad, so edits made through it show up at the next snapshot.
Joy& Joystick(int port) {
    if (port >= 0 && port < int(g_joys.size())) return g_joys[size_t(port)];
    g_noJoy = Joy{};
    return g_noJoy;
}

void SetOpenALAvailable(bool available) { g_openAL = available; }

}  // namespace headless

namespace platform {
// Each call returns a new back-end allocated on the heap.
Backend* CreateHeadlessBackend() { return new headless::HeadlessBackend(); }
}  // namespace platform
