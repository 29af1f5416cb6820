// The headless back-end: fake clock, scripted input frame by frame, display
// modes, the virtual resolution and recorded drawing.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/internal.h"

namespace {

// Each test selects the headless back-end and then calls PlatformInit, in that order as every
// headless test here does, and ends with PlatformShutdown, so every test begins from a freshly
// initialised platform.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        headless::UseHeadless();
        PlatformInit();
    }
    void TearDown() override { PlatformShutdown(); }
};

}  // namespace

// Each read returns the clock and then adds the step. Trace: reads give 1000 and 1001, leaving
// 1002; Delay(15) makes it 1017; that read leaves 1018, and with step 0 it stays there; with step
// 5 the next read leaves 1023.
TEST_F(Headless, ClockStepsOnEveryReadAndDelayAdvances) {
    headless::SetClock(1000);
    EXPECT_EQ(Millisecs(), 1000);
    EXPECT_EQ(Millisecs(), 1001);       // default step 1
    Delay(15);
    EXPECT_EQ(Millisecs(), 1017);
    headless::SetClockStep(0);
    EXPECT_EQ(Millisecs(), 1018);
    EXPECT_EQ(Millisecs(), 1018);
    headless::SetClockStep(5);
    Millisecs();
    EXPECT_EQ(Millisecs(), 1023);
}

// Every read moves the clock on by the default step of 1, so a loop that only reads still reaches
// `until` after about 1500 reads instead of spinning forever.
TEST_F(Headless, ABusyPollEnds) {
    int32_t until = Millisecs() + 1500;
    int reads = 0;
    while (Millisecs() < until) reads++;
    EXPECT_LE(reads, 1500);
}

TEST_F(Headless, FramePacingLikeTheFrameRoutine) {
    // Sleep 1 ms and read until 1000 / 60 - 2 ms have passed: with the
    // default step every round takes 2 ms, so a frame takes 16 ms.
    headless::SetClock(0);
    int32_t last = Millisecs();
    for (int frame = 0; frame < 10; frame++) {
        int32_t now;
        do {
            Delay(1);
            now = Millisecs();
        } while (now < last - 2 + 1000.0 / 60);
        EXPECT_EQ(now - last, 16) << frame;
        last = now;
    }
}

TEST_F(Headless, DateTimeCanBeFixed) {
    // Fixed strings stand in for the real date and time, so output that includes them is
    // repeatable.
    headless::SetDateTime("07 Feb 2031", "14:07:09");
    std::string d, t;
    CurrentDateTime(d, t);
    EXPECT_EQ(d, "07 Feb 2031");
    EXPECT_EQ(t, "14:07:09");
}

TEST_F(Headless, DefaultDisplayModes) {
    // The default list holds eight modes, all 32-bit at 60 Hz. DisplayModeExists matches width,
    // height and depth, so the 16-bit 1366 x 768 and the unlisted 1280 x 1024 are both absent.
    std::vector<DisplayMode> modes = DisplayModes();
    const int want[][2] = {{800, 600}, {1024, 768}, {1280, 720}, {1280, 960},
                           {1366, 768}, {1440, 900}, {1600, 900}, {1920, 1080}};
    ASSERT_EQ(modes.size(), 8u);
    for (size_t i = 0; i < 8; i++) {
        EXPECT_EQ(modes[i].width, want[i][0]);
        EXPECT_EQ(modes[i].height, want[i][1]);
        EXPECT_EQ(modes[i].depth, 32);
        EXPECT_EQ(modes[i].hertz, 60);
    }
    EXPECT_TRUE(DisplayModeExists(1366, 768, 32));
    EXPECT_FALSE(DisplayModeExists(1366, 768, 16));
    EXPECT_FALSE(DisplayModeExists(1280, 1024, 32));
}

TEST_F(Headless, WindowsOpenAnySizeFullScreenOnlyListed) {
    EXPECT_FALSE(DisplayOpen());
    // A depth of 0 asks for a window, which opens at any size. A non-zero depth asks for full
    // screen, which opens only in a listed mode. A failed open leaves no display open at all, not
    // even the earlier window.
    EXPECT_TRUE(OpenDisplay(850, 500, 0, 60));
    EXPECT_TRUE(DisplayOpen());
    EXPECT_EQ(DisplayWidth(), 850);
    EXPECT_EQ(DisplayHeight(), 500);
    EXPECT_FALSE(OpenDisplay(1280, 1024, 32, 60));
    EXPECT_FALSE(DisplayOpen());
    EXPECT_TRUE(OpenDisplay(1280, 960, 32, 60));
    headless::SetDisplayModes({{640, 480, 16, 75}});
    EXPECT_EQ(DisplayModes().size(), 1u);
    // The new list says 75 Hz, but a request at 60 still opens, so the refresh rate is not part of
    // the match.
    EXPECT_TRUE(OpenDisplay(640, 480, 16, 60));
    CloseDisplay();
    EXPECT_FALSE(DisplayOpen());
    SetWindowTitle("#088 : Zezoz Quorvane");
    EXPECT_EQ(headless::WindowTitle(), "#088 : Zezoz Quorvane");
    HidePointer();
    EXPECT_FALSE(headless::PointerVisible());
}

TEST_F(Headless, OneSnapshotPerFrame) {
    std::vector<int> seen;
    // The callback runs at every frame boundary, numbered from 1, whether the boundary is
    // PollEvents or Flip, and before that frame's input snapshot. So a key held in frame 2 is
    // already down once boundary 2 returns.
    headless::OnFrame([&](int frame) {
        seen.push_back(frame);
        if (frame == 2) headless::Hold(KEY_LEFT);
        if (frame == 4) headless::Hold(KEY_LEFT, false);
    });
    PollEvents();                   // boundary 1
    EXPECT_FALSE(KeyDown(KEY_LEFT));
    Flip(false);                    // boundary 2: held from now
    EXPECT_TRUE(KeyDown(KEY_LEFT));
    EXPECT_EQ(KeyHit(KEY_LEFT), 1); // going down counts one press
    EXPECT_EQ(KeyHit(KEY_LEFT), 0); // asked: cleared
    PollEvents();
    EXPECT_TRUE(KeyDown(KEY_LEFT));
    PollEvents();                   // boundary 4: released
    EXPECT_FALSE(KeyDown(KEY_LEFT));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    // Four boundaries passed, but only the one Flip counts as a presented frame.
    EXPECT_EQ(headless::FramesPresented(), 1);
}

TEST_F(Headless, StateSetBetweenFramesWaitsForTheNextSnapshot) {
    PollEvents();
    // Input set between boundaries waits for the next PollEvents. Hits pile up in the meantime, so
    // the two F11 hits read back as 2.
    headless::Hold(KEY_RETURN);
    headless::Hit(KEY_F11);
    headless::Hit(KEY_F11);
    EXPECT_FALSE(KeyDown(KEY_RETURN));
    EXPECT_EQ(KeyHit(KEY_F11), 0);
    PollEvents();
    EXPECT_TRUE(KeyDown(KEY_RETURN));
    EXPECT_EQ(KeyHit(KEY_F11), 2);
    EXPECT_FALSE(KeyDown(KEY_F11));     // a hit leaves the key as it was
    // Out-of-range key codes are only called here, not checked; the test needs them just to
    // return.
    KeyDown(-1);
    KeyDown(1000);
    headless::ReleaseAll();
    PollEvents();
    EXPECT_FALSE(KeyDown(KEY_RETURN));
}

TEST_F(Headless, TypedCharactersAndFlush) {
    // Typed bytes come back one per GetChar call as unsigned values, so 0xA3 is 163 and not
    // negative. When the queue is empty, GetChar returns 0.
    headless::Type("Ab\xA3");
    PollEvents();
    EXPECT_EQ(GetChar(), 'A');
    EXPECT_EQ(GetChar(), 'b');
    EXPECT_EQ(GetChar(), 0xA3);
    EXPECT_EQ(GetChar(), 0);
    headless::Type("xyz");
    headless::Hit(KEY_TAB);
    PollEvents();
    // FlushKeys drops the pending characters and the key hits alike.
    FlushKeys();
    EXPECT_EQ(GetChar(), 0);
    EXPECT_EQ(KeyHit(KEY_TAB), 0);
}

TEST_F(Headless, MouseInVirtualPixelsExactly) {
    ASSERT_TRUE(OpenDisplay(800, 600, 0, 60));
    SetVirtualResolution(1280, 960);
    // The position is given and read back in virtual pixels, so 333 and 777 come back unchanged
    // even though the window is only 800 x 600. The new position shows only after the next
    // snapshot.
    headless::SetMouse(333.0f, 777.0f);
    EXPECT_EQ(MouseX(), 0.0f);
    PollEvents();
    EXPECT_EQ(MouseX(), 333.0f);
    EXPECT_EQ(MouseY(), 777.0f);
    // HoldMouse leaves button 1 down and counts one hit. ClickMouse counts a hit on button 2
    // without leaving it down.
    headless::HoldMouse(1);
    headless::ClickMouse(2);
    PollEvents();
    EXPECT_TRUE(MouseDown(1));
    EXPECT_EQ(MouseHit(1), 1);
    EXPECT_EQ(MouseHit(2), 1);
    EXPECT_EQ(MouseHit(2), 0);
    EXPECT_FALSE(MouseDown(2));
    headless::ClickMouse(1);
    PollEvents();
    FlushMouse();
    EXPECT_EQ(MouseHit(1), 0);
}

TEST_F(Headless, QuitIsReportedOnce) {
    // The quit request shows only after the next PollEvents, and AppTerminate reports it once,
    // then clears it.
    headless::RequestQuit();
    EXPECT_FALSE(AppTerminate());
    PollEvents();
    EXPECT_TRUE(AppTerminate());
    EXPECT_FALSE(AppTerminate());
}

TEST_F(Headless, Joysticks) {
    // With no pads connected, the count is 0 and the hat of a missing pad reads -1.
    EXPECT_EQ(JoyCount(), 0);
    EXPECT_FLOAT_EQ(JoyHat(0), -1);
    headless::Joy pad;
    pad.name = "Pad One";
    pad.axis[1] = -1;
    headless::SetJoysticks({pad, headless::Joy{}});
    PollEvents();
    EXPECT_EQ(JoyCount(), 2);
    EXPECT_EQ(JoyName(0), "Pad One");
    // A default-constructed pad is named "Test Pad". A pad's button mask reads 0xFFFF here.
    EXPECT_EQ(JoyName(1), "Test Pad");
    EXPECT_EQ(JoyButtonMask(0), 0xFFFF);
    EXPECT_FLOAT_EQ(JoyAxis(0, 1), -1);
    // Editing a pad through Joystick() takes effect only at the next snapshot, as the unchanged
    // hat shows.
    headless::Joystick(1).hat = 0.25f;
    headless::Joystick(1).button[3] = true;
    EXPECT_FLOAT_EQ(JoyHat(1), -1);
    PollEvents();
    EXPECT_FLOAT_EQ(JoyHat(1), 0.25f);
    EXPECT_TRUE(JoyDown(1, 3));
    EXPECT_FALSE(JoyDown(1, 4));
    // An out-of-range pad index gives an empty name, and an out-of-range axis reads 0.
    EXPECT_EQ(JoyName(2), "");
    EXPECT_FLOAT_EQ(JoyAxis(0, 6), 0);
}

TEST_F(Headless, RecordedDrawingCarriesTheState) {
    ASSERT_TRUE(OpenDisplay(800, 600, 0, 60));
    SetVirtualResolution(1280, 960);
    EXPECT_EQ(VirtualWidth(), 1280);
    headless::ClearDrawCalls();
    SetClsColor(1, 2, 3);
    SetColor(200, 100, 50);
    Cls();
    SetAlpha(0.7f);
    SetRotation(-45);
    DrawRect(-100, 30, 3080, 30);
    DrawLine(1, 2, 3, 4);
    Flip(false);
    // Only drawing operations are recorded, not the Set calls. Each record carries the colour,
    // alpha and rotation in force when it was made, with coordinates in virtual pixels and not
    // clipped. A line stores its end point in w and h.
    const auto& c = headless::DrawCalls();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].op, headless::OP_CLS);
    EXPECT_EQ(c[0].r, 1);
    EXPECT_EQ(c[0].b, 3);
    EXPECT_EQ(c[1].op, headless::OP_RECT);
    EXPECT_EQ(c[1].x, -100);
    EXPECT_EQ(c[1].w, 3080);
    EXPECT_EQ(c[1].r, 200);
    EXPECT_FLOAT_EQ(c[1].alpha, 0.7f);
    EXPECT_FLOAT_EQ(c[1].rotation, -45);
    EXPECT_EQ(c[2].op, headless::OP_LINE);
    EXPECT_EQ(c[2].w, 3);
    EXPECT_EQ(c[2].h, 4);
    EXPECT_EQ(c[3].op, headless::OP_FLIP);
}

TEST_F(Headless, DrawingStateClampsAndIgnoresUnknownBlends) {
    // Each colour channel is clamped to 0..255 and alpha to at most 1. An unknown blend value such
    // as 7 is ignored, so the earlier BLEND_SHADE stays.
    SetColor(300, -5, 12);
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 12);
    SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(GetAlpha(), 1);
    SetBlend(BLEND_SHADE);
    SetBlend(7);
    EXPECT_EQ(GetBlend(), BLEND_SHADE);
    SetScale(2, 3);
    float sx, sy;
    GetScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, 2);
    EXPECT_FLOAT_EQ(sy, 3);
}

TEST_F(Headless, ManyFramesDoNotEatMemory) {
    ASSERT_TRUE(OpenDisplay(800, 600, 0, 60));
    // Each frame makes 500 records, 499 rectangles plus the Flip, for 500000 in all. The record is
    // kept between 100000 and 200000 entries by dropping whole frames from the front, so it always
    // starts with a frame's first rectangle.
    for (int f = 0; f < 1000; f++) {
        for (int i = 0; i < 499; i++) DrawRect(float(i), 0, 1, 1);
        Flip(false);
    }
    const auto& calls = headless::DrawCalls();
    EXPECT_LE(calls.size(), 200000u);
    EXPECT_GE(calls.size(), 100000u);
    // Whole frames only: the record starts just after a Flip.
    EXPECT_EQ(calls.size() % 500, 0u);
    EXPECT_EQ(calls.front().op, headless::OP_RECT);
    EXPECT_EQ(calls.front().x, 0);
    EXPECT_EQ(calls.back().op, headless::OP_FLIP);
}

// Quarter turns, whatever whole turns ride on them, turn exactly: a tilt of
// even 1e-8 would stop the renderer from trimming quarter-turned frames.
TEST_F(Headless, QuarterTurnsAreExact) {
    struct Turn {
        float degrees, sin, cos;
    };
    const Turn turns[] = {{0, 0, 1},      {90, 1, 0},      {180, 0, -1},      {270, -1, 0},
                          {-90, -1, 0},   {-270, 1, 0},    {450, 1, 0},       {36090, 1, 0},
                          {-720, 0, 1}};
    for (const Turn& t : turns) {
        // The sine and cosine are worked out again only when the angle changes, so a different
        // angle is set first. 36090 is 100 whole turns plus 90, and -720 is two whole turns back.
        SetRotation(t.degrees + 1);     // a change, so the angle is taken anew
        SetRotation(t.degrees);
        EXPECT_EQ(platform::g_draw.sinR, t.sin) << t.degrees;
        EXPECT_EQ(platform::g_draw.cosR, t.cos) << t.degrees;
    }
    // Angles that are not quarter turns use ordinary trigonometry: sin 30 is 0.5 and cos 30 is
    // about 0.866.
    SetRotation(30);
    EXPECT_NEAR(platform::g_draw.sinR, 0.5f, 1e-6f);
    EXPECT_NEAR(platform::g_draw.cosR, 0.8660254f, 1e-6f);
}
