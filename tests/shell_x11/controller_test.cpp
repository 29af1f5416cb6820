// Controllers on the real back-end: a pad plugged in before the program
// starts is found by start-up in its own order, and its bindings work on the
// title screen (a button bound to start starts a game, the stick moves the
// mode selector).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/real_input.h"
#include "play/play.h"
#include "shell/shell.h"
#include "shell/title.h"
#include "support/shell_fixture.h"

namespace {

class ControllerX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        ASSERT_TRUE(realinput::AttachVirtualPad("Test Pad")) << "SDL could not make a software controller";
        attached = true;
        root = MakeTestAppFolder(true);
        ASSERT_FALSE(root.empty());
        // Button 0 of stick 1 starts (slot 10), its Y axis down steps the mode (slot 8).
        ASSERT_TRUE(WriteFileAtomic(root + "Files/Setup.ini", "[Controls]\r\nKey=10,330\r\nKey=8,301\r\n"));
        SetAppFolder(root);
        StartUp();
        TitlePlayGame = &CountGame;
        games = 0;
    }
    void TearDown() override {
        TitlePlayGame = PlayGame;
        CloseLog();
        PlatformShutdown();
        if (attached) realinput::DetachVirtualPad();
        if (!root.empty()) RemoveTestAppFolder(root);
    }
    // Stands in for a whole game.
    static int CountGame() {
        games++;
        return 0;
    }
    // Title frames until the condition holds; false when it never did.
    bool FramesUntil(int most, const std::function<bool()>& done) {
        for (int i = 0; i < most; i++) {
            TitleFrame(title);
            if (done()) return true;
        }
        return false;
    }
    inline static int games = 0;
    bool attached = false;
    std::string root;
    TitleState title;
};

TEST_F(ControllerX11, APadPluggedInBeforeTheStartIsFoundAndStartsAGame) {
    ASSERT_EQ(StickCount, 1);
    EXPECT_EQ(Stick[1], "Test Pad");
    EXPECT_EQ(StickOn[1], 1);
    EXPECT_EQ(StickHat[1], 1);
    EXPECT_EQ(KeyV[10], 330);
    EXPECT_EQ(KeyName(KeyV[10]), "0");

    FramesUntil(10, [] { return false; });
    ASSERT_EQ(games, 0);
    const int modeBefore = GameMode;
    realinput::MoveVirtualPadAxis(1, 1.0f);
    EXPECT_TRUE(FramesUntil(30, [&] { return GameMode != modeBefore; })) << "the stick never moved the mode";
    EXPECT_EQ(GameMode, (modeBefore + 1) % 3);
    realinput::MoveVirtualPadAxis(1, 0.0f);
    FramesUntil(5, [] { return false; });
    EXPECT_EQ(games, 0);

    realinput::PressVirtualPadButton(0, true);
    EXPECT_TRUE(FramesUntil(30, [] { return games > 0; })) << "button 0 never started a game";
    realinput::PressVirtualPadButton(0, false);
    EXPECT_EQ(games, 1);
}

}  // namespace
