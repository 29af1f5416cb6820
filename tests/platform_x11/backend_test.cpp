// backend_test.cpp - the real back-end on a real X display (Xvfb with Mesa's
// software renderer): read-back orientation, the four blend modes, texture
// sampling, batch order across flushes, a re-opened window, X input events
// and OpenAL voices on OpenAL Soft's silent device.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/real_input.h"

namespace {

using platform::Backend;
using platform::Quad;

constexpr int kW = 320, kH = 240;

struct Rgb {
    int r, g, b;
};

// A w x h read-back with pixel access.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Rgb At(int x, int y) const {
        const uint8_t* p = &px[(size_t(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    int Alpha(int x, int y) const { return px[(size_t(y) * w + x) * 4 + 3]; }
};

// An axis-aligned quad with texture coordinates u0..u1, v0..v1.
Quad Rect(float x, float y, float w, float h, uint32_t texture, Rgb c, int alpha, int blend,
          float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    Quad q;
    q.v[0] = {x, y, u0, v0};
    q.v[1] = {x + w, y, u1, v0};
    q.v[2] = {x + w, y + h, u1, v1};
    q.v[3] = {x, y + h, u0, v1};
    q.texture = texture;
    q.r = uint8_t(c.r);
    q.g = uint8_t(c.g);
    q.b = uint8_t(c.b);
    q.a = uint8_t(alpha);
    q.blend = blend;
    return q;
}

void ExpectNear(Rgb got, Rgb want, int tolerance, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        backend.reset(platform::CreateRealBackend());
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(backend->Init());
        ASSERT_TRUE(backend->OpenWindow(kW, kH, 0, 60));
    }
    void TearDown() override {
        if (backend) backend->Shutdown();
    }

    Frame Read(int x, int y, int w, int h) {
        Frame f;
        f.w = w;
        f.h = h;
        f.px.assign(size_t(w) * h * 4, 0);
        EXPECT_TRUE(backend->ReadPixels(x, y, w, h, f.px.data()));
        return f;
    }
    Frame ReadAll() { return Read(0, 0, kW, kH); }

    std::unique_ptr<Backend> backend;
};

TEST_F(RealWindow, OpensAtTheAskedSizeAndListsModes) {
    int w = 0, h = 0;
    backend->RealSize(w, h);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    // Xvfb offers its screen as the one mode.
    bool found = false;
    for (const DisplayMode& m : backend->DisplayModes())
        found = found || (m.width == 1280 && m.height == 1024 && m.depth == 24);
    EXPECT_TRUE(found);
    backend->CloseWindow();
    backend->RealSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// Row 0 of a read-back is the top of the window, and alpha is always 255.
TEST_F(RealWindow, ReadBackIsTopRowFirstAndOpaque) {
    backend->Clear(10, 20, 30);
    backend->DrawQuad(Rect(0, 0, kW, 60, 0, {250, 0, 0}, 255, BLEND_SOLID));
    backend->DrawQuad(Rect(0, 200, 20, 40, 0, {0, 250, 0}, 255, BLEND_SOLID));
    const Frame all = ReadAll();
    ExpectNear(all.At(5, 0), {250, 0, 0}, 0, "top row");
    ExpectNear(all.At(5, 59), {250, 0, 0}, 0, "last red row");
    ExpectNear(all.At(5, 60), {10, 20, 30}, 0, "below the band");
    ExpectNear(all.At(5, 239), {0, 250, 0}, 0, "bottom-left corner");
    ExpectNear(all.At(300, 239), {10, 20, 30}, 0, "bottom-right corner");
    EXPECT_EQ(all.Alpha(100, 100), 255);

    // A rectangle straddling the band's edge and the window's right edge.
    const Frame part = Read(310, 50, 20, 20);
    ExpectNear(part.At(0, 0), {250, 0, 0}, 0, "inside, in the band");
    ExpectNear(part.At(0, 15), {10, 20, 30}, 0, "inside, under the band");
    ExpectNear(part.At(15, 5), {0, 0, 0}, 0, "outside the window");
    EXPECT_EQ(part.Alpha(15, 5), 255);
}

// Each mode against a known background, expected values from the formulas.
TEST_F(RealWindow, BlendModesCombineAsTheirFormulas) {
    const Rgb dst = {100, 150, 200}, src = {200, 100, 50};
    struct Case {
        int blend, alpha;
        const char* name;
    };
    const Case cases[] = {
        {BLEND_SOLID, 128, "solid"}, {BLEND_SOLID, 100, "solid below half"}, {BLEND_ALPHA, 128, "alpha"},
        {BLEND_ALPHA, 255, "alpha opaque"}, {BLEND_SHADE, 128, "shade"}, {BLEND_LIGHT, 128, "light"},
        {BLEND_LIGHT, 255, "light saturating"},
    };
    for (const Case& c : cases) {
        backend->Clear(dst.r, dst.g, dst.b);
        backend->DrawQuad(Rect(10, 10, 50, 50, 0, src, c.alpha, c.blend));
        const double a = c.alpha / 255.0;
        auto mix = [&](int s, int d) -> int {
            switch (c.blend) {
                case BLEND_SOLID: return c.alpha >= 128 ? s : d;
                case BLEND_ALPHA: return int(std::lround(s * a + d * (1 - a)));
                case BLEND_SHADE: return int(std::lround(s * d / 255.0));
                default: return std::min(255, int(std::lround(s * a + d)));
            }
        };
        ExpectNear(ReadAll().At(30, 30), {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b)}, 2, c.name);
    }
}

// A 2 x 2 texture keeps its rows and columns; a sub-rectangle of UVs picks
// one frame of a strip; nearest and linear filtering differ between texels.
TEST_F(RealWindow, TexturesSampleTheRightTexels) {
    const uint8_t quad[16] = {255, 0, 0, 255,  0, 255, 0, 255,      // top: red, green
                              0, 0, 255, 255,  255, 255, 0, 255};   // bottom: blue, yellow
    const uint32_t tex = backend->CreateTexture(2, 2, quad, false);
    ASSERT_NE(tex, 0u);
    // A strip of four 1 x 1 frames: black, white, grey, transparent.
    const uint8_t strip[16] = {0, 0, 0, 255,  255, 255, 255, 255,  128, 128, 128, 255,  0, 0, 0, 0};
    const uint32_t stripTex = backend->CreateTexture(4, 1, strip, false);
    const uint8_t pair[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    const uint32_t sharp = backend->CreateTexture(2, 1, pair, false);
    const uint32_t smooth = backend->CreateTexture(2, 1, pair, true);

    backend->Clear(40, 40, 40);
    backend->DrawQuad(Rect(0, 0, 40, 40, tex, {255, 255, 255}, 255, BLEND_ALPHA));
    backend->DrawQuad(Rect(50, 0, 20, 20, stripTex, {255, 255, 255}, 255, BLEND_ALPHA, 0.25f, 0, 0.5f, 1));
    backend->DrawQuad(Rect(80, 0, 20, 20, stripTex, {255, 255, 255}, 255, BLEND_ALPHA, 0.75f, 0, 1, 1));
    backend->DrawQuad(Rect(0, 100, 200, 10, sharp, {255, 255, 255}, 255, BLEND_ALPHA));
    backend->DrawQuad(Rect(0, 120, 200, 10, smooth, {255, 255, 255}, 255, BLEND_ALPHA));
    // Tint multiplies the texel.
    backend->DrawQuad(Rect(120, 0, 20, 20, stripTex, {255, 128, 0}, 255, BLEND_ALPHA, 0.25f, 0, 0.5f, 1));
    const Frame f = ReadAll();
    ExpectNear(f.At(10, 10), {255, 0, 0}, 0, "top-left texel");
    ExpectNear(f.At(30, 10), {0, 255, 0}, 0, "top-right texel");
    ExpectNear(f.At(10, 30), {0, 0, 255}, 0, "bottom-left texel");
    ExpectNear(f.At(30, 30), {255, 255, 0}, 0, "bottom-right texel");
    ExpectNear(f.At(60, 10), {255, 255, 255}, 0, "frame 1 of the strip");
    ExpectNear(f.At(90, 10), {40, 40, 40}, 0, "transparent frame 3");
    ExpectNear(f.At(130, 10), {255, 128, 0}, 1, "tinted white");
    ExpectNear(f.At(60, 105), {0, 0, 0}, 0, "nearest, left half");
    ExpectNear(f.At(110, 105), {255, 255, 255}, 0, "nearest, right half");
    const Rgb mid = f.At(100, 125);
    EXPECT_GT(mid.r, 60);
    EXPECT_LT(mid.r, 195) << "linear filtering blends the two texels at the middle";

    // Replacing a texel shows on the next draw.
    const uint8_t cyan[4] = {0, 255, 255, 255};
    backend->UpdateTexture(tex, 1, 1, 1, 1, cyan);
    backend->DrawQuad(Rect(0, 0, 40, 40, tex, {255, 255, 255}, 255, BLEND_ALPHA));
    ExpectNear(ReadAll().At(30, 30), {0, 255, 255}, 0, "updated texel");
    backend->FreeTexture(tex);
}

// Quads land in the order drawn although texture and blend changes split the
// batch, more quads than one buffer holds all arrive, and a clear drops what
// was queued before it.
TEST_F(RealWindow, BatchKeepsDrawingOrder) {
    const uint8_t white[4] = {255, 255, 255, 255};
    const uint32_t tex = backend->CreateTexture(1, 1, white, false);
    backend->DrawQuad(Rect(0, 0, kW, kH, 0, {255, 0, 255}, 255, BLEND_SOLID));
    backend->Clear(0, 0, 0);
    backend->DrawQuad(Rect(0, 0, 100, 100, tex, {255, 0, 0}, 255, BLEND_ALPHA));
    backend->DrawQuad(Rect(50, 0, 100, 100, 0, {0, 255, 0}, 255, BLEND_ALPHA));
    backend->DrawQuad(Rect(100, 0, 100, 100, tex, {0, 0, 255}, 255, BLEND_SOLID));
    // 40,000 one-pixel quads, far more than one buffer, each its own colour.
    for (int i = 0; i < 40000; i++) {
        const int x = i % kW, y = 120 + i / kW;
        backend->DrawQuad(Rect(float(x), float(y), 1, 1, tex, {i % 251, (i / 251) % 251, 7}, 255, BLEND_ALPHA));
    }
    const Frame f = ReadAll();
    ExpectNear(f.At(25, 50), {255, 0, 0}, 0, "first quad");
    ExpectNear(f.At(75, 50), {0, 255, 0}, 0, "second over first");
    ExpectNear(f.At(125, 50), {0, 0, 255}, 0, "third over second");
    ExpectNear(f.At(250, 50), {0, 0, 0}, 0, "cleared");
    for (int i : {0, 16383, 16384, 32768, 36000}) {
        const int x = i % kW, y = 120 + i / kW;
        if (y >= kH) continue;
        ExpectNear(f.At(x, y), {i % 251, (i / 251) % 251, 7}, 0, "pixel quad " + std::to_string(i));
    }
}

// A window opened again draws with textures created afterwards, at its new size.
TEST_F(RealWindow, ReopenedWindowDrawsAgain) {
    ASSERT_TRUE(backend->OpenWindow(200, 150, 0, 60));
    int w = 0, h = 0;
    backend->RealSize(w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
    const uint8_t orange[4] = {255, 128, 0, 255};
    const uint32_t tex = backend->CreateTexture(1, 1, orange, true);
    ASSERT_NE(tex, 0u);
    backend->Clear(0, 0, 0);
    backend->DrawQuad(Rect(150, 100, 50, 50, tex, {255, 255, 255}, 255, BLEND_ALPHA));
    backend->Present(false);
    backend->DrawQuad(Rect(150, 100, 50, 50, tex, {255, 255, 255}, 255, BLEND_ALPHA));
    Frame f;
    f.w = 200;
    f.h = 150;
    f.px.resize(200 * 150 * 4);
    ASSERT_TRUE(backend->ReadPixels(0, 0, 200, 150, f.px.data()));
    ExpectNear(f.At(199, 149), {255, 128, 0}, 0, "bottom-right corner of the new window");
}

// SIGTERM and SIGINT are the platform's to catch (so the game can save
// before it ends): the back-end keeps SDL from turning them into quit events.
TEST_F(RealWindow, LeavesTheStopSignalsToThePlatform) {
    for (int sig : {SIGTERM, SIGINT}) {
        struct sigaction now = {};
        ASSERT_EQ(sigaction(sig, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << sig;
    }
}

//----------------------------------------------------------------------------
// Input through real X events
//----------------------------------------------------------------------------

// Runs an xdotool command against the display.
bool Xdo(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0; }

// An X server of our own, so that tests moving the one pointer and keyboard
// can run beside others; Xvfb picks a free display number and tells us.
struct PrivateX {
    pid_t pid = -1;
    std::string display;

    bool Start() {
        // Servers started side by side can race for one number, so starts
        // take turns.
        const int lock = open("/tmp/zezoz-private-xvfb.lock", O_CREAT | O_RDWR, 0666);
        if (lock >= 0) flock(lock, LOCK_EX);
        const bool ok = Spawn();
        if (lock >= 0) close(lock);
        return ok;
    }

    bool Spawn() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("3"),
                        const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("1280x1024x24"),
                        const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
        const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            pid = -1;
            close(fds[0]);
            return false;
        }
        char buf[16] = {};
        const ssize_t got = read(fds[0], buf, sizeof buf - 1);   // blocks until the server is ready
        close(fds[0]);
        if (got <= 0) return false;
        display = ":" + std::to_string(std::atoi(buf));
        return true;
    }
    ~PrivateX() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

class RealInput : public RealWindow {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        ASSERT_TRUE(x.Start()) << "could not start a private Xvfb";
        sharedDisplay = std::getenv("DISPLAY");
        setenv("DISPLAY", x.display.c_str(), 1);
        RealWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        backend->Present(false);
        // Without a window manager the keyboard follows the pointer, so
        // park it inside our window (centred on the screen), and wait until
        // the window sees it there.
        MoveInto(10, 10);
        for (int i = 0; i < 100 && !(input.mouseX == 10 && input.mouseY == 10); i++) Pump(1);
        ASSERT_EQ(input.mouseX, 10) << "the window never saw the pointer";
        input = platform::InputState();
    }
    // The tests after these in the same run go back to the shared display.
    void TearDown() override {
        RealWindow::TearDown();
        backend.reset();
        // Later tests in this program (and their xdotool) use the shared display.
        if (!sharedDisplay.empty()) setenv("DISPLAY", sharedDisplay.c_str(), 1);
    }
    // Moves the pointer to a window pixel (the window is centred on the screen).
    void MoveInto(int x, int y) {
        ASSERT_TRUE(Xdo("mousemove " + std::to_string(originX + x) + " " + std::to_string(originY + y)));
    }
    // Pumps events for a while so the X server's events arrive.
    void Pump(int rounds) {
        for (int i = 0; i < rounds; i++) {
            backend->PumpEvents(input);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Pumps until the condition holds (a busy machine delivers late), at most 3 s.
    void PumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 150 && !done(); i++) Pump(1);
        Pump(3);    // anything that would come on top
    }
    PrivateX x;     // TearDown closes the window before this server goes
    std::string sharedDisplay;
    const int originX = (1280 - kW) / 2, originY = (1024 - kH) / 2;
    platform::InputState input;
};

TEST_F(RealInput, KeysArriveInVirtualKeyNumbers) {
    struct Case {
        const char* keysym;
        int code;
    };
    const Case cases[] = {
        {"a", 65}, {"z", 90}, {"5", 53}, {"0", 48}, {"F1", 112}, {"F5", 116}, {"F12", 123},
        {"Return", 13}, {"BackSpace", 8}, {"Tab", 9}, {"Escape", 27}, {"space", 32}, {"Pause", 19},
        {"Left", 37}, {"Up", 38}, {"Right", 39}, {"Down", 40}, {"Prior", 33}, {"Next", 34},
        {"End", 35}, {"Home", 36}, {"Insert", 45}, {"Delete", 46}, {"Scroll_Lock", 145},
        {"KP_Multiply", 106}, {"KP_Add", 107}, {"KP_Subtract", 109}, {"KP_Divide", 111},
        {"semicolon", 186}, {"equal", 187}, {"comma", 188}, {"minus", 189}, {"period", 190},
        {"slash", 191}, {"apostrophe", 192}, {"bracketleft", 219}, {"backslash", 220},
        {"bracketright", 221}, {"grave", 223},
    };
    // Each key pressed and released once, in one go.
    std::string keys;
    for (const Case& c : cases) keys += std::string(" ") + c.keysym;
    ASSERT_TRUE(Xdo("key --delay 5" + keys));
    PumpUntil([&] {
        return std::all_of(std::begin(cases), std::end(cases),
                           [&](const Case& c) { return input.keyHits[c.code] > 0 && !input.keyDown[c.code]; });
    });
    for (const Case& c : cases) {
        EXPECT_EQ(input.keyHits[c.code], 1) << c.keysym;
        EXPECT_FALSE(input.keyDown[c.code]) << c.keysym;
    }
    // Held keys read as down until released; a held key is one hit. The
    // modifiers come here, as xdotool may press some of them for the keys
    // above.
    const Case held[] = {{"Shift_L", 160}, {"Shift_R", 161}, {"Control_L", 162}, {"Control_R", 163},
                         {"Alt_L", 164}, {"x", 88}};
    std::string down, up;
    int hitsBefore[256];
    std::copy(std::begin(input.keyHits), std::end(input.keyHits), hitsBefore);
    for (const Case& c : held) {
        down += std::string(" keydown ") + c.keysym;
        up = std::string(" keyup ") + c.keysym + up;
    }
    ASSERT_TRUE(Xdo(down));
    PumpUntil([&] { return std::all_of(std::begin(held), std::end(held), [&](const Case& c) { return input.keyDown[c.code]; }); });
    for (const Case& c : held) EXPECT_TRUE(input.keyDown[c.code]) << c.keysym;
    ASSERT_TRUE(Xdo(up));
    PumpUntil([&] { return std::none_of(std::begin(held), std::end(held), [&](const Case& c) { return input.keyDown[c.code]; }); });
    for (const Case& c : held) {
        EXPECT_FALSE(input.keyDown[c.code]) << c.keysym;
        EXPECT_EQ(input.keyHits[c.code] - hitsBefore[c.code], 1) << c.keysym;
    }
}

// Keys that have no layout character still have codes, so they can be bound:
// the system keys, PrintScreen, the volume keys and the ISO key beside left
// Shift (X keycode 94), whatever it types.
TEST_F(RealInput, SystemVolumeAndIsoKeysHaveCodes) {
    struct Case {
        const char* key;
        int code;
    };
    const Case cases[] = {{"Super_L", 91}, {"Super_R", 92}, {"Print", 44}, {"XF86AudioMute", 173},
                          {"XF86AudioLowerVolume", 174}, {"XF86AudioRaiseVolume", 175}, {"94", 226}};
    std::string keys;
    for (const Case& c : cases) keys += std::string(" ") + c.key;
    ASSERT_TRUE(Xdo("key --delay 5" + keys));
    PumpUntil([&] {
        return std::all_of(std::begin(cases), std::end(cases), [&](const Case& c) { return input.keyHits[c.code] > 0; });
    });
    // xdotool presses the left system key along with the right one (as the
    // modifier it belongs to), so that one may count twice.
    for (const Case& c : cases) EXPECT_GE(input.keyHits[c.code], 1) << c.key;
}

// A key already held when the window gets the keyboard (a slow start, or the
// window opened again by "Apply") sends no press, yet counts as held until
// it is released; it is not a press of its own.
TEST_F(RealInput, AKeyHeldBeforeTheWindowHadTheKeyboardCountsAsHeld) {
    backend->CloseWindow();
    Pump(3);
    // Right, and number pad 7 by its X keycode (Num Lock off).
    ASSERT_TRUE(Xdo("keydown Right keydown 79"));
    struct Release {
        ~Release() { Xdo("keyup Right keyup 79"); }
    } release;
    ASSERT_TRUE(backend->OpenWindow(kW, kH, 0, 60));
    backend->Present(false);
    input = platform::InputState();
    PumpUntil([&] { return input.keyDown[39] && input.keyDown[103]; });
    EXPECT_TRUE(input.keyDown[39]) << "Right held before the window opened";
    EXPECT_TRUE(input.keyDown[103]) << "number pad 7 held before the window opened";
    EXPECT_EQ(input.keyHits[39], 0);
    Pump(3);
    EXPECT_TRUE(input.keyDown[39]);
    ASSERT_TRUE(Xdo("keyup Right"));
    PumpUntil([&] { return !input.keyDown[39]; });
    EXPECT_FALSE(input.keyDown[39]) << "released";
    EXPECT_TRUE(input.keyDown[103]) << "still held";
    ASSERT_TRUE(Xdo("keyup 79"));
    PumpUntil([&] { return !input.keyDown[103]; });
    EXPECT_FALSE(input.keyDown[103]) << "released";
    EXPECT_EQ(input.keyHits[39], 0);
    EXPECT_EQ(input.keyHits[103], 0);
}

TEST_F(RealInput, TypedTextBecomesLatin1Codes) {
    ASSERT_TRUE(Xdo("type --delay 30 'Hi 1'"));
    ASSERT_TRUE(Xdo("key BackSpace Return Delete"));
    Pump(10);
    const std::vector<int> want = {'H', 'i', ' ', '1', 8, 13, 127};
    EXPECT_EQ(input.chars, want);
    // Two presses of the same key count two hits.
    ASSERT_TRUE(Xdo("key x x"));
    Pump(5);
    EXPECT_EQ(input.keyHits[88], 2);
}

TEST_F(RealInput, MouseButtonsPositionAndWarp) {
    MoveInto(40, 30);
    Pump(3);
    EXPECT_FLOAT_EQ(input.mouseX, 40);
    EXPECT_FLOAT_EQ(input.mouseY, 30);
    ASSERT_TRUE(Xdo("mousedown 1"));
    Pump(3);
    EXPECT_TRUE(input.mouseDown[1]);
    ASSERT_TRUE(Xdo("mouseup 1"));
    ASSERT_TRUE(Xdo("click 3"));        // X button 3 is the right button
    ASSERT_TRUE(Xdo("click 2"));        // and 2 the middle one
    Pump(5);
    EXPECT_FALSE(input.mouseDown[1]);
    EXPECT_EQ(input.mouseHits[1], 1);
    EXPECT_EQ(input.mouseHits[2], 1);
    EXPECT_EQ(input.mouseHits[3], 1);

    backend->MovePointer(100, 120);
    Pump(5);
    EXPECT_FLOAT_EQ(input.mouseX, 100);
    EXPECT_FLOAT_EQ(input.mouseY, 120);
}

// Text input arrives as UTF-8; the game takes 8-bit Latin-1 codes only.
TEST(RealTextInput, KeepsLatin1AndDropsTheRest) {
    struct Case {
        const char* utf8;
        std::vector<int> want;
    };
    const Case cases[] = {
        {"Hi 1", {'H', 'i', ' ', '1'}},
        {"\xC3\xA9", {233}},                        // e-acute
        {"\xC2\xA0\xC3\xBF", {160, 255}},           // no-break space, y-diaeresis
        {"a\xE2\x82\xAC" "b", {'a', 'b'}},          // euro sign: beyond Latin-1
        {"\xF0\x9F\x98\x80", {}},                   // four-byte character
        {"\xC4\x80", {}},                           // U+0100
        {"\x7F\t\x1B", {}},                          // control characters
        {"\xA9x", {'x'}},                            // stray continuation byte
        {"\xC3", {}},                                // cut short
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        realinput::AppendLatin1(c.utf8, got);
        EXPECT_EQ(got, c.want) << c.utf8;
    }
}

// Controller hats read as eighths of a turn clockwise from up, axes as -1..1.
TEST(RealControllers, HatAndAxisReadings) {
    const int up = 1, right = 2, down = 4, left = 8;
    const std::pair<int, float> hats[] = {
        {0, -1.0f},           {up, 0.0f},            {up | right, 0.125f}, {right, 0.25f},
        {down | right, 0.375f}, {down, 0.5f},        {down | left, 0.625f}, {left, 0.75f},
        {up | left, 0.875f},
    };
    for (const auto& [bits, turn] : hats) EXPECT_FLOAT_EQ(realinput::HatTurn(bits), turn) << bits;
    EXPECT_FLOAT_EQ(realinput::AxisValue(0), 0.0f);
    EXPECT_FLOAT_EQ(realinput::AxisValue(32767), 1.0f);
    EXPECT_FLOAT_EQ(realinput::AxisValue(-32768), -1.0f) << "the extra negative step stays in range";
    EXPECT_NEAR(realinput::AxisValue(-16384), -0.5f, 1e-4);
}

//----------------------------------------------------------------------------
// Audio on OpenAL Soft's silent output (no sound card needed)
//----------------------------------------------------------------------------

class RealAudio : public ::testing::Test {
protected:
    void SetUp() override { backend.reset(platform::CreateRealBackend()); }
    void TearDown() override { backend->Shutdown(); }
    std::unique_ptr<Backend> backend;
};

TEST_F(RealAudio, UnavailableDeviceFailsQuietly) {
    // The file-writing output refuses to open without a file configured.
    setenv("ALSOFT_DRIVERS", "wave", 1);
    EXPECT_FALSE(backend->EnableOpenAL());
    const int16_t pcm[4] = {0, 1000, -1000, 0};
    EXPECT_EQ(backend->CreateBuffer(pcm, 4, 1, 22050), 0u);
    EXPECT_EQ(backend->CreateVoice(), 0u);
    EXPECT_FALSE(backend->VoicePlaying(1));
    backend->VoicePlay(1);
}

TEST_F(RealAudio, VoicesPlayRunOutAndReturnToThePool) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (!backend->EnableOpenAL()) GTEST_SKIP() << "OpenAL Soft without its silent output";
    EXPECT_TRUE(backend->EnableOpenAL()) << "a second call keeps the device";
    // 0.1 s of a tone at 8 kHz.
    std::vector<int16_t> pcm(800);
    for (size_t i = 0; i < pcm.size(); i++) pcm[i] = int16_t(8000 * std::sin(i * 0.3));
    const uint32_t buffer = backend->CreateBuffer(pcm.data(), int(pcm.size()), 1, 8000);
    ASSERT_NE(buffer, 0u);
    EXPECT_EQ(backend->CreateBuffer(pcm.data(), 10, 3, 8000), 0u) << "three channels";

    const uint32_t voice = backend->CreateVoice();
    ASSERT_NE(voice, 0u);
    backend->VoiceCue(voice, buffer);
    backend->VoiceSet(voice, 0.5f, -1.0f, 2.0f);
    EXPECT_FALSE(backend->VoicePlaying(voice)) << "cued, not started";
    backend->VoicePlay(voice);
    EXPECT_TRUE(backend->VoicePlaying(voice));
    backend->VoicePause(voice);
    EXPECT_FALSE(backend->VoicePlaying(voice));
    backend->VoicePlay(voice);
    // At twice the rate the 0.1 s sound ends after about 50 ms.
    bool ended = false;
    for (int i = 0; i < 100 && !ended; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ended = !backend->VoicePlaying(voice);
    }
    EXPECT_TRUE(ended);

    // A freed voice's source is handed out again; freeing a buffer still
    // attached to a voice works.
    backend->VoiceCue(voice, buffer);
    backend->FreeBuffer(buffer);
    backend->FreeVoice(voice);
    EXPECT_FALSE(backend->VoicePlaying(voice));
    EXPECT_EQ(backend->CreateVoice(), voice);
}

}  // namespace
