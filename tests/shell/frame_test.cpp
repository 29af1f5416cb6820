// The frame routine: pacing, the keys it serves (and when), the message
// lines, the pointer, the mouse snapshot and the way out.
#include <gtest/gtest.h>

#include "support/shell_fixture.h"

namespace {

using headless::DrawCall;

// The fixture gives each test a 64-frame icon sheet whose frame 63 is what the tests look for as
// the pointer. It also zeroes fonts 1 to 3 and turns debug mode off.
class Frame : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        CommonIconsF = CreateImage(16, 16, 64, 0);
        Font[1] = Font[2] = Font[3] = 0;
        DebugMode = 0;
    }
    // Texts drawn in the last frame with their draw calls.
    std::vector<DrawCall> Drawn(headless::DrawOp op) const {
        // Calls of the requested op are kept in recorded order. The message-line tests rely on
        // that order to match oldest to newest.
        std::vector<DrawCall> out;
        for (const DrawCall& c : headless::DrawCalls())
            if (c.op == op) out.push_back(c);
        return out;
    }
};

TEST_F(Frame, PacesTo60WhateverRateIsPassed) {
    // The rate argument makes no difference: each call moves LastFrame by 15 to 17 ms. The
    // resulting FramesPerSec lies between 1000 / 17 - 3 = 55 and 66.
    for (int rate : {250, 60, 30}) {
        int32_t before = LastFrame;
        for (int i = 0; i < 20; i++) {
            fps(rate, 0, 0);
            EXPECT_GE(LastFrame - before, 15) << rate;
            EXPECT_LE(LastFrame - before, 17) << rate;
            EXPECT_GE(Frametook, 15);
            before = LastFrame;
        }
        EXPECT_GE(FramesPerSec, 1000 / 17 - 3);
        EXPECT_LE(FramesPerSec, 66);
    }
}

TEST_F(Frame, SleepsAtLeastOnceAfterASlowFrame) {
    fps(60, 0, 0);
    // Moving the clock 100 ms past the last frame makes this frame already late. Frametook of at
    // least 101 shows fps still sleeps at least 1 ms rather than none.
    headless::SetClock(LastFrame + 100);
    fps(60, 0, 0);
    EXPECT_GE(Frametook, 101);
}

// The picture goes to the GPU before the pacing sleep, so rasterising
// overlaps it; the message lines drawn after the sleep follow at the flip.
// A frame that frameskip leaves unpresented hands nothing over.
TEST_F(Frame, HandsThePictureOverBeforeThePacingSleep) {
    headless::SetClockStep(0);      // only sleeping moves the clock
    // The first frame sets LastFrame. The message added after it is drawn during the measured
    // frame.
    fps(60, 0, 0);
    AddComment("after the wait", 1);
    headless::ClearDrawCalls();
    const int32_t frameStart = MMillisecs();
    fps(60, 0, 1);
    const std::vector<DrawCall>& calls = headless::DrawCalls();
    // at returns the index of the first match, or calls.size() when nothing matches. That is why
    // flip and flush are first asserted to be in range.
    auto at = [&](auto isIt) { return std::find_if(calls.begin(), calls.end(), isIt) - calls.begin(); };
    long flush = at([](const DrawCall& c) { return c.op == headless::OP_FLUSH; });
    long pointer = at([](const DrawCall& c) { return c.op == headless::OP_IMAGE && c.frame == 63; });
    long message = at([](const DrawCall& c) { return c.op == headless::OP_TEXT && c.text == "after the wait"; });
    long flip = at([](const DrawCall& c) { return c.op == headless::OP_FLIP; });
    ASSERT_LT(flip, long(calls.size()));
    ASSERT_LT(flush, long(calls.size()));
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const DrawCall& c) { return c.op == headless::OP_FLUSH; }), 1);
    EXPECT_LT(pointer, flush);
    EXPECT_LT(flush, message);
    EXPECT_LT(message, flip);
    // With the clock step at 0, the flush carrying the start time shows nothing slept before the
    // hand-over. The flip at 15 ms or later shows the pacing sleep came between them.
    EXPECT_EQ(calls[flush].time, frameStart) << "handed over after some sleep";
    EXPECT_GE(calls[flip].time, frameStart + 15);

    Options[7] = 1;
    // SkipDraw flips on every call, so stepping once when it is 0 makes the next call a skipped
    // frame.
    if (SkipDraw == 0) fps(60, 0, 0);
    headless::ClearDrawCalls();
    fps(60, 0, 0);
    for (const DrawCall& c : headless::DrawCalls()) {
        EXPECT_NE(c.op, headless::OP_FLUSH) << "a skipped frame";
        EXPECT_NE(c.op, headless::OP_FLIP) << "a skipped frame";
    }
}

TEST_F(Frame, SkipDrawAlternatesAndSkippedFramesAreNotPresented) {
    Options[7] = 1;
    // With frameskip on, SkipDraw reads 0, 1, 0, ... before each call, so 6 calls present 3
    // frames. With it off, all 4 are presented.
    int presented = headless::FramesPresented();
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(SkipDraw, i % 2);
        fps(60, 0, 0);
    }
    EXPECT_EQ(headless::FramesPresented() - presented, 3);
    Options[7] = 0;
    presented = headless::FramesPresented();
    RunFrames(4);
    EXPECT_EQ(headless::FramesPresented() - presented, 4);
}

TEST_F(Frame, ScreenshotKeyOnASkippedFrameIsServedOnTheNext) {
    Options[7] = 1;
    // The script runs at each frame's end with a frame number. F11 is hit once there, and its
    // service writes a "\tScreenshot" log line.
    Script([](int f) {
        if (f == 1) headless::Hit(KEY_F11);
    });
    fps(60, 0, 0);  // drawn frame; its end hits F11
    ASSERT_EQ(SkipDraw, 1);
    fps(60, 0, 0);  // skipped: F11 stays pending
    EXPECT_EQ(LogText().find("\tScreenshot"), std::string::npos);
    fps(60, 0, 0);
    EXPECT_NE(LogText().find("\tScreenshot"), std::string::npos);
}

TEST_F(Frame, EscHeldOnASkippedFramePausesOnTheNext) {
    Options[7] = 1;
    InGame = 1;
    GameStart = 1000;
    // These are static because the script callback captures nothing. They are reset here so each
    // run starts counting afresh.
    static int frame, pauseFrame, pauseBoundaries;
    frame = 0, pauseFrame = -1, pauseBoundaries = 0;
    // Escape is held from frame 1, which frameskip leaves undrawn, so pausing waits for frame 2.
    // Inside the pause each frame boundary is counted. Escape is released at 2, pressed again at 6
    // and released at 8, after which the game resumes.
    Script([](int f) {
        if (f == 1) headless::Hold(KEY_ESCAPE);
        if (InGame != 2) return;
        if (pauseFrame < 0) pauseFrame = frame;
        pauseBoundaries++;
        if (pauseBoundaries == 2) headless::Hold(KEY_ESCAPE, false);
        if (pauseBoundaries == 6) headless::Hold(KEY_ESCAPE);
        if (pauseBoundaries == 8) headless::Hold(KEY_ESCAPE, false);
    });
    int results[3];
    for (frame = 0; frame < 3; frame++) results[frame] = fps(60, 0, 0);
    EXPECT_EQ(pauseFrame, 2);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0);
    // Only the frame that paused and resumed returns 1. InGame is back to 1 and GameStart has
    // moved later than 1000.
    EXPECT_EQ(results[2], 1);
    EXPECT_EQ(InGame, 1);
    EXPECT_GT(GameStart, 1000);
}

TEST_F(Frame, QuitOnThePauseScreenFinishesTheFrameThenReturns99) {
    InGame = 1;
    static int pauseBoundaries;
    pauseBoundaries = 0;
    // The pause is entered and Escape released, then Down is held from boundary 5 to 7. Escape is
    // pressed at 10 with the mouse at 321,123 and released at 12, ending the pause with a return
    // of 99.
    Script([](int f) {
        if (f == 1) headless::Hold(KEY_ESCAPE);
        if (InGame != 2) return;
        pauseBoundaries++;
        if (pauseBoundaries == 2) headless::Hold(KEY_ESCAPE, false);
        if (pauseBoundaries == 5) headless::Hold(KEY_DOWN);
        if (pauseBoundaries == 7) headless::Hold(KEY_DOWN, false);
        if (pauseBoundaries == 10) headless::Hold(KEY_ESCAPE), headless::SetMouse(321, 123);
        if (pauseBoundaries == 12) headless::Hold(KEY_ESCAPE, false);
    });
    EXPECT_EQ(fps(60, 0, 0), 0);
    int presented = headless::FramesPresented();
    int skip = SkipDraw;
    AddComment("still shown", 1);
    headless::ClearDrawCalls();
    EXPECT_EQ(fps(60, 0, 0), 99);
    // The frame is still finished with a flip. Several pause frames are presented, the mouse
    // snapshot is taken and SkipDraw toggles once before 99 comes back.
    ASSERT_FALSE(headless::DrawCalls().empty());
    EXPECT_EQ(headless::DrawCalls().back().op, headless::OP_FLIP);
    EXPECT_GT(headless::FramesPresented(), presented + 1);
    EXPECT_EQ(mx, 321);
    EXPECT_EQ(my, 123);
    EXPECT_EQ(SkipDraw, 1 - skip);
    EXPECT_EQ(InGame, 1);
}

TEST_F(Frame, EscOutsideAGameDoesNotPause) {
    // Escape pauses only from InGame 1. At 0, and already at 2, fps returns 0.
    headless::Hold(KEY_ESCAPE);
    PollEvents();
    EXPECT_EQ(fps(60, 0, 0), 0);
    InGame = 2;
    EXPECT_EQ(fps(60, 0, 0), 0);
}

TEST_F(Frame, TabTwiceWritesTheSettingsTwiceAndClosesTheOverlay) {
    // Tab is hit at the end of frames 1 and 2. Each hit is served on the following call, so the
    // first opens the overlay and writes Setup.ini. The second closes the overlay and writes the
    // file again after it was deleted.
    Script([](int f) {
        if (f == 1 || f == 2) headless::Hit(KEY_TAB);
    });
    fps(60, 0, 0);
    EXPECT_EQ(FilesFile("Setup.ini"), "");
    fps(60, 0, 0);
    EXPECT_EQ(OptionScreen, 1);
    EXPECT_NE(FilesFile("Setup.ini"), "");
    DeleteFile(FilesPath + "Setup.ini");
    fps(60, 0, 0);
    EXPECT_EQ(OptionScreen, 0);
    EXPECT_NE(FilesFile("Setup.ini"), "");
}

TEST_F(Frame, TabThatCannotSaveSaysSoInTheSameFrame) {
    // A folder holds the settings file's name, so the save cannot replace it.
    ASSERT_TRUE(CreateDir(FilesPath + "Setup.ini/inside"));
    // Emptying the message lines leaves the failure notice as the last text drawn. The notice
    // lands at VScrh - 16, the bottom line, in the frame that served Tab, and the folder is left
    // in place.
    comments.clear();
    Script([](int f) {
        if (f == 1) headless::Hit(KEY_TAB);
    });
    fps(60, 0, 0);
    headless::ClearDrawCalls();
    fps(60, 0, 0);
    EXPECT_EQ(OptionScreen, 1);
    std::vector<DrawCall> texts = Drawn(headless::OP_TEXT);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "Settings could not be saved");
    EXPECT_EQ(texts.back().y, VScrh - 16);
    EXPECT_EQ(FileType(FilesPath + "Setup.ini/inside"), FILETYPE_DIR);
}

TEST_F(Frame, MessageLinesFromTheBottomUp) {
    // The oldest line sits at VScrh - 16 and each newer one 14 px higher. Each line is black text
    // on a yellow box at alpha 0.7, as wide as its text.
    AddComment("oldest", 1);
    AddComment("middle", 1);
    AddComment("newest", 1);
    headless::ClearDrawCalls();
    fps(60, 0, 0);
    std::vector<DrawCall> texts = Drawn(headless::OP_TEXT), rects = Drawn(headless::OP_RECT);
    ASSERT_EQ(texts.size(), 3u);
    ASSERT_EQ(rects.size(), 3u);
    const char* names[3] = {"oldest", "middle", "newest"};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(texts[i].text, names[i]);
        EXPECT_EQ(texts[i].x, 0);
        EXPECT_EQ(texts[i].y, VScrh - 16 - 14 * i);
        EXPECT_EQ(rects[i].y, VScrh - 16 - 14 * i);
        EXPECT_EQ(rects[i].w, TextWidth(names[i]));
        EXPECT_EQ((std::vector<int>{rects[i].r, rects[i].g, rects[i].b}), (std::vector<int>{255, 255, 0}));
        EXPECT_FLOAT_EQ(rects[i].alpha, 0.7f);
        EXPECT_EQ((std::vector<int>{texts[i].r, texts[i].g, texts[i].b}), (std::vector<int>{0, 0, 0}));
        EXPECT_FLOAT_EQ(texts[i].alpha, 1);
        EXPECT_FLOAT_EQ(texts[i].sx, 1);
    }
    // After one frame the oldest line's tick has reached 1.
    EXPECT_EQ(comments.front().tick, 1);
}

TEST_F(Frame, MessageLineLivesFor180Frames) {
    AddComment("short lived", 1);
    // For frames 1 to 59 a line shows black on yellow. From 60 it shows red-channel text on a
    // black box. After frame 180 it is removed, so frame 181 draws no text.
    for (int frame = 1; frame <= 180; frame++) {
        headless::ClearDrawCalls();
        fps(60, 0, 0);
        std::vector<DrawCall> texts = Drawn(headless::OP_TEXT), rects = Drawn(headless::OP_RECT);
        ASSERT_EQ(texts.size(), 1u) << frame;
        bool fresh = frame < 60;
        EXPECT_EQ(rects[0].r, fresh ? 255 : 0) << frame;
        EXPECT_EQ(rects[0].g, fresh ? 255 : 0) << frame;
        EXPECT_EQ(texts[0].r, fresh ? 0 : 255) << frame;
    }
    EXPECT_TRUE(comments.empty());
    headless::ClearDrawCalls();
    fps(60, 0, 0);
    EXPECT_TRUE(Drawn(headless::OP_TEXT).empty());
}

TEST_F(Frame, PointerWhereTheScreenAsksOrTheOverlayIsOpen) {
    headless::SetMouse(100, 200);
    PollEvents();
    struct Case {
        int showPointer, overlay;
        bool drawn;
    };
    // The pointer is drawn when the third fps argument asks for it or the overlay is open. It sits
    // 12 px right and below the mouse (100,200 to 112,212) at scale 1.5.
    const Case cases[] = {{1, 0, true}, {0, 0, false}, {0, 1, true}, {1, 1, true}};
    for (const Case& c : cases) {
        OptionScreen = c.overlay;
        headless::ClearDrawCalls();
        fps(60, 0, c.showPointer);
        std::vector<DrawCall> pointers;
        for (const DrawCall& d : Drawn(headless::OP_IMAGE))
            if (d.image == CommonIconsF && d.frame == 63) pointers.push_back(d);
        ASSERT_EQ(pointers.size(), c.drawn ? 1u : 0u) << c.showPointer << "," << c.overlay;
        if (!c.drawn) continue;
        EXPECT_FLOAT_EQ(pointers[0].x, 112);
        EXPECT_FLOAT_EQ(pointers[0].y, 212);
        EXPECT_FLOAT_EQ(pointers[0].sx, 1.5f);
    }
}

TEST_F(Frame, MouseSnapshotChangesOnlyInTheFrameRoutine) {
    Script([](int f) {
        // MouseX reads the live position as soon as the script moves it. mx and Mousein wait for
        // the next fps call, which snapshots 50.7,60.2 as 50,60. wx,wy keep the snapshot before
        // that for MouseWasin.
        if (f == 1) headless::SetMouse(50.7f, 60.2f);
        if (f == 2) headless::SetMouse(70, 80);
    });
    fps(60, 0, 0);
    EXPECT_EQ(MouseX(), 50.7f);
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(Mousein(40, 50, 20, 20), 0);
    fps(60, 0, 0);
    EXPECT_EQ(mx, 50);
    EXPECT_EQ(my, 60);
    EXPECT_EQ(Mousein(40, 50, 20, 20), 1);
    fps(60, 0, 0);
    EXPECT_EQ(wx, 50);
    EXPECT_EQ(wy, 60);
    EXPECT_EQ(mx, 70);
    EXPECT_EQ(MouseWasin(40, 50, 20, 20), 1);
}

TEST_F(Frame, StatisticsOverlayOnF12) {
    Script([](int f) {
        // F12 hit at the end of frame 1 shows the statistics on frame 2, and the hit at frame 3
        // removes them on frame 4. The first text is the rate, and the draw line reads
        // DrawCount[1]/DrawMax[1].
        if (f == 1 || f == 3) headless::Hit(KEY_F12);
    });
    auto overlayShown = [&] {
        std::vector<std::string> texts = headless::TextsDrawn();
        return std::find(texts.begin(), texts.end(), "Hit F12 to remove this") != texts.end();
    };
    headless::ClearDrawCalls();
    fps(60, 0, 0);
    EXPECT_FALSE(overlayShown());
    headless::ClearDrawCalls();
    fps(60, 0, 0);
    EXPECT_TRUE(overlayShown());
    DrawCount[1] = 7;
    DrawMax[1] = 1000;
    int rateShown = FramesPerSec;
    headless::ClearDrawCalls();
    fps(60, 0, 0);
    std::vector<std::string> texts = headless::TextsDrawn();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], std::to_string(rateShown));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Drawn Images : 7/1000"), texts.end());
    headless::ClearDrawCalls();
    fps(60, 0, 0);
    EXPECT_FALSE(overlayShown());
}

TEST_F(Frame, AltF4EndsTheProgramThroughTheExitScreen) {
    // Alt+F4 never returns from fps. It throws ProgramExit with status 0 after logging the closing
    // lines and writing Setup.ini.
    headless::Hold(KEY_LALT);
    headless::Hold(KEY_F4);
    PollEvents();
    try {
        fps(60, 0, 0);
        FAIL() << "fps returned";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 0);
    }
    EXPECT_NE(LogText().find("Closing Up\r\n\r\nBye!\r\n\r\nPlay again, soon!!\r\n"), std::string::npos);
    EXPECT_NE(FilesFile("Setup.ini"), "");
}

}  // namespace
