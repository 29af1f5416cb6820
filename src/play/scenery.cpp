// scenery.cpp - what lies behind and under the course: backdrop rows with
// parallax, sparks, floor rows, the cross-fade of the course into the next
// scenery set, and the run numbers under the spikes.
//
// Near the end of a set every layer is drawn twice, in this set's frames
// fading out and the next set's frames fading in; the second layers draw
// (at alpha 0) even when no fade runs, so a frame's cost stays even.
#include <cmath>

#include "play/game_local.h"

//----------------------------------------------------------------------------
// Globals
//----------------------------------------------------------------------------

std::list<icle> particles;

namespace {

constexpr float RowWidth = 1280;
constexpr int RowHeight = 32;
constexpr int SparkSubSteps = 5;
constexpr int SparkMargin = 32;

// Draws one row of three copies side by side, scrolled by m.
void DrawRow(int image, float m, int y, int frame) {
    drawimg(image, int(-m), y, frame, 1);
    drawimg(image, int(RowWidth - m), y, frame, 1);
    drawimg(image, int(2 * RowWidth - m), y, frame, 1);
}

// One layer of floor rows in a set's frames; lower rows scroll faster.
void FloorLayer(int set) {
    float g = FloorLine();
    for (int j = -2; j <= 8; j++) {
        int c = 255 - 22 * (j + 3);
        SetCol(c, c, c);
        float m = std::fmod(std::fabs(game.bgScroll) * (j + 25) * 0.04f, RowWidth);
        DrawRow(img_floor, m, int(RowHeight * j + g), 4 * set + std::abs(j) % 4);
    }
}

}  // namespace

//----------------------------------------------------------------------------
// Frame steps
//----------------------------------------------------------------------------

// One layer of backdrop rows from the top down to the floor line; the
// current set's layer uses 1 - fade, the next set's fade.
void BackdropLayer(int set, float alpha) {
    SetAlpha(alpha);
    SetSize(2);
    int rows = int(FloorLine() / RowHeight);
    for (int j = 0; j <= rows; j++) {
        int c = 100 + 5 * j;
        SetCol(c, c, c);
        float m = std::fmod(std::fabs(game.bgScroll) * j * 0.025f, RowWidth);
        DrawRow(img_bg, m, RowHeight * j, 4 * set + j % 4);
    }
}

// Moves, draws and retires the sparks in five sub-steps; a spent particle
// budget skips images but never slows the motion.
void SparkStep() {
    ResetDraw();
    for (int k = 1; k <= SparkSubSteps; k++) {
        for (auto it = particles.begin(); it != particles.end();) {
            icle& part = *it;
            SetRot(part.rot);
            SetCol(part.r, part.g, part.b, (k + 1) / 10.0f);
            drawimg(babystar, int(part.x + scrx), int(part.y), 0, 3);
            part.x += part.xgo / 12;
            part.y += part.ygo / 12;
            part.ygo += 0.2f;
            part.rot += part.rotgo;
            float screenX = part.x + scrx;
            if (screenX < -SparkMargin || screenX > VScrw + SparkMargin || part.y < -SparkMargin ||
                part.y > VScrh + SparkMargin)
                it = particles.erase(it);
            else
                ++it;
        }
    }
    ResetDraw();
}

// Both layers of floor rows, starting two rows above the floor line.
void FloorStep() {
    SetSize(2);
    SetCol(255, 255, 255);
    SetAlpha(1 - game.fade);
    FloorLayer(game.sceneSet);
    SetAlpha(game.fade);
    FloorLayer(game.sceneSet + 1);
}

// Draws the course again in the next set's frames at alpha fade, and moves
// every visible cell's bob on.
void CrossFadePass() {
    SetAlpha(game.fade);
    for (int n = 0; n <= 25; n++) {
        AdvanceBobAngles(n);
        int v = grid[n];
        if (v <= 0 || v >= 50) continue;
        int x, y, frame;
        CellPlace(n, v, x, y, frame);
        drawimg(img_spike, x, y, frame + 10, 1);
    }
}

// Numbers every scoring spike by the order in which it reaches the ball.
void RunNumbers() {
    int tc = game.passedCount - game.cellCounted;
    SetAlpha(1);
    UseFont(1, 5);
    int y = int(FloorLine() + 32);
    for (int n = 0; n <= 25; n++) {
        if (grid[n] <= 0 || grid[n] >= 50) continue;
        SetCol(0, 0, 0);
        if (n > 0) tc++;
        Text(int(CellWidth * n + game.courseOffset + 64), y, std::to_string(tc), 1, 1);
    }
}
