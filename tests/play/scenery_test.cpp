// scenery_test.cpp - backdrop and floor rows, the next set's layers, sparks
// and the run numbers under the spikes.
#include <cmath>

#include "play_fixture.h"

using playtest::PlayTest;

TEST_F(PlayTest, BackdropRowsAtRest) {
    GameSetUp();
    headless::ClearDrawCalls();
    BackdropLayer(0, 1);
    auto draws = Draws(img_bg);
    ASSERT_EQ(draws.size(), 23u * 3);      // rows 0..22 down to the floor line
    for (int j = 0; j <= 22; j++) {
        for (int copy = 0; copy < 3; copy++) {
            const auto& d = draws[j * 3 + copy];
            EXPECT_FLOAT_EQ(d.x, 1280 * copy + 640);
            EXPECT_FLOAT_EQ(d.y, 32 * j + 16);
            EXPECT_EQ(d.frame, j % 4);
            EXPECT_EQ(d.r, 100 + 5 * j);
        }
    }
}

TEST_F(PlayTest, BackdropParallax) {
    GameSetUp();
    game.bgScroll = -1000;
    headless::ClearDrawCalls();
    BackdropLayer(2, 0.25f);
    auto draws = Draws(img_bg);
    // Row 10 moves at a quarter of the course: 250 px.
    EXPECT_FLOAT_EQ(draws[30].x, -250 + 640);
    EXPECT_FLOAT_EQ(draws[31].x, 1030 + 640);
    EXPECT_EQ(draws[30].frame, 8 + 2);
    EXPECT_FLOAT_EQ(draws[30].alpha, 0.25f);
    // The top row stands still.
    EXPECT_FLOAT_EQ(draws[0].x, 640);
}

TEST_F(PlayTest, FloorRows) {
    GameSetUp();
    game.bgScroll = -500;
    game.sceneSet = 1;
    headless::ClearDrawCalls();
    FloorStep();
    auto draws = Draws(img_floor);
    ASSERT_EQ(draws.size(), 11u * 3 * 2);
    for (int j = -2; j <= 8; j++) {
        const auto& d = draws[(j + 2) * 3];
        float m = std::fmod(500.0f * (j + 25) * 0.04f, 1280.0f);
        EXPECT_FLOAT_EQ(d.x, int(-m) + 640) << j;
        EXPECT_FLOAT_EQ(d.y, 32 * j + 720 + 16) << j;
        EXPECT_EQ(d.frame, 4 + std::abs(j) % 4) << j;
        EXPECT_EQ(d.r, 255 - 22 * (j + 3)) << j;
        EXPECT_FLOAT_EQ(d.alpha, 1);
        // The next set's layer, invisible while no fade runs.
        const auto& next = draws[33 + (j + 2) * 3];
        EXPECT_EQ(next.frame, 8 + std::abs(j) % 4);
        EXPECT_FLOAT_EQ(next.alpha, 0);
    }
    // Row 0 moves with the course.
    EXPECT_FLOAT_EQ(draws[6].x, -500 + 640);
}

// In the last set the second layers use set 5's frames, at alpha 0, and
// still count against the image budget.
TEST_F(PlayTest, FifthSetDrawsSetFiveInvisibly) {
    GameSetUp();
    ClearCourse();
    game.sceneSet = 4;
    grid[8] = 3;
    game.bouncePhase = 90;
    GameFrameSteps();
    headless::ClearDrawCalls();
    GameFrameSteps();
    EXPECT_FLOAT_EQ(game.fade, 0);
    std::set<int> bgNext, floorNext, spikeNext;
    for (const auto& c : Draws(img_bg))
        if (c.alpha == 0) bgNext.insert(c.frame);
    for (const auto& c : Draws(img_floor))
        if (c.alpha == 0) floorNext.insert(c.frame);
    for (const auto& c : Draws(img_spike))
        if (c.alpha == 0) spikeNext.insert(c.frame);
    EXPECT_EQ(bgNext, (std::set<int>{20, 21, 22, 23}));
    EXPECT_EQ(floorNext, (std::set<int>{20, 21, 22, 23}));
    EXPECT_EQ(spikeNext, (std::set<int>{52}));
}

TEST_F(PlayTest, SparkAtRestFalls) {
    GameSetUp();
    icle part;
    part.x = 500, part.y = 300;
    particles.push_back(part);
    headless::ClearDrawCalls();
    SparkStep();
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_NEAR(particles.front().y, 300 + 1.0 / 6, 1e-4);
    EXPECT_NEAR(particles.front().ygo, 1.0, 1e-5);
    auto draws = Draws(babystar);
    ASSERT_EQ(draws.size(), 5u);
    const float alphas[5] = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    for (int k = 0; k < 5; k++) EXPECT_FLOAT_EQ(draws[k].alpha, alphas[k]);
}

TEST_F(PlayTest, SparkLeavesByTheBottomAfterItsLastDrawing) {
    GameSetUp();
    scrx = -200;
    icle part;
    part.x = 700, part.y = 985;
    part.ygo = 96;      // 8 px down in the first sub-step
    particles.push_back(part);
    headless::ClearDrawCalls();
    SparkStep();
    EXPECT_TRUE(particles.empty());
    EXPECT_EQ(Draws(babystar).size(), 1u);     // drawn where it stood, then gone
}

TEST_F(PlayTest, SparksKeepMovingWhenTheBudgetIsSpent) {
    GameSetUp();
    DrawMax[3] = 3;
    for (int i = 0; i < 4; i++) {
        icle part;
        part.x = 100 + 10 * i, part.y = 100, part.xgo = 12;
        particles.push_back(part);
    }
    headless::ClearDrawCalls();
    SparkStep();
    EXPECT_EQ(Draws(babystar).size(), 3u);
    EXPECT_FLOAT_EQ(particles.back().x, 130 + 5);
}

TEST_F(PlayTest, RunNumbersCountTheSpikesToCome) {
    GameSetUp();
    ClearCourse();
    game.passedCount = 7;
    game.cellCounted = 1;
    game.courseOffset = -80;
    grid[1] = 2;        // passed already: keeps its number 7
    grid[7] = 14;
    grid[13] = 45;
    grid[19] = 50;      // never scored, never numbered
    grid[25] = 3;
    headless::ClearDrawCalls();
    RunNumbers();
    EXPECT_EQ(headless::TextsDrawn(), (std::vector<std::string>{"7", "8", "9", "10"}));
    for (const auto& c : headless::DrawCalls()) {
        EXPECT_EQ(c.r, 0);
        EXPECT_FLOAT_EQ(c.alpha, 1);
    }
}
