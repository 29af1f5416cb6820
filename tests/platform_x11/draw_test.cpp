// draw_test.cpp - the game's drawing calls (platform.h) on a real window:
// virtual resolution, rotation clockwise on screen, scale, image frames of a
// strip, the blend modes with image alpha, and a screenshot that survives a
// PNG round trip.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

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

// SIGTERM and SIGINT (logout, shutdown, Ctrl+C) do not end the process:
// they become one quit request at the next snapshot and a stop that stays,
// and the signals are the system's again once the platform shuts down.
TEST_F(DrawOnWindow, StopSignalsBecomeAQuitRequestThatStays) {
    for (int sig : {SIGTERM, SIGINT}) {
        if (sig != SIGTERM) {
            PlatformShutdown();
            PlatformInit();
        }
        PollEvents();
        EXPECT_FALSE(AppTerminate()) << sig;
        EXPECT_FALSE(StopRequested()) << sig;
        ASSERT_EQ(raise(sig), 0);
        EXPECT_TRUE(StopRequested()) << sig;
        PollEvents();
        EXPECT_TRUE(AppTerminate()) << sig;
        PollEvents();
        EXPECT_FALSE(AppTerminate()) << sig;     // reported once
        EXPECT_TRUE(StopRequested()) << sig;     // and the stop stays
    }
    PlatformShutdown();
    struct sigaction now = {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    EXPECT_FALSE(StopRequested());
}

}  // namespace
