// Score pop-ups and message lines: what the player sees rise and fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace {

class PopupTest : public ScreenTest {};

// Gimme adds its first argument to score at once and queues one pop-up at the given world point,
// here 40 + 25 = 65.
TEST_F(PopupTest, GimmeScoresAndQueuesAPopup) {
    score = 40;
    Gimme(25, 300, 200, 255, 128, 0);
    EXPECT_EQ(score, 65);
    ASSERT_EQ(scoreget.size(), 1u);
    const ore& pop = scoreget.front();
    EXPECT_EQ(pop.n, 25);
    EXPECT_EQ(pop.t, 120);
    EXPECT_FLOAT_EQ(pop.x, 300);
    EXPECT_FLOAT_EQ(pop.y, 200);
}

// With scrx 100, the pop-up at x 300 is drawn at 200, and alpha falls from 119/120 at the first
// drawing to 0 at the 120th.
TEST_F(PopupTest, APopupRisesFadesAndGoesAfter120Drawings) {
    scrx = 100;
    scry = 0;
    Gimme(7, 300, 200, 10, 20, 30);
    const int w = TextWidth("7"), h = TextHeight("7");
    for (int frame = 1; frame <= 120; frame++) {
        headless::ClearDrawCalls();
        DrawScores();
        auto texts = Calls(headless::OP_TEXT);
        ASSERT_EQ(texts.size(), 1u) << "frame " << frame;
        const auto& t = texts[0];
        EXPECT_EQ(t.text, "7");
        EXPECT_NEAR(t.alpha, (120 - frame) / 120.0, 1e-6) << "frame " << frame;
        EXPECT_EQ(t.r, 10);
        EXPECT_EQ(t.g, 20);
        EXPECT_EQ(t.b, 30);
        // Centred on the world point less the scroll, each truncated.
        const int cy = int(200 - 0.25 * frame);
        EXPECT_FLOAT_EQ(t.x, float(200 - w / 2)) << "frame " << frame;
        EXPECT_FLOAT_EQ(t.y, float(cy - h / 2)) << "frame " << frame;
        // The 120th drawing still draws it, at alpha 0, and removes it in the same call.
        EXPECT_EQ(scoreget.size(), frame < 120 ? 1u : 0u) << "frame " << frame;
    }
    headless::ClearDrawCalls();
    DrawScores();
    EXPECT_TRUE(Calls(headless::OP_TEXT).empty());
}

TEST_F(PopupTest, RemovingOnePopupKeepsTheOthersGoing) {
    Gimme(1, 10, 10, 255, 255, 255);
    for (int i = 0; i < 60; i++) DrawScores();
    Gimme(2, 10, 10, 255, 255, 255);
    Gimme(3, 10, 10, 255, 255, 255);
    // The first pop-up had 60 drawings left, so it ends here while 2 and 3 still have 120 - 60 =
    // 60 each.
    for (int i = 0; i < 60; i++) DrawScores();     // the first one ends here
    ASSERT_EQ(scoreget.size(), 2u);
    EXPECT_EQ(scoreget.front().n, 2);
    EXPECT_EQ(scoreget.front().t, 60);
    EXPECT_EQ(scoreget.back().n, 3);
}

TEST_F(PopupTest, AddCommentQueuesOldestFirst) {
    AddComment("first", 1);
    AddComment("second", 0);
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments.front().txt, "first");
    // A new line starts at tick 0, and c keeps the second argument.
    EXPECT_EQ(comments.front().tick, 0);
    EXPECT_EQ(comments.front().c, 1);
    EXPECT_EQ(comments.back().txt, "second");
}

}  // namespace
