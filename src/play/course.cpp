// course.cpp - the course of spikes: its cells, the speed control, the
// scrolling with its new cells, and the scenery set it has reached.
//
// The course is a row of 110 px cells scrolling past a ball at a fixed x.
// Every sixth cell holds a spike. In the fixed paths every cell reseeds the
// generator from its own number before its draws, so a path's cells come
// out the same in every game whatever the player did in between.
#include <algorithm>
#include <cmath>

#include "play/game_local.h"

//----------------------------------------------------------------------------
// Globals
//----------------------------------------------------------------------------

int grid[CourseCells];
int gridanim[CourseCells];

namespace {

constexpr int PathSeedA = 160;
constexpr int PathSeedB = 36000;
constexpr int SeedStride = 7;
constexpr int ThrownDraws = 25;
constexpr float FadeStart = 18000;
constexpr float FadeLength = 2400;
constexpr float MaxSpeed = 20;

// Reseeds for the next cell of a fixed path; the clock-seeded run of
// "Random" carries on untouched.
void SeedForCell() {
    if (GameMode != 0 && GameMode != 1) return;
    int base = GameMode == 0 ? PathSeedA : PathSeedB;
    SeedRnd(base + SeedStride * game.pathSeedStep);
    game.pathSeedStep++;
}

// Moves a bob angle on by a step, keeping it in 1..360.
void AdvanceAngle(int n, int step) {
    gridanim[n] += step;
    if (gridanim[n] > 360) gridanim[n] -= 360;
}

}  // namespace

//----------------------------------------------------------------------------
// Course cells
//----------------------------------------------------------------------------

// Makes cell n: the first course's cells ramp up in twos every six spikes,
// cells entering during play in ones every second spike.
void MakeCell(int n, bool entering) {
    SeedForCell();
    for (int i = 0; i < ThrownDraws; i++) Rand(1, 1);
    grid[n] = 0;
    if (entering) gridanim[n] = Rand(1, 360);
    game.gapCount++;
    if (game.gapCount <= game.spikeGap) return;
    grid[n] = Rand(1, game.maxType);
    game.gapCount = 0;
    game.rampCount++;
    if (!entering && game.rampCount == 6) {
        game.maxType += 2;
        game.rampCount = 0;
    } else if (entering && game.rampCount >= 2) {
        game.maxType += 1;
        game.rampCount = 0;
    }
}

// Places cell n of value v as the cell table says, with the angle as it
// stands: bobbing kinds ride their sine, everything else stands fixed.
void CellPlace(int n, int v, int& x, int& y, int& frame) {
    float g = FloorLine();
    x = int(n * CellWidth + game.courseOffset);
    y = int(g - 128 - (v - 1) * 58.0f);
    frame = v - 1 + game.sceneSet * 10;
    double s = SinDeg(gridanim[n]);
    if (v >= 11 && v <= 19) {
        frame -= 10;
        y = int(g - 138 - (v - 11) * 54.0f + s * 96);
    } else if (v >= 21 && v <= 29) {
        frame -= 20;
        y = int(g - 148 - (v - 21) * 50.0f + s * 96);
    } else if (v >= 31 && v <= 39) {
        frame -= 30;
        y = int(g - 158 - (v - 31) * 48.0f + s * 140);
    }
}

// The bob step of a cell's kind: 1, 2 or 3 degrees, 0 for other values.
int BobStep(int v) {
    if (v >= 11 && v <= 19) return 1;
    if (v >= 21 && v <= 29) return 2;
    if (v >= 31 && v <= 39) return 3;
    return 0;
}

// The first pass over the visible cells: each is drawn, then scored,
// crash-tested and shot at with the position it was drawn at.
void CoursePass() {
    for (int n = 0; n <= 25; n++) {
        SetAlpha(1 - game.fade);
        int& v = grid[n];
        if (v == 10 || v == 20 || v == 30 || v == 40) v = Rand(1, 9);
        int step = BobStep(v);
        if (step) AdvanceAngle(n, step);
        int x, y, frame;
        CellPlace(n, v, x, y, frame);
        // Far-up cells of the last set would ask for frames past the strip.
        if (v > 0 && frame < SpikeFrames) drawimg(img_spike, x, y, frame, 1);
        if (n == 1) PassScoring(v, x);
        SetAlpha(1);
        if (n < 5) CrashTest(v, x, y, frame);
        if (n < 20) ShotHits(n, x, y);
    }
}

// The second half of the bob: every visible cell turns by 4 degrees, and a
// bobbing one once more by its own step.
void AdvanceBobAngles(int n) {
    AdvanceAngle(n, 4);
    int step = BobStep(grid[n]);
    if (step) AdvanceAngle(n, step);
}

//----------------------------------------------------------------------------
// The first course
//----------------------------------------------------------------------------

// Builds the first course of cells 0..100 from a clock seed (the fixed paths
// reseed per cell).
void BuildFirstCourse() {
    SeedRnd(Millisecs());
    for (int n = 0; n <= NewCellIndex; n++) MakeCell(n, false);
}

//----------------------------------------------------------------------------
// Speed, scrolling and difficulty
//----------------------------------------------------------------------------

// Holding the go control speeds the course up; every released frame slows
// it, ends the SUPER chain and runs the combo timer down.
void SpeedControl() {
    if (PlayKey(5, 1)) game.speed += 3;
    if (!PlayKey(5, 1)) {
        game.speed -= 4;
        game.superChain = 0;
        game.flashTimer--;
        if (game.flashTimer <= 0) {
            game.flashTimer = 0;
            game.combo = 0;
        }
    }
    game.speed = std::max(std::min(game.speed, MaxSpeed), 0.0f);
}

// Scrolls by the speed; once a whole cell has passed the course shifts left
// and a new cell enters at the right.
void ScrollCourse() {
    game.distance += game.speed;
    scrx -= game.speed;
    game.bgScroll -= game.speed;
    game.courseOffset -= game.speed;
    if (game.courseOffset >= -CellWidth) return;
    game.courseOffset += CellWidth;
    for (int n = 0; n < NewCellIndex; n++) {
        grid[n] = grid[n + 1];
        gridanim[n] = gridanim[n + 1];
    }
    game.cellCounted = 0;
    MakeCell(NewCellIndex, true);
    SeedRnd(Millisecs());
}

// Each scenery set caps how far the cell values can climb; the fifth set
// never ends and has no cap.
void DifficultyCap() {
    static const int cap[4] = {9, 19, 29, 39};
    if (game.sceneSet >= 0 && game.sceneSet < 4) game.maxType = std::min(game.maxType, cap[game.sceneSet]);
    if (game.sceneSet >= 4) {
        game.sceneSet = 4;
        game.distance = 0;
    }
}

// Once the fade has run its whole length, the next scenery set takes over.
void NextSceneSet() {
    if (game.distance <= FadeStart + FadeLength) return;
    game.distance = 0;
    game.fade = 0;
    game.sceneSet++;
}

// The fade runs over the last 2400 px of a set.
void RecomputeFade() {
    game.fade = 0;
    if (game.distance > FadeStart) game.fade = (game.distance - FadeStart) / FadeLength;
    game.fade = std::max(0.0f, std::min(game.fade, 1.0f));
}
