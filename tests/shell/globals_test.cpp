// The shell's globals and their defaults: a start-up in a process that has
// already run (a test program run whole) begins from the same values as the
// first one.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "support/shell_fixture.h"

namespace {

class Globals : public ShellFixture {
protected:
    bool OpenDisplay() override { return false; }
};

}  // namespace

TEST_F(Globals, AStartAfterARunBeginsFromTheDefaults) {
    // What a run leaves behind: the green tint of the Online tab, an open
    // settings panel, a played game and effects handed out.
    GradR = AimGradR = 0, GradG = AimGradG = 1, GradB = AimGradB = 0.2f;
    optin = 20;
    LChan = 200;
    MyName = "Zed";
    RegName = RegPass = "acct";
    score = 900;
    Mybadges = 5;
    MyBest[3] = 4;
    MyScrw = 1600, MyScrh = 900;
    GameMode = 2;
    CreateGlobals();
    EXPECT_EQ(std::make_tuple(GradR, GradG, GradB), std::make_tuple(0.0f, 0.2f, 1.0f));
    EXPECT_EQ(std::make_tuple(AimGradR, AimGradG, AimGradB), std::make_tuple(0.0f, 0.2f, 1.0f));
    EXPECT_EQ(optin, -300);
    EXPECT_EQ(LChan, 20);
    EXPECT_EQ(credits, 30);
    EXPECT_EQ(MyName, "Player");
    EXPECT_EQ(RegName + RegPass, "");
    EXPECT_EQ(score, 0);
    EXPECT_EQ(Mybadges, 0);
    EXPECT_EQ(MyBest[3], 0);
    EXPECT_EQ(std::make_pair(MyScrw, MyScrh), std::make_pair(800, 600));
    EXPECT_EQ(GameMode, 0);
    EXPECT_EQ(IsOnline, 1);
}
