// course_test.cpp - the first course and the new cells of the fixed paths,
// repeatability, speed control, scrolling, scenery sets and the bob.
#include "play_fixture.h"
#include "support/param_name.h"

using playtest::PlayTest;

namespace {

// The spike values of the first course, cells 5, 11, ..., 95.
std::vector<int> FirstCourseSpikes() {
    std::vector<int> out;
    for (int n = 5; n <= 95; n += 6) out.push_back(grid[n]);
    return out;
}

// Scrolls whole cells in until game cell `last` has entered; returns the
// values of the entering cells from cell 101 on.
std::vector<int> EnterCells(int last) {
    std::vector<int> entered;
    game.speed = 110;
    for (int cell = 101; cell <= last; cell++) {
        game.courseOffset = -1;     // one more px than a cell: exactly one shift
        ScrollCourse();
        EXPECT_FLOAT_EQ(game.courseOffset, -1);
        entered.push_back(grid[NewCellIndex]);
    }
    return entered;
}

}  // namespace

struct PathCase {
    const char* name;
    int mode;
    std::vector<int> first;     // spikes of the first course
    int new101, new107, new113; // the first new spikes
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class FixedPaths : public PlayTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(FixedPaths, FirstCourseAndFirstNewSpikes) {
    const PathCase& c = GetParam();
    GameMode = c.mode;
    GameSetUp();
    EXPECT_EQ(FirstCourseSpikes(), c.first);
    for (int n = 0; n <= 100; n++) {
        if ((n - 5) % 6 != 0 || n < 5) {
            EXPECT_EQ(grid[n], 0) << "cell " << n;
        }
    }
    EXPECT_EQ(game.maxType, 6);
    EXPECT_EQ(game.rampCount, 1);
    EXPECT_EQ(game.gapCount, 5);
    EXPECT_EQ(game.pathSeedStep, 101);

    std::vector<int> entered = EnterCells(113);
    EXPECT_EQ(entered[0], c.new101);
    EXPECT_EQ(entered[6], c.new107);
    EXPECT_EQ(entered[12], c.new113);
    for (int i : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}) EXPECT_EQ(entered[i], 0);
    EXPECT_GE(gridanim[NewCellIndex], 1);
    EXPECT_LE(gridanim[NewCellIndex], 360);
    // Cell 101 drew with maxType 6 and raised it to 7; 107 left it, 113 raised it.
    EXPECT_EQ(game.maxType, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FixedPaths,
    ::testing::Values(PathCase{"PathA", 0, {1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 3, 3, 4, 4, 4, 1}, 5, 3, 7},
                      PathCase{"PathB", 1, {1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 1, 1, 2, 2, 3, 4}, 3, 7, 5}),
    PrintedName());

// Two games in a row on a path bring the same cells whatever the player and
// the clock did in between.
TEST_F(PlayTest, PathRepeatsAcrossGamesWhateverThePlayerDid) {
    GameMode = 0;
    // The first course, then the cells that lie beyond view once the game
    // has generated 170 cells.
    auto play = [](int clock, int holdFrames, bool fire) {
        headless::SetClock(clock);
        GameSetUp();
        std::vector<int> cells(grid, grid + 101);
        headless::Hold(39);
        headless::Hold(90, fire);
        for (int f = 0; f < holdFrames; f++) {
            PollEvents();
            GameFrameSteps();
        }
        headless::ReleaseAll();
        game.speed = 110;
        while (game.pathSeedStep < 170) {
            game.courseOffset = -1;
            ScrollCourse();
        }
        cells.insert(cells.end(), grid + 26, grid + 101);
        return cells;
    };
    std::vector<int> first = play(1000, 30, true);
    std::vector<int> second = play(987654, 91, false);
    EXPECT_EQ(first, second);
}

// "Random" takes its course from the clock: the same clock, the same course.
TEST_F(PlayTest, RandomCourseFollowsTheClock) {
    GameMode = 2;
    auto course = [](int clock) {
        headless::SetClock(clock);
        GameSetUp();
        std::vector<int> cells(grid, grid + 101);
        std::vector<int> more = EnterCells(130);
        cells.insert(cells.end(), more.begin(), more.end());
        return cells;
    };
    EXPECT_EQ(course(4242), course(4242));
    std::vector<int> a = course(4242), b = course(5151);
    EXPECT_NE(a, b);
    // Spikes still come every sixth cell whatever the seed.
    headless::SetClock(777);
    GameSetUp();
    EXPECT_EQ(FirstCourseSpikes().size(), 16u);
    for (int v : FirstCourseSpikes()) EXPECT_GE(v, 1);
}

TEST_F(PlayTest, SpeedRampsUpAndDown) {
    GameSetUp();
    ClearCourse();
    std::vector<float> up, down;
    headless::Hold(39);
    for (int f = 0; f < 8; f++) {
        PollEvents();
        SpeedControl();
        up.push_back(game.speed);
    }
    headless::Hold(39, false);
    for (int f = 0; f < 6; f++) {
        PollEvents();
        SpeedControl();
        down.push_back(game.speed);
    }
    EXPECT_EQ(up, (std::vector<float>{3, 6, 9, 12, 15, 18, 20, 20}));
    EXPECT_EQ(down, (std::vector<float>{16, 12, 8, 4, 0, 0}));
}

TEST_F(PlayTest, CourseShiftsOnlyPastAWholeCell) {
    GameSetUp();
    game.speed = 10;
    game.courseOffset = -100;   // -110 exactly: no shift
    int before = grid[5];
    ScrollCourse();
    EXPECT_FLOAT_EQ(game.courseOffset, -110);
    EXPECT_EQ(grid[5], before);
    game.speed = 1;             // -111: one shift, -1 left
    game.cellCounted = 1;
    ScrollCourse();
    EXPECT_FLOAT_EQ(game.courseOffset, -1);
    EXPECT_EQ(grid[4], before);
    EXPECT_EQ(game.cellCounted, 0);
    EXPECT_FLOAT_EQ(game.distance, 11);
    EXPECT_FLOAT_EQ(scrx, -11);
    EXPECT_FLOAT_EQ(game.bgScroll, -11);
}

TEST_F(PlayTest, SceneryProgressAndFade) {
    GameSetUp();
    ClearCourse();
    game.distance = 20400;      // not beyond: the set stays
    GameFrameSteps();
    EXPECT_EQ(game.sceneSet, 0);
    EXPECT_FLOAT_EQ(game.fade, 1);
    game.distance = 20400.5f;
    GameFrameSteps();
    EXPECT_EQ(game.sceneSet, 1);
    EXPECT_FLOAT_EQ(game.distance, 0);
    EXPECT_FLOAT_EQ(game.fade, 0);
    game.distance = 19200;
    GameFrameSteps();
    EXPECT_FLOAT_EQ(game.fade, 0.5f);
}

TEST_F(PlayTest, DifficultyCapPerSet) {
    GameSetUp();
    const int caps[4] = {9, 19, 29, 39};
    for (int set = 0; set < 4; set++) {
        game.sceneSet = set;
        game.maxType = 100;
        game.distance = 500;
        DifficultyCap();
        EXPECT_EQ(game.maxType, caps[set]);
        EXPECT_FLOAT_EQ(game.distance, 500);
    }
    // The fifth set is final: no cap, and it never fades.
    game.sceneSet = 5;
    game.maxType = 100;
    game.distance = 19000;
    DifficultyCap();
    EXPECT_EQ(game.sceneSet, 4);
    EXPECT_EQ(game.maxType, 100);
    EXPECT_FLOAT_EQ(game.distance, 0);
}

TEST_F(PlayTest, RandomHeightCellSettlesBeforeItIsDrawn) {
    GameSetUp();
    ClearCourse();
    grid[25] = 20;
    GameFrameSteps();
    EXPECT_GE(grid[25], 1);
    EXPECT_LE(grid[25], 9);
    // Drawn as a fixed spike of its new level in the first pass.
    int v = grid[25];
    bool seen = false;
    for (const auto& c : Draws(img_spike))
        if (c.frame == v - 1 && c.alpha == 1) seen = true;
    EXPECT_TRUE(seen);
}

TEST_F(PlayTest, BobAnglesAdvancePerFrame) {
    GameSetUp();
    ClearCourse();
    grid[3] = 11, gridanim[3] = 100;    // slow bob: 1 + 4 + 1
    grid[4] = 25, gridanim[4] = 100;    // medium: 2 + 4 + 2
    grid[6] = 33, gridanim[6] = 358;    // fast: 3 + 4 + 3, wrapping
    grid[7] = 0, gridanim[7] = 359;     // empty still turns by 4
    grid[8] = 5, gridanim[8] = 10;      // fixed spike turns by 4
    CoursePass();
    CrossFadePass();
    EXPECT_EQ(gridanim[3], 106);
    EXPECT_EQ(gridanim[4], 108);
    EXPECT_EQ(gridanim[6], 8);
    EXPECT_EQ(gridanim[7], 3);
    EXPECT_EQ(gridanim[8], 14);
}

// A bobbing spike is drawn after the first step of its bob: at 90 degrees
// it stands 96 px below its middle.
TEST_F(PlayTest, BobbingSpikePlacement) {
    GameSetUp();
    ClearCourse();
    grid[10] = 12, gridanim[10] = 89;
    game.courseOffset = -30;
    SetSize(2);
    headless::ClearDrawCalls();
    CoursePass();
    auto draws = Draws(img_spike);
    ASSERT_EQ(draws.size(), 1u);
    // x = 10 * 110 - 30; y = 720 - 138 - 54 + 96; frame 12 - 11.
    EXPECT_FLOAT_EQ(draws[0].x, 1070 + 64);
    EXPECT_FLOAT_EQ(draws[0].y, 624 + 64);
    EXPECT_EQ(draws[0].frame, 1);
}

// Far-up cells of the last set would need frames past the strip: they are
// not drawn, and nothing else reads them.
TEST_F(PlayTest, FramesPastTheStripAreNotDrawn) {
    GameSetUp();
    ClearCourse();
    game.sceneSet = 4;
    grid[8] = 61;   // frame 100
    grid[9] = 60;   // frame 99, the last one
    grid[10] = 45;  // scored, drawn far above
    headless::ClearDrawCalls();
    GameFrameSteps();
    std::set<int> frames;
    for (const auto& c : Draws(img_spike)) frames.insert(c.frame);
    EXPECT_EQ(frames.count(100), 0u);
    EXPECT_EQ(frames.count(99), 1u);
    EXPECT_EQ(frames.count(84), 1u);    // 45 - 1 + 40
    EXPECT_EQ(frames.count(94), 1u);    // and its next-set copy
    EXPECT_EQ(game.endState, 0);
}

// The layers of a frame stack in their fixed order: backdrop, sparks,
// floor, ball, course, run numbers, stars, score, meter, shots.
TEST_F(PlayTest, FrameDrawsItsLayersInOrder) {
    GameSetUp();
    ClearCourse();
    grid[8] = 2;
    game.bouncePhase = 90;
    game.ammo = 1;
    icle part;
    part.x = 600, part.y = 300;
    particles.push_back(part);
    ar st;
    st.x = 600, st.y = 300, st.rotgo = 25, st.t2 = "star";
    stars.push_back(st);
    let bul;
    bul.x = 700, bul.y = 300, bul.xgo = 32;
    bullets.push_back(bul);
    headless::ClearDrawCalls();
    GameFrameSteps();
    std::vector<std::string> layers;
    for (const auto& c : headless::DrawCalls()) {
        std::string layer;
        if (c.op == headless::OP_IMAGE) {
            layer = c.image == img_bg ? "bg" : c.image == babystar ? "spark" : c.image == img_floor ? "floor"
                  : c.image == img_ball ? "ball" : c.image == img_spike ? "spike" : c.image == img_star ? "star"
                  : c.image == img_bul ? "shot" : "?";
        } else if (c.op == headless::OP_TEXT) {
            layer = c.text == "Z = Fire" ? "prompt" : c.text == "2" || c.text == "1" ? "number" : "text:" + c.text;
        } else if (c.op == headless::OP_RECT) {
            layer = "rect";
        } else {
            continue;
        }
        if (layers.empty() || layers.back() != layer) layers.push_back(layer);
    }
    // A star is its image and glow, then its three labels (two empty here).
    std::vector<std::string> expected = {"bg",     "spark", "floor",     "ball",   "spike",      "number",
                                         "star",   "text:", "text:star", "text:",  "rect",       "text:0",
                                         "text:Score", "rect", "prompt", "rect", "shot"};
    EXPECT_EQ(layers, expected);
}
