// ball_test.cpp - the bounce, the history, pass scoring, the combo timer,
// the crash test, award stars and the score display.
#include <cmath>
#include <numbers>

#include "play_fixture.h"
#include "support/param_name.h"

using playtest::PlayTest;

namespace {

// The ball's top edge at a bounce angle, worked out from the geometry:
// the floor line at 720, 128 px of ball, 464 px of bounce.
int ExpectedBallTop(double phase) {
    // fabs folds both halves of the bounce onto one arc, and int() truncates: phase 180 gives 592,
    // the ball on the floor; phase 90 gives 592 - 464 = 128; phase 27.5 gives 592 - 214.25, which
    // truncates to 377.
    return int(720 - 128 - std::fabs(std::sin(phase * std::numbers::pi / 180) * 464));
}

}  // namespace

TEST_F(PlayTest, BallStandsExactlyOnTheFloorAt180) {
    GameSetUp();
    // One step of 2.5 degrees lands exactly on 180, the floor.
    game.bouncePhase = 177.5f;
    headless::ClearDrawCalls();
    BallStep();
    EXPECT_FLOAT_EQ(game.bouncePhase, 180);
    auto draws = Draws(img_ball);
    ASSERT_GE(draws.size(), 2u);
    // The check reads the second-to-last draw of the ball image, not the last one.
    const auto& ball = draws[draws.size() - 2];
    // The draw call records the centre: a 64 px frame at scale 2 is 128 px wide, so the top-left
    // 120 becomes 120 + 64.
    EXPECT_FLOAT_EQ(ball.x, 120 + 64);
    EXPECT_FLOAT_EQ(ball.y, 592 + 64);     // top-left on 720 - 128
    EXPECT_FLOAT_EQ(ball.sx, 2);
    // The history keeps the phase the step started from, 177.5, not the 180 it ends on: sin(2.5
    // degrees) x 464 is about 20.2, so the top is 571.
    EXPECT_EQ(bally[100], ExpectedBallTop(177.5));
    // Reaching the floor makes no sound; sound 3 waits until the ball leaves it.
    EXPECT_EQ(Played(3), 0);
    // Leaving the floor plays the bounce, once per 72 frames.
    BallStep();
    // The phase wraps from 180 to 2.5, so it stays within (0, 180].
    EXPECT_FLOAT_EQ(game.bouncePhase, 2.5f);
    EXPECT_EQ(Played(3), 1);
    // 71 silent steps, then one more: 72 steps of 2.5 degrees make one 180-degree bounce.
    for (int f = 0; f < 71; f++) BallStep();
    EXPECT_EQ(Played(3), 1);
    BallStep();
    EXPECT_EQ(Played(3), 2);
    // Every bounce sound is played at half rate.
    for (const auto& e : Effects()) {
        if (e.n == 3) {
            EXPECT_FLOAT_EQ(e.rate, 0.5f);
        }
    }
}

TEST_F(PlayTest, HistoryMovesTwoSlotsPerFrame) {
    GameSetUp();
    std::vector<int> newest;
    for (int f = 0; f < 12; f++) {
        BallStep();
        newest.push_back(bally[100]);
        // Each frame writes the same value into two slots, so slots 98 and 99 always match after a
        // step.
        EXPECT_EQ(bally[98], bally[99]);
    }
    // After 12 steps from phase 0, the newest slot holds the top at the twelfth step's starting
    // phase, 27.5.
    EXPECT_EQ(bally[100], ExpectedBallTop(2.5 * 11));
    EXPECT_EQ(bally[98], newest[10]);
    // Ten slots back is five frames back, so slot 90 holds newest[11 - 5].
    EXPECT_EQ(bally[90], newest[6]);    // five frames before the newest
    EXPECT_EQ(ballx[100], 120);
    EXPECT_EQ(ballanim[100], 11);
    // Slot 50 is 25 frames back, more than the 12 steps taken so far, so it still holds its
    // initial value.
    EXPECT_EQ(bally[50], -23582);       // not yet filled
}

struct PassCase {
    const char* name;
    int v;
    int ballSlot90;     // the ball's top five frames earlier
    int points;
    const char* t1;
};
// Prints only the case name, so a failure names its case instead of dumping the fields.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class PassScore : public PlayTest, public ::testing::WithParamInterface<PassCase> {};

// The first pass of a game: one point, five more when the ball passed close
// to where a fixed spike of that level stands.
TEST_P(PassScore, FirstPass) {
    const PassCase& c = GetParam();
    GameSetUp();
    // An offset of -70 puts cell 1 past the ball, which PassScoring needs before it scores
    // anything.
    game.courseOffset = -70;
    // Closeness is judged from slot 90. For a level-1 spike, centred at 656, a top of 493 gives a
    // ball centre of 557: 99 apart, so CLOSE. A top of 492 is 100 apart, so not.
    bally[90] = c.ballSlot90;
    PassScoring(c.v, 40);
    EXPECT_EQ(game.cellCounted, 1);
    EXPECT_EQ(game.combo, 1);
    EXPECT_EQ(game.superChain, 1);
    // A pass starts the combo timer at 53 released frames.
    EXPECT_EQ(game.flashTimer, 53);
    EXPECT_EQ(score, c.points);
    EXPECT_EQ(game.charge, c.points);
    EXPECT_EQ(MyBest[2], 1);
    EXPECT_EQ(MyBest[3], 1);
    EXPECT_EQ(MyBest[6], 1);
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars.back().t1, c.t1);
    EXPECT_EQ(stars.back().t2, std::to_string(c.points));
    EXPECT_EQ(stars.back().t3, "");
    // Combo 1 gives 16 sparks; PitchAndSparksFollowTheCombo shows how the count grows.
    EXPECT_EQ(particles.size(), 16u);
    auto effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].n, 2);
    EXPECT_FLOAT_EQ(effects[0].rate, 0.5f);
}

// A level-v fixed spike's centre is 656 - 58 (v - 1); the ball's centre is
// its top + 64; CLOSE needs them less than 100 apart.
INSTANTIATE_TEST_SUITE_P(
    Passes, PassScore,
    ::testing::Values(PassCase{"far", 1, 100, 1, ""},
                      PassCase{"level", 1, 592, 6, "CLOSE!"},
                      PassCase{"edgeIn", 1, 592 - 99, 6, "CLOSE!"},
                      PassCase{"edgeOut", 1, 592 - 100, 1, ""},
                      PassCase{"highSpike", 9, 592 - 464, 6, "CLOSE!"},
                      PassCase{"bobbing", 12, 592 - 464, 1, ""},
                      PassCase{"fastBob", 39, 592 - 464, 1, ""},
                      PassCase{"farUp", 45, 592 - 464, 1, ""}),
    PrintedName());

TEST_F(PlayTest, PassNeedsCellOnePastTheBallOnce) {
    GameSetUp();
    bally[90] = 100;
    game.courseOffset = -60;        // not yet past
    PassScoring(1, 50);
    // At -60 the cell is not yet past the ball, so even a valid level does not count.
    EXPECT_EQ(game.passedCount, 0);
    game.courseOffset = -60.5f;
    PassScoring(50, 50);            // 50 and up are never scored
    EXPECT_EQ(game.passedCount, 0);
    EXPECT_EQ(game.cellCounted, 0);
    // Level 0, an empty cell, is not scored either.
    PassScoring(0, 50);
    EXPECT_EQ(game.passedCount, 0);
    PassScoring(49, 50);
    EXPECT_EQ(game.passedCount, 1);
    PassScoring(49, 50);            // counted already
    EXPECT_EQ(game.passedCount, 1);
}

// Points for a second pass: with the key held throughout, the chain scores 4 far and 14 close
// under SUPER. With a release between the passes, it falls to Combo with 2 and 7.
TEST_F(PlayTest, SecondPassSuperOrCombo) {
    struct Case {
        bool releasedBetween;
        int ball90;
        int points;
        const char* t3;
        int effect;
    };
    for (const Case& c : {Case{false, 100, 4, "SUPER!", 4}, Case{false, 592, 14, "SUPER!", 4},
                          Case{true, 100, 2, "Combo", 2}, Case{true, 592, 7, "Combo", 2}}) {
        GameSetUp();
        headless::ClearAudioOps();
        game.courseOffset = -70;
        bally[90] = 100;
        PassScoring(1, 40);
        if (c.releasedBetween) {
            // One released frame, polled and run through SpeedControl, breaks the chain but keeps
            // the combo.
            headless::ReleaseAll();
            PollEvents();
            SpeedControl();
        }
        // Clearing cellCounted lets the same cell score a second time.
        game.cellCounted = 0;
        bally[90] = c.ball90;
        PassScoring(1, 40);
        EXPECT_EQ(score, 1 + c.points);
        EXPECT_EQ(stars.back().t3, c.t3);
        EXPECT_EQ(Effects().back().n, c.effect);
        EXPECT_EQ(MyBest[2], 2);
        // MyBest[3] climbs only while the chain holds.
        EXPECT_EQ(MyBest[3], c.releasedBetween ? 1 : 2);
    }
}

// The combo survives 52 released frames in all, however many held frames
// lie between; the 53rd loses it.
TEST_F(PlayTest, ComboTimerCountsReleasedFramesOnly) {
    GameSetUp();
    game.courseOffset = -70;
    PassScoring(1, 40);
    // Holds or releases the go key, then runs n frames of input and speed control only; the ball
    // and the course do not move.
    auto frames = [](int n, bool held) {
        headless::Hold(39, held);
        for (int f = 0; f < n; f++) {
            PollEvents();
            SpeedControl();
        }
    };
    frames(30, false);
    frames(100, true);
    frames(22, false);
    EXPECT_EQ(game.combo, 1);
    // 30 + 22 = 52 released frames take the timer from 53 to 1; the 100 held frames between them
    // leave it alone.
    EXPECT_EQ(game.flashTimer, 1);
    frames(1, false);
    EXPECT_EQ(game.combo, 0);
    EXPECT_EQ(game.flashTimer, 0);
}

TEST_F(PlayTest, PitchAndSparksFollowTheCombo) {
    struct Case {
        int combo;      // after the pass
        float pitch;
        size_t sparks;
    };
    // Sparks number 16 + combo / 3 in integer steps: combo 5 gives 17 and combo 85 gives 44. Pitch
    // stays at 0.5 up to combo 5, then rises by 0.025 per combo: combo 6 gives 0.525 and combo 9
    // gives 0.6. From combo 85 on it stays at 2.5.
    for (const Case& c : {Case{1, 0.5f, 16}, Case{5, 0.5f, 17}, Case{6, 0.525f, 18}, Case{9, 0.6f, 19},
                          Case{85, 2.5f, 44}, Case{120, 2.5f, 56}}) {
        GameSetUp();
        headless::ClearAudioOps();
        game.courseOffset = -70;
        // Starts one below the target, so the pass itself raises the combo to c.combo.
        game.combo = c.combo - 1;
        PassScoring(1, 40);
        EXPECT_EQ(game.combo, c.combo);
        EXPECT_FLOAT_EQ(Effects().back().rate, c.pitch) << "combo " << c.combo;
        EXPECT_EQ(particles.size(), c.sparks) << "combo " << c.combo;
    }
}

TEST_F(PlayTest, SparksOfAPassFlyUpAndForwardFromTheSpike) {
    GameSetUp();
    // With scrx at -1000, a spark's x is the spike's screen x of 40, plus 64, minus scrx.
    scrx = -1000;
    game.courseOffset = -70;
    game.combo = 20;
    PassScoring(1, 40);
    for (const icle& part : particles) {
        EXPECT_FLOAT_EQ(part.x, 40 + 64 + 1000);
        EXPECT_FLOAT_EQ(part.y, 720);
        EXPECT_GE(part.xgo, 0);
        EXPECT_LE(part.ygo, 0);
        // Angle 25..64 degrees, magnitude a whole number up to 3 x combo.
        float magnitude = std::hypot(part.xgo, part.ygo);
        // This pass raises the combo to 21, so the bound is 3 x 21 = 63, with a little slack for
        // float rounding.
        EXPECT_LE(magnitude, 63.01f);
        EXPECT_NEAR(magnitude, std::round(magnitude), 0.01);
        EXPECT_EQ(part.r % 25, 0);
        EXPECT_GE(part.rot, 0);
        EXPECT_LT(part.rot, 360);
        EXPECT_GE(part.rotgo, -8);
        EXPECT_LE(part.rotgo, 8);
    }
}

struct CrashCase {
    const char* name;
    int cell;
    float courseOffset;
    int v;
    int ballAnimBefore;
    bool crash;
};
void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

class Crash : public PlayTest, public ::testing::WithParamInterface<CrashCase> {};

// Ball frame 0 is empty here: the test must use the frame the ball step has
// just advanced to, and the positions the pass drew with.
TEST_P(Crash, PixelOverlapOfBallAndSpike) {
    const CrashCase& c = GetParam();
    // Making frame 0 empty and reloading lets each case show whether the crash test reads the
    // frame before or after BallStep advances it.
    emptyBallFrames = {0};
    LoadImages();
    GameSetUp();
    ClearCourse();
    game.bouncePhase = 177.5f;      // the ball comes down onto the floor
    game.ballAnim = c.ballAnimBefore;
    game.courseOffset = c.courseOffset;
    // A single spike of the case's level sits at the case's cell on an otherwise empty course.
    grid[c.cell] = c.v;
    BallStep();
    CoursePass();
    EXPECT_EQ(game.endState, c.crash ? END_CRASH : END_RUNNING);
    // A crash plays sound 5 and sound 6, once each.
    EXPECT_EQ(Played(5), c.crash ? 1 : 0);
    EXPECT_EQ(Played(6), c.crash ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Crash,
    ::testing::Values(CrashCase{"onFloor", 1, -20, 1, 4, true},
                      CrashCase{"advancedIntoSolid", 1, -20, 1, 3, true},
                      CrashCase{"advancedIntoEmpty", 1, -20, 1, 2, false},
                      CrashCase{"wrapsToEmpty", 1, -20, 1, 39, false},
                      CrashCase{"level3Overlaps", 2, 0, 3, 8, true},
                      CrashCase{"level4Clears", 2, 0, 4, 8, false},
                      CrashCase{"leftEdgeIn", 0, -7, 1, 8, true},
                      CrashCase{"leftEdgeOut", 0, -8, 1, 8, false},
                      CrashCase{"bobbingCounts", 2, 0, 11, 8, true},
                      CrashCase{"farUpNever", 1, -20, 45, 8, false},
                      CrashCase{"cell5Never", 5, 0, 1, 8, false}),
    PrintedName());

// A spike under the ball can be passed and hit in the same frame: the pass still scores, and the
// game still ends.
TEST_F(PlayTest, CrashAndPassInOneFrame) {
    GameSetUp();
    ClearCourse();
    game.bouncePhase = 177.5f;
    game.courseOffset = -70;
    grid[1] = 1;
    BallStep();
    CoursePass();
    EXPECT_EQ(game.passedCount, 1);
    EXPECT_EQ(score, 1);
    EXPECT_EQ(game.endState, END_CRASH);
}

TEST_F(PlayTest, AwardStarFliesAndLeaves) {
    GameSetUp();
    game.courseOffset = -70;
    PassScoring(1, 40);
    headless::ClearDrawCalls();
    StarStep();
    auto draws = Draws(img_star);
    ASSERT_EQ(draws.size(), 2u);
    // The star's size after one step; its glow must draw at 1.3 times that.
    float size = (45 - 24.5f) / 45;
    EXPECT_FLOAT_EQ(draws[0].sx, size);
    EXPECT_FLOAT_EQ(draws[1].sx, size * 1.3f);
    EXPECT_EQ(draws[1].blend, BLEND_LIGHT);
    EXPECT_FLOAT_EQ(draws[1].rotation, draws[0].rotation);  // glow turns with the star
    auto texts = headless::TextsDrawn();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1"), texts.end());
    int frames = 1;
    // The 1000-frame bound keeps the loop finite if the star never leaves.
    while (!stars.empty() && frames < 1000) {
        StarStep();
        frames++;
    }
    EXPECT_TRUE(stars.empty());
    // Its spin reverses on the 51st frame; it leaves some frames later.
    EXPECT_GT(frames, 51);
    EXPECT_LT(frames, 200);
}

TEST_F(PlayTest, SuperStarGlowSpinsOnItsOwn) {
    GameSetUp();
    game.courseOffset = -70;
    PassScoring(1, 40);
    game.cellCounted = 0;
    PassScoring(1, 40);
    ASSERT_EQ(stars.back().t3, "SUPER!");
    // Dropping the first pass's star leaves only the SUPER star to draw.
    stars.pop_front();
    headless::ClearDrawCalls();
    StarStep();
    auto draws = Draws(img_star);
    ASSERT_EQ(draws.size(), 2u);
    // A SUPER glow draws at 1.6 times the star, where an ordinary glow draws at 1.3.
    EXPECT_FLOAT_EQ(draws[1].sx, draws[0].sx * 1.6f);
}

TEST_F(PlayTest, ScoreDisplayAndComboBar) {
    GameSetUp();
    score = 1234;
    // A full timer of 53 gives the bar its whole width, 4 x 53 = 212, centred on 640.
    game.flashTimer = 53;
    headless::ClearDrawCalls();
    ScoreDisplay();
    bool bar = false;
    for (const auto& c : headless::DrawCalls()) {
        if (c.op != headless::OP_RECT) continue;
        bar = true;
        EXPECT_FLOAT_EQ(c.x, 640 - 106);
        EXPECT_FLOAT_EQ(c.y, 192);
        EXPECT_FLOAT_EQ(c.w, 212);
        EXPECT_FLOAT_EQ(c.h, 24);
        EXPECT_EQ(c.r, 0);
        EXPECT_EQ(c.g, 255);
    }
    EXPECT_TRUE(bar);
    auto texts = headless::TextsDrawn();
    // The score's value is drawn before its label.
    EXPECT_EQ(texts, (std::vector<std::string>{"1234", "Score"}));
}
