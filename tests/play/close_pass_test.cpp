// close_pass_test.cpp - with the generated ball and spike frames and the
// pixel-exact crash test, a fixed spike of every level can be passed close
// enough for CLOSE without being touched.
//
// A lone spike waits on an empty course while the ball bounces; then the
// go control is held until the spike has left the cells the crash test
// visits. How long the course waits sets the ball's phase when the spike
// arrives; the search tries every phase of a bounce (72 frames).
#include "play_fixture.h"
#include "support/param_name.h"

using playtest::PlayTest;

namespace {

constexpr int GoKey = 39;           // the fixture's binding of the go control
constexpr int BounceFrames = 72;    // 180 degrees at 2.5 per frame

struct CloseCase {
    const char* name;
    int level;
    int cell;           // where the spike starts
    float offset;       // the course offset it starts at
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

enum Outcome { TOUCHED, PASSED, PASSED_CLOSE };

class ClosePass : public PlayTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        std::string data = std::string(ZEZOZ_DATA_DIR) + "/Files/088/";
        img_ball = LoadAnimImage(data + "balls.png", 64, 64, 0, 100, IMG_MASKED | IMG_FILTERED);
        img_spike = LoadAnimImage(data + "spikes.png", 64, 64, 0, 100, IMG_MASKED | IMG_FILTERED);
    }

    // Plays one approach in scenery set `set`: the course rests for `wait`
    // frames, then goes at full hold until the spike is out of reach.
    static Outcome Approach(const CloseCase& c, int set, int wait) {
        GameSetUp();
        ClearCourse();
        game.sceneSet = set;
        grid[c.cell] = c.level;
        game.courseOffset = c.offset;
        int cell = c.cell;
        for (int f = 0; f < 600 && cell >= 0; f++) {
            headless::Hold(GoKey, f >= wait);
            PollEvents();
            float offset = game.courseOffset;
            GameFrameSteps();
            headless::ClearDrawCalls();
            if (game.endState != END_RUNNING) return TOUCHED;
            if (game.courseOffset > offset) cell--;
        }
        EXPECT_LT(cell, 0) << "the spike never left the crash test's cells";
        if (game.passedCount != 1) return PASSED;
        // The first pass of a game: 1 point, 5 more for CLOSE.
        bool close = !stars.empty() && stars.front().t1 == "CLOSE!";
        if (close) {
            EXPECT_EQ(score, 6);
        }
        return close ? PASSED_CLOSE : PASSED;
    }
};

}  // namespace

TEST_P(ClosePass, SomeBallPhaseEarnsCloseWithoutATouch) {
    const CloseCase& c = GetParam();
    ASSERT_EQ(ImageFrames(img_spike), 100);
    ASSERT_EQ(ImageFrames(img_ball), 100);
    // Every scenery set a game goes through has its own frames.
    for (int set = 0; set <= 4; set++) {
        int found = 0;
        for (int wait = 0; wait < BounceFrames; wait++) found += Approach(c, set, wait) == PASSED_CLOSE;
        EXPECT_GT(found, 0) << "no phase of the bounce gives a clean CLOSE pass in scenery set " << set;
    }
}

// Levels 1..8: the spike comes from the sixth cell, as the course's first
// spike does, and the ball skims over it. A level-9 spike stands at the top
// of the bounce, so the ball can only pass under it: the course stops with
// it just past the ball, not yet scored, while the ball climbs towards it.
INSTANTIATE_TEST_SUITE_P(
    Levels, ClosePass,
    ::testing::Values(CloseCase{"level1", 1, 5, 0}, CloseCase{"level2", 2, 5, 0}, CloseCase{"level3", 3, 5, 0},
                      CloseCase{"level4", 4, 5, 0}, CloseCase{"level5", 5, 5, 0}, CloseCase{"level6", 6, 5, 0},
                      CloseCase{"level7", 7, 5, 0}, CloseCase{"level8", 8, 5, 0},
                      CloseCase{"level9", 9, 1, -60}),
    PrintedName());
