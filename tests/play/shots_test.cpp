// shots_test.cpp - charge into shots, the meter, bursts, flight and hits.
#include <algorithm>

#include "play_fixture.h"
#include "support/param_name.h"

using playtest::PlayTest;

namespace {

// Filled rectangles drawn since the draw record was last cleared.
std::vector<headless::DrawCall> Rects() {
    std::vector<headless::DrawCall> out;
    for (const auto& c : headless::DrawCalls())
        if (c.op == headless::OP_RECT) out.push_back(c);
    return out;
}

// One frame of the fire control as the player holds it.
void FireFrame(bool held) {
    headless::Hold(90, held);
    PollEvents();
    FireStep();
}

// A shot whose centre lies dx, dy from the centre of a spike at (500, 300).
let ShotAt(int dx, int dy, int xgo, int ygo) {
    let bul;
    bul.x = 564 + dx - 8 - int(scrx);
    bul.y = 364 + dy - 8;
    bul.xgo = xgo;
    bul.ygo = ygo;
    return bul;
}

}  // namespace

TEST_F(PlayTest, ChargeBecomesShotsOneAFrame) {
    GameSetUp();
    game.charge = 200;
    std::vector<std::pair<int, int>> seen;
    for (int f = 0; f < 4; f++) {
        AmmoStep();
        seen.push_back({game.ammo, game.charge});
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 136}, {2, 72}, {3, 8}, {3, 8}}));
    EXPECT_EQ(Played(10), 3);
}

TEST_F(PlayTest, FiveHeldCapTheChargeAt64) {
    GameSetUp();
    game.ammo = 5;
    game.charge = 150;
    headless::ClearDrawCalls();
    AmmoStep();
    EXPECT_EQ(game.ammo, 5);
    EXPECT_EQ(game.charge, 64);
    EXPECT_EQ(Played(10), 0);
    // Six grey slots, five green shots, then the charge bar, green when full,
    // filling the sixth slot: bottom at 620 - 72 x 5.
    auto rects = Rects();
    ASSERT_EQ(rects.size(), 12u);
    const auto& bar = rects.back();
    EXPECT_EQ(bar.g, 255);
    EXPECT_EQ(bar.r, 0);
    EXPECT_FLOAT_EQ(bar.alpha, 0.6f);
    EXPECT_FLOAT_EQ(bar.x, 1240);
    EXPECT_FLOAT_EQ(bar.y, 620 - 360 - 64);
    EXPECT_FLOAT_EQ(bar.h, 64);
    EXPECT_FLOAT_EQ(rects[0].x, 1238);
    EXPECT_FLOAT_EQ(rects[0].y, 620 - 66);
    EXPECT_FLOAT_EQ(rects[5].y, 620 - 66 - 360);
    EXPECT_FLOAT_EQ(rects[10].y, 620 - 64 - 288);
    // After a burst the waiting charge becomes the fifth shot again at once.
    game.ammo = 4;
    AmmoStep();
    EXPECT_EQ(game.ammo, 5);
    EXPECT_EQ(game.charge, 0);
}

TEST_F(PlayTest, ChargeBarRedBelowAShot) {
    GameSetUp();
    game.ammo = 2;
    game.charge = 30;
    headless::ClearDrawCalls();
    AmmoStep();
    auto bar = Rects().back();
    EXPECT_EQ(bar.r, 255);
    EXPECT_EQ(bar.g, 0);
    EXPECT_FLOAT_EQ(bar.y, 620 - 144 - 30);
    EXPECT_FLOAT_EQ(bar.h, 30);
}

TEST_F(PlayTest, FirePromptBlinksWhileShotsAreHeld) {
    GameSetUp();
    struct Case {
        int clock, green;
    };
    for (const Case& c : {Case{100, 255}, Case{700, 155}, Case{1300, 55}, Case{1800 + 599, 255}}) {
        game.ammo = 1;
        headless::SetClock(c.clock);
        headless::ClearDrawCalls();
        AmmoStep();
        bool seen = false;
        for (const auto& d : headless::DrawCalls()) {
            if (d.op != headless::OP_TEXT) continue;
            seen = true;
            EXPECT_EQ(d.text, "Z = Fire");
            EXPECT_EQ(d.g, c.green) << c.clock;
        }
        EXPECT_TRUE(seen);
    }
    game.ammo = 0;
    game.charge = 0;
    headless::ClearDrawCalls();
    AmmoStep();
    EXPECT_TRUE(headless::TextsDrawn().empty());
}

TEST_F(PlayTest, OneBurstPerPress) {
    GameSetUp();
    game.ammo = 2;
    game.bouncePhase = 90;      // ball top at 720 - 128 - 464
    scrx = -50.5f;
    for (int f = 0; f < 5; f++) FireFrame(true);
    ASSERT_EQ(bullets.size(), 3u);
    EXPECT_EQ(game.ammo, 1);
    EXPECT_EQ(Played(7), 1);
    std::vector<std::pair<int, int>> moves;
    for (const let& bul : bullets) {
        moves.push_back({bul.xgo, bul.ygo});
        EXPECT_EQ(bul.x, 226);
        EXPECT_EQ(bul.y, 128 + 56);
    }
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, -26}, {0, 26}, {32, 0}}));
    FireFrame(false);
    FireFrame(true);
    EXPECT_EQ(bullets.size(), 6u);
    EXPECT_EQ(game.ammo, 0);
    // Nothing held: one dry click per press, nothing fired.
    FireFrame(false);
    FireFrame(true);
    FireFrame(true);
    EXPECT_EQ(bullets.size(), 6u);
    EXPECT_EQ(Played(9), 1);
    for (const auto& e : Effects()) {
        if (e.n == 9) {
            EXPECT_FLOAT_EQ(e.rate, 2.0f);
        }
    }
}

struct HitCase {
    const char* name;
    int n, v, dx, dy;
    bool hit;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class ShotHit : public PlayTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ShotHit, WindowAndShootableCells) {
    const HitCase& c = GetParam();
    GameSetUp();
    ClearCourse();
    scrx = -300;
    grid[c.n] = c.v;
    bullets.push_back(ShotAt(c.dx, c.dy, 32, 0));
    ShotHits(c.n, 500, 300);
    EXPECT_EQ(bullets.empty(), c.hit);
    EXPECT_EQ(grid[c.n], c.hit ? 0 : c.v);
    EXPECT_EQ(MyBest[4], c.hit ? 1 : 0);
    EXPECT_EQ(Played(8), c.hit ? 1 : 0);
    EXPECT_EQ(score, c.hit ? 100 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShotHit,
    ::testing::Values(HitCase{"centre", 3, 4, 0, 0, true}, HitCase{"rightIn", 3, 4, 67, 0, true},
                      HitCase{"rightOut", 3, 4, 68, 0, false}, HitCase{"leftIn", 3, 4, -67, 0, true},
                      HitCase{"leftOut", 3, 4, -68, 0, false}, HitCase{"belowIn", 3, 4, 0, 67, true},
                      HitCase{"belowOut", 3, 4, 0, 68, false}, HitCase{"aboveIn", 3, 4, 0, -67, true},
                      HitCase{"aboveOut", 3, 4, 0, -68, false}, HitCase{"level9", 0, 9, 0, 0, true},
                      HitCase{"lastReachable", 19, 1, 0, 0, true}, HitCase{"tooFar", 20, 1, 0, 0, false},
                      HitCase{"slowBob", 3, 11, 0, 0, false}, HitCase{"mediumBob", 3, 25, 0, 0, false},
                      HitCase{"fastBob", 3, 39, 0, 0, false}, HitCase{"farUp", 3, 45, 0, 0, false},
                      HitCase{"empty", 3, 0, 0, 0, false}),
    PrintedName());

TEST_F(PlayTest, OldestShotTakesTheSpike) {
    GameSetUp();
    ClearCourse();
    grid[4] = 2;
    game.combo = 3;
    game.charge = 10;
    bullets.push_back(ShotAt(5, 5, 0, -26));    // oldest: an upward shot
    bullets.push_back(ShotAt(0, 0, 32, 0));
    bullets.push_back(ShotAt(-5, 0, 0, 26));
    ShotHits(4, 500, 300);
    EXPECT_EQ(grid[4], 0);
    ASSERT_EQ(bullets.size(), 2u);
    EXPECT_EQ(bullets.front().xgo, 32);
    EXPECT_EQ(score, 250);
    EXPECT_EQ(MyBest[4], 1);
    ASSERT_EQ(stars.size(), 1u);
    const ar& st = stars.back();
    EXPECT_EQ(st.t1, "SIDE");
    EXPECT_EQ(st.t2, "250");
    EXPECT_EQ(st.t3, "SHOT");
    EXPECT_FLOAT_EQ(st.aimx, 960);
    EXPECT_GE(st.aimy, 192);
    EXPECT_LE(st.aimy, 576);
    EXPECT_FLOAT_EQ(st.rotgo, 50);
    EXPECT_FLOAT_EQ(st.rotgo2, 100);
    // A hit leaves the combo and the charge alone.
    EXPECT_EQ(game.combo, 3);
    EXPECT_EQ(game.charge, 10);
}

TEST_F(PlayTest, ShotsLeaveAtTheMarginsAfterTheirLastDrawing) {
    GameSetUp();
    scrx = -100;
    let up;
    up.x = 300, up.y = -60, up.ygo = -26;
    let forward;
    forward.x = 1390, forward.y = 400, forward.xgo = 32;   // screen 1290 -> 1322, inside
    let gone;
    gone.x = 1450, gone.y = 400, gone.xgo = 32;         // screen 1350 -> 1382, past 1376
    bullets = {up, forward, gone};
    headless::ClearDrawCalls();
    ShotStep();
    EXPECT_EQ(Draws(img_bul).size(), 3u);
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets.front().x, 1422);
}

// A spike shot in the first pass is gone for the rest of the frame: not
// scored, not crashed into, not drawn again, not numbered.
TEST_F(PlayTest, ShotSpikeIsGoneForTheRestOfTheFrame) {
    GameSetUp();
    ClearCourse();
    game.bouncePhase = 90;      // the ball is high
    game.courseOffset = -70;
    grid[1] = 3;
    grid[7] = 2;
    // A forward shot centred on cell 1's spike as the pass will place it.
    let bul;
    bul.x = 40 + 64 - 8;
    bul.y = 720 - 128 - 116 + 64 - 8;
    bul.xgo = 32;
    bullets.push_back(bul);
    headless::ClearDrawCalls();
    SetSize(2);
    CoursePass();
    EXPECT_EQ(grid[1], 0);
    EXPECT_EQ(game.passedCount, 1);     // the pass came before the shot
    headless::ClearDrawCalls();
    CrossFadePass();
    RunNumbers();
    EXPECT_EQ(Draws(img_spike).size(), 1u);
    EXPECT_EQ(headless::TextsDrawn(), (std::vector<std::string>{"1"}));
}

// The control that started the game may still be down in its first frame:
// that is a press, and with nothing held it only clicks.
TEST_F(PlayTest, FireHeldAtTheStartClicksOnce) {
    GameSetUp();
    FireFrame(true);
    FireFrame(true);
    EXPECT_EQ(Played(9), 1);
    EXPECT_TRUE(bullets.empty());
    EXPECT_EQ(game.fireLatch, 1);
}
