// draw_test.cpp - the game's drawing calls (platform.h) on a real window:
// virtual resolution, rotation clockwise on screen, scale, image frames of a
// strip, the blend modes with image alpha, a screenshot that survives a PNG
// round trip, and the renderer's shortcuts leaving a mixed scene as it is.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

constexpr int kRealW = 320, kRealH = 240;   // the window
constexpr int kVirtW = 160, kVirtH = 120;   // the drawing space: two real pixels per unit

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const Rgb kBack = {0, 0, 64}, kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255},
          kYellow = {255, 255, 0};

class DrawOnWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        PlatformInit();
        ASSERT_TRUE(OpenDisplay(kRealW, kRealH, 0, 60));
        SetVirtualResolution(kVirtW, kVirtH);
        SetClsColor(kBack.r, kBack.g, kBack.b);
        Cls();
    }
    void TearDown() override { PlatformShutdown(); }

    // The real pixel under the centre of a virtual unit.
    Rgb At(float vx, float vy) {
        const Pixmap pm = GrabPixmap(int(vx * 2), int(vy * 2), 1, 1);
        return {pm.rgba[0], pm.rgba[1], pm.rgba[2]};
    }

    // Writes a PNG of RGBA pixels (w x h) and gives its path.
    std::string WritePng(int w, int h, const std::vector<uint8_t>& rgba) {
        Pixmap pm;
        pm.width = w;
        pm.height = h;
        pm.rgba = rgba;
        const std::string path = ::testing::TempDir() + "draw_test_" + std::to_string(getpid()) + "_" +
                                 std::to_string(pngs++) + ".png";
        EXPECT_TRUE(SavePixmapPNG(pm, path));
        return path;
    }
    int pngs = 0;
};

// Pixels of a w x h picture filled by a colour function.
template <typename F>
std::vector<uint8_t> Paint(int w, int h, F colour) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const std::vector<int> c = colour(x, y);
            for (int i = 0; i < 4; i++) px[(size_t(y) * w + x) * 4 + i] = uint8_t(c[i]);
        }
    return px;
}

// A rectangle turns clockwise about its top-left corner and scales from it;
// the virtual space maps onto the whole window.
TEST_F(DrawOnWindow, RectanglesTurnClockwiseAboutTheirCorner) {
    SetColor(kRed.r, kRed.g, kRed.b);
    DrawRect(10, 10, 20, 6);            // unturned: x 10..30, y 10..16
    SetColor(kGreen.r, kGreen.g, kGreen.b);
    SetRotation(90);
    DrawRect(100, 10, 20, 6);           // its width now points down: x 94..100, y 10..30
    SetRotation(0);
    SetScale(2, 3);
    SetColor(kBlue.r, kBlue.g, kBlue.b);
    DrawRect(40, 60, 10, 10);           // x 40..60, y 60..90
    EXPECT_EQ(At(29.5f, 15.5f), kRed);
    EXPECT_EQ(At(30.5f, 12), kBack);
    EXPECT_EQ(At(99.5f, 29.5f), kGreen);
    EXPECT_EQ(At(94.5f, 10.5f), kGreen);
    EXPECT_EQ(At(105, 12), kBack) << "where the unturned rectangle would be";
    EXPECT_EQ(At(100.5f, 20), kBack);
    EXPECT_EQ(At(59.5f, 89.5f), kBlue);
    EXPECT_EQ(At(60.5f, 75), kBack);
    EXPECT_EQ(At(50, 90.5f), kBack);
    // Every real pixel of the window is reachable: the far corner of the
    // virtual space is the window's.
    SetScale(1, 1);
    SetColor(kYellow.r, kYellow.g, kYellow.b);
    DrawRect(kVirtW - 1, kVirtH - 1, 1, 1);
    const Pixmap corner = GrabPixmap(kRealW - 2, kRealH - 2, 2, 2);
    for (int i = 0; i < 4; i++) EXPECT_EQ(corner.rgba[size_t(i) * 4 + 1], 255) << "pixel " << i;
}

// An angle with whole turns added, or given the other way round, turns a
// rectangle just as 90 degrees does, however many turns; setting the same
// angle again keeps it, and 0 afterwards turns it back.
TEST_F(DrawOnWindow, WholeTurnsAndRepeatedAnglesTurnAlike) {
    for (float angle : {90.0f, 450.0f, -270.0f, 36090.0f, 10000170.0f}) {
        Cls();
        SetColor(kGreen.r, kGreen.g, kGreen.b);
        SetRotation(angle);
        SetRotation(angle);
        DrawRect(100, 10, 20, 6);       // x 94..100, y 10..30
        EXPECT_EQ(At(99.5f, 29.5f), kGreen) << angle;
        EXPECT_EQ(At(94.5f, 10.5f), kGreen) << angle;
        EXPECT_EQ(At(93.5f, 20), kBack) << angle;
        EXPECT_EQ(At(99.5f, 30.5f), kBack) << angle;
        EXPECT_EQ(At(105, 12), kBack) << angle;
        SetRotation(0);
        DrawRect(10, 10, 20, 6);        // unturned again: x 10..30, y 10..16
        EXPECT_EQ(At(29.5f, 15.5f), kGreen) << angle;
        EXPECT_EQ(At(10.5f, 16.5f), kBack) << angle;
    }
}

// Frames of a strip are picked by index, centred on the point, scaled about
// the centre and turned clockwise about it; a frame outside the strip draws
// nothing.
TEST_F(DrawOnWindow, ImageFramesTurnAndScaleAboutTheirCentre) {
    // Two 8 x 8 frames side by side: frame 0 all red; frame 1 green above
    // yellow, with a blue column at its left edge.
    const std::string path = WritePng(16, 8, Paint(16, 8, [](int x, int y) -> std::vector<int> {
        if (x < 8) return {255, 0, 0, 255};
        if (x == 8) return {0, 0, 255, 255};
        return y < 4 ? std::vector<int>{0, 255, 0, 255} : std::vector<int>{255, 255, 0, 255};
    }));
    const int strip = LoadAnimImage(path, 8, 8, 0, 2, 0);
    ASSERT_NE(strip, 0);
    EXPECT_EQ(ImageFrames(strip), 2);

    DrawImage(strip, 20, 20, 1);                // x 16..24, y 16..24
    EXPECT_EQ(At(20, 17), kGreen);
    EXPECT_EQ(At(20, 23), kYellow);
    EXPECT_EQ(At(16.5f, 20), kBlue);
    EXPECT_EQ(At(15.5f, 20), kBack);

    SetScale(2, 2);
    SetRotation(90);
    DrawImage(strip, 60, 40, 1);                // 16 x 16 about (60, 40), top now on the right
    EXPECT_EQ(At(66, 40), kGreen);
    EXPECT_EQ(At(54, 40), kYellow);
    EXPECT_EQ(At(60, 32.5f), kBlue) << "the left column turned to the top";
    EXPECT_EQ(At(60, 30.5f), kBack);

    SetRotation(0);
    DrawImage(strip, 100, 40, 0);
    EXPECT_EQ(At(100, 40), kRed);
    DrawImage(strip, 130, 40, 2);
    DrawImage(strip, 130, 40, -1);
    EXPECT_EQ(At(130, 40), kBack) << "frames 2 and -1 do not exist";
    std::remove(path.c_str());
}

// Each blend mode over a known background with a half-transparent colour;
// a masked image's transparent half leaves the background in every mode.
TEST_F(DrawOnWindow, BlendModesMixAsExpected) {
    const std::string path = WritePng(8, 8, Paint(8, 8, [](int x, int) -> std::vector<int> {
        return x < 4 ? std::vector<int>{255, 255, 255, 255} : std::vector<int>{255, 255, 255, 0};
    }));
    const int half = LoadImage(path, IMG_MASKED);
    const Rgb dst = {100, 150, 200}, tint = {200, 100, 50};
    // alpha 0.6 is 153 of 255
    const double a = 153 / 255.0;
    struct Case {
        int blend;
        Rgb want;
    };
    auto over = [&](int s, int d) { return int(std::lround(s * a + d * (1 - a))); };
    auto shade = [](int s, int d) { return int(std::lround(s * d / 255.0)); };
    auto light = [&](int s, int d) { return std::min(255, int(std::lround(s * a + d))); };
    const Case cases[] = {
        {BLEND_SOLID, tint},
        {BLEND_ALPHA, {over(tint.r, dst.r), over(tint.g, dst.g), over(tint.b, dst.b)}},
        {BLEND_SHADE, {shade(tint.r, dst.r), shade(tint.g, dst.g), shade(tint.b, dst.b)}},
        {BLEND_LIGHT, {light(tint.r, dst.r), light(tint.g, dst.g), light(tint.b, dst.b)}},
    };
    for (const Case& c : cases) {
        SetClsColor(dst.r, dst.g, dst.b);
        Cls();
        SetBlend(c.blend);
        SetColor(tint.r, tint.g, tint.b);
        SetAlpha(0.6f);
        DrawImage(half, 40, 40, 0);
        const Rgb got = At(37, 40);
        EXPECT_NEAR(got.r, c.want.r, 2) << "blend " << c.blend;
        EXPECT_NEAR(got.g, c.want.g, 2) << "blend " << c.blend;
        EXPECT_NEAR(got.b, c.want.b, 2) << "blend " << c.blend;
        // Shade multiplies whatever the texel's alpha, so only the others keep the hole.
        if (c.blend != BLEND_SHADE) {
            EXPECT_EQ(At(43, 40), dst) << "transparent half, blend " << c.blend;
        }
    }
    std::remove(path.c_str());
}

// A screenshot of the window written as PNG reads back pixel for pixel, at
// the window's real size, top row first.
TEST_F(DrawOnWindow, ScreenshotSurvivesAPngRoundTrip) {
    SetColor(kRed.r, kRed.g, kRed.b);
    DrawRect(0, 0, kVirtW, 10);             // a band along the top
    SetColor(kGreen.r, kGreen.g, kGreen.b);
    SetAlpha(0.5f);
    DrawRect(kVirtW - 20, kVirtH - 20, 20, 20);
    const Pixmap shot = GrabPixmap(0, 0, DisplayWidth(), DisplayHeight());
    ASSERT_EQ(shot.width, kRealW);
    ASSERT_EQ(shot.height, kRealH);
    EXPECT_EQ(shot.rgba[0], 255);                       // top-left is red
    EXPECT_EQ(shot.rgba[size_t(kRealH - 1) * kRealW * 4 + 2], kBack.b) << "bottom-left is background";

    const std::string path = ::testing::TempDir() + "draw_test_shot_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(SavePixmapPNG(shot, path));
    Pixmap back;
    ASSERT_TRUE(LoadPixmapPNG(path, back));
    EXPECT_EQ(back.width, kRealW);
    EXPECT_EQ(back.height, kRealH);
    EXPECT_TRUE(back.rgba == shot.rgba);
    std::remove(path.c_str());
}

}  // namespace

namespace {

// A frame that frameskip leaves undrawn is never presented; the picture
// presented before it can still be copied, while the back buffer holds the
// undrawn frame's clear.
TEST_F(DrawOnWindow, ThePresentedPictureCanBeCopied) {
    KeepPresentedPictures(true);
    SetClsColor(kRed.r, kRed.g, kRed.b);
    Cls();
    Flip(false);
    SetClsColor(kBlue.r, kBlue.g, kBlue.b);
    Cls();
    const int presented = GrabPresentedImage(0, 0, kRealW, kRealH);
    const int back = GrabImage(0, 0, kRealW, kRealH);
    ASSERT_EQ(ImageWidth(presented), kRealW);
    SetScale(0.5f, 0.5f);   // real pixels into the half-size virtual space
    DrawImage(presented, kVirtW / 2.0f, kVirtH / 2.0f, 0);
    EXPECT_EQ(At(kVirtW / 2.0f, kVirtH / 2.0f), kRed);
    DrawImage(back, kVirtW / 2.0f, kVirtH / 2.0f, 0);
    EXPECT_EQ(At(kVirtW / 2.0f, kVirtH / 2.0f), kBlue);
}

// A key pressed and released between two snapshots still reads as held in
// the next one, and only there.
TEST_F(DrawOnWindow, AQuickTapIsHeldForOneFrame) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    Flip(false);
    PollEvents();
    ASSERT_EQ(std::system("xdotool key --delay 1 z >/dev/null 2>&1"), 0);
    usleep(300 * 1000);
    PollEvents();
    EXPECT_TRUE(KeyDown(90));
    EXPECT_EQ(KeyHit(90), 1);
    PollEvents();
    EXPECT_FALSE(KeyDown(90));
}

// Events pumped inside a frame (a network wait) leave the frame's input as
// it was; the keys, clicks and characters that came wait for the next
// snapshot, where a quick tap still reads as held for one frame.
TEST_F(DrawOnWindow, InputPumpedWithinAFrameWaitsForTheNextOne) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    Flip(false);
    PollEvents();
    FlushKeys();
    ASSERT_EQ(std::system("xdotool key --delay 1 Escape type --delay 1 q >/dev/null 2>&1"), 0);
    for (int i = 0; i < 6; i++) {
        usleep(50 * 1000);
        PumpWindowEvents();
    }
    EXPECT_FALSE(KeyDown(KEY_ESCAPE));
    EXPECT_EQ(KeyHit(KEY_ESCAPE), 0);
    EXPECT_EQ(GetChar(), 0);
    PollEvents();
    EXPECT_TRUE(KeyDown(KEY_ESCAPE));
    EXPECT_EQ(KeyHit(KEY_ESCAPE), 1);
    EXPECT_EQ(GetChar(), 27) << "Escape comes as a character too";
    EXPECT_EQ(GetChar(), 'q');
    PollEvents();
    EXPECT_FALSE(KeyDown(KEY_ESCAPE));
}

}  // namespace

namespace {

// The mixed scene below is laid out on 320 x 240 units.
constexpr int kSceneW = 320, kSceneH = 240;

std::string Data(const std::string& file) { return std::string(ZEZOZ_DATA_DIR) + "/Files/" + file; }

// The handles the scene draws with.
struct SceneImages {
    int balls, spikes, icons, iconsSmooth, badges, soft, font, builtIn;
};

// Writes a 3-frame strip of 12 x 10 frames with transparent margins and
// soft alpha, not masked: a ring, a corner blob, an empty frame.
int SoftStrip() {
    Pixmap pm;
    pm.width = 36;
    pm.height = 10;
    pm.rgba.assign(size_t(pm.width) * pm.height * 4, 0);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 24; x++) {
            uint8_t* p = &pm.rgba[(size_t(y) * pm.width + x) * 4];
            const int fx = x % 12;
            const float d = std::hypot(fx + 0.5f - 6, y + 0.5f - 5);
            const bool ring = x < 12 && d > 2 && d < 4.5f;
            const bool blob = x >= 12 && fx >= 7 && y >= 5;
            if (!ring && !blob) continue;
            p[0] = uint8_t(40 + 18 * fx);
            p[1] = uint8_t(200 - 15 * y);
            p[2] = uint8_t(ring ? 220 : 60);
            p[3] = uint8_t(ring ? 90 + 30 * y % 160 : 255 - 20 * fx);
        }
    const std::string path = ::testing::TempDir() + "shortcuts_soft_" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(SavePixmapPNG(pm, path));
    const int image = LoadAnimImage(path, 12, 10, 0, 3, IMG_FILTERED);
    std::remove(path.c_str());
    return image;
}

// Solid stripes for the blend modes to mix with.
void DrawBackground() {
    SetClsColor(30, 60, 90);
    Cls();
    SetRotation(0);
    SetScale(1, 1);
    SetAlpha(1);
    SetBlend(BLEND_SOLID);
    for (int i = 0; i < 16; i++) {
        SetColor(40 + 12 * i, 200 - 9 * i, (i % 3) * 90);
        DrawRect(i * 20.0f, 0, 20, kSceneH);
    }
}

// Everything the game draws with, in every blend mode, turned, scaled,
// mirrored, tinted and faded, over the stripes.
void DrawScene(const SceneImages& im) {
    DrawBackground();
    const int blends[] = {BLEND_SOLID, BLEND_ALPHA, BLEND_SHADE, BLEND_LIGHT};
    for (int b = 0; b < 4; b++) {
        SetBlend(blends[b]);
        for (int k = 0; k < 12; k++) {
            const float x = 18 + 26.0f * k, y = 16 + 56.0f * b;
            SetRotation(k % 3 == 0 ? 30.0f * k : k * 31.7f - 40);     // a quarter turn every third
            const float s = 0.45f + 0.1f * (k % 5);
            SetScale(k % 4 == 3 ? -s : s, k % 6 == 5 ? -s : s);
            SetColor(255 - 17 * k, 128 + 10 * k, 90 + 13 * k);
            SetAlpha(k % 4 == 0 ? 1.0f : 0.35f + 0.05f * k);
            DrawImage(im.balls, x, y, (k * 7 + b) % 100);
            DrawImage(im.spikes, x + 9, y + 18, (k * 3 + b) % 10);
            SetScale(1 + 0.25f * (k % 3), 1 + 0.25f * (k % 3));
            DrawImage(im.icons, x, y + 32, k * 5 % 64);
            DrawImage(im.iconsSmooth, x + 12, y + 32, (k * 5 + 1) % 64);
            DrawImage(im.soft, x + 6, y + 42, k % 3);
            SetScale(0.3f + 0.05f * k, 0.3f + 0.05f * k);
            DrawImage(im.badges, x + 13, y + 8, k % 16);
        }
        SetRotation(7.5f * b);
        SetScale(1, 1);
        SetAlpha(0.8f);
        SetColor(250, 240, 120);
        SetFont(b % 2 ? im.font : im.builtIn);
        DrawText("Score 012345 |Wg", 12, 40 + 56.0f * b);
        SetColor(90, 250, 200);
        DrawLine(0, 50 + 56.0f * b, kSceneW, 30 + 56.0f * b);
        SetAlpha(0.5f);
        DrawRect(250, 10 + 56.0f * b, 40, 12);
    }
}

// The scene with and without the shortcuts: pixel for pixel the same but
// for rounding, and the scene really draws.
TEST_F(DrawOnWindow, ShortcutsLeaveThePictureAsItIs) {
    // 0.8 real pixels a unit: texel edges fall between pixel centres.
    SetVirtualResolution(kSceneW * 5 / 4, kSceneH * 5 / 4);
    SceneImages im;
    im.balls = LoadAnimImage(Data("088/balls.png"), 64, 64, 0, 100, IMG_MASKED | IMG_FILTERED);
    im.spikes = LoadAnimImage(Data("088/spikes.png"), 64, 64, 0, 10, IMG_MASKED | IMG_FILTERED);
    im.icons = LoadAnimImage(Data("Common/icons.png"), 16, 16, 0, 64, IMG_MASKED);
    im.iconsSmooth = LoadAnimImage(Data("Common/icons.png"), 16, 16, 0, 64, IMG_MASKED | IMG_FILTERED);
    im.badges = LoadAnimImage(Data("088/badges.png"), 64, 64, 0, 16, IMG_MASKED | IMG_FILTERED);
    im.soft = SoftStrip();
    im.builtIn = GetFont();
    im.font = LoadFont(Data("Common/November.ttf"), 18, true);

    DrawBackground();
    const Pixmap stripes = GrabPixmap(0, 0, kRealW, kRealH);
    SetDrawingShortcuts(false);
    DrawScene(im);
    const Pixmap plain = GrabPixmap(0, 0, kRealW, kRealH);
    SetDrawingShortcuts(true);
    DrawScene(im);
    const Pixmap fast = GrabPixmap(0, 0, kRealW, kRealH);
    ASSERT_EQ(plain.rgba.size(), size_t(kRealW) * kRealH * 4);
    ASSERT_EQ(fast.rgba.size(), plain.rgba.size());

    ASSERT_EQ(stripes.rgba.size(), plain.rgba.size());
    int apart = 0, farApart = 0, drawn = 0;
    for (size_t i = 0; i < plain.rgba.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; c++) d = std::max(d, std::abs(plain.rgba[i + c] - fast.rgba[i + c]));
        apart += d > 0;
        farApart += d > 3;
        drawn += !std::equal(&plain.rgba[i], &plain.rgba[i + 3], &stripes.rgba[i]);
    }
    RecordProperty("pixels_apart", apart);
    RecordProperty("pixels_far_apart", farApart);
    EXPECT_GT(drawn, kRealW * kRealH / 4) << "the scene must cover much of the window";
    // Premultiplying rounds once more per blend: a step of 255, a few where
    // sprites pile up. A trimmed quad's corners are other points of the
    // same texture map, so a coordinate can differ in its last bit, which
    // now and then tips the solid mode's alpha test or a nearest texel at
    // its edge: a pixel or two in a hundred thousand, never a seam.
    EXPECT_LE(farApart, drawn / 10000) << apart << " of " << drawn << " drawn pixels apart";
}

// Turned sprites whose visible texels reach their frame's edge (the spike's
// root and tip) are drawn whole, and those with room all round are trimmed:
// a hundred game sprites a frame over twenty frames, not one pixel more
// than rounding apart. (Trimming turned sprites at their edge too tips about
// one edge pixel in a hundred sprites.)
TEST_F(DrawOnWindow, ShortcutsKeepTheEdgesOfTurnedSprites) {
    SetVirtualResolution(kRealW, kRealH);
    const int balls = LoadAnimImage(Data("088/balls.png"), 64, 64, 0, 100, IMG_MASKED | IMG_FILTERED);
    const int spikes = LoadAnimImage(Data("088/spikes.png"), 64, 64, 0, 10, IMG_MASKED | IMG_FILTERED);
    int farApart = 0;
    for (int round = 0; round < 20; round++) {
        Pixmap shots[2];
        for (int pass = 0; pass < 2; pass++) {
            SetDrawingShortcuts(pass == 1);
            SetClsColor(20, 30, 40);
            Cls();
            SetBlend(BLEND_ALPHA);
            uint32_t seed = 777u + uint32_t(round);
            auto next = [&seed](float lo, float hi) {
                seed = seed * 1664525u + 1013904223u;
                return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
            };
            for (int i = 0; i < 100; i++) {
                SetRotation(next(0, 360));
                const float s = next(0.4f, 1.2f);
                SetScale(s, s);
                SetColor(int(next(64, 255)), int(next(64, 255)), int(next(64, 255)));
                SetAlpha(next(0.5f, 1));
                const float x = next(0, kRealW), y = next(0, kRealH);
                DrawImage(i % 2 ? balls : spikes, x, y, i % 10);
            }
            shots[pass] = GrabPixmap(0, 0, kRealW, kRealH);
        }
        ASSERT_EQ(shots[0].rgba.size(), shots[1].rgba.size());
        for (size_t i = 0; i < shots[0].rgba.size(); i += 4)
            for (int c = 0; c < 3; c++) farApart += std::abs(shots[0].rgba[i + c] - shots[1].rgba[i + c]) > 3;
    }
    EXPECT_EQ(farApart, 0);
}

// SIGTERM and SIGINT (logout, shutdown, Ctrl+C) do not end the process:
// they become one quit request at the next snapshot and a stop that stays,
// and the signal is the system's again once the platform shuts down. One
// signal a process: the game starts its display once, and a second start
// in one process is one that SDL's video does not always survive on a
// busy machine (it then finds no X server).
class StopSignal : public DrawOnWindow, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignal, BecomesAQuitRequestThatStays) {
    const int sig = GetParam();
    PollEvents();
    EXPECT_FALSE(AppTerminate());
    EXPECT_FALSE(StopRequested());
    ASSERT_EQ(raise(sig), 0);
    EXPECT_TRUE(StopRequested());
    PollEvents();
    EXPECT_TRUE(AppTerminate());
    PollEvents();
    EXPECT_FALSE(AppTerminate());     // reported once
    EXPECT_TRUE(StopRequested());     // and the stop stays
    struct sigaction running = {}, now = {};
    ASSERT_EQ(sigaction(sig, nullptr, &running), 0);
    PlatformShutdown();
    ASSERT_EQ(sigaction(sig, nullptr, &now), 0);
    EXPECT_NE(now.sa_handler, running.sa_handler);
    if (sig == SIGTERM) {
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
    EXPECT_FALSE(StopRequested());
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? "Term" : "Int";
                         });

}  // namespace
