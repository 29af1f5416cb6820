// ball.cpp - the bouncing ball with its trail, the scoring of a passed
// spike (combo, SUPER chain, CLOSE bonus, sparks), the pixel-exact crash,
// the flying award stars and the score display.
//
// The ball never moves sideways: it bounces at screen x 120 and the course
// comes to it. A pass is scored once, when the spike reaches cell 1.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "play/game_local.h"

//----------------------------------------------------------------------------
// Globals
//----------------------------------------------------------------------------

int ballx[CourseCells], bally[CourseCells], ballanim[CourseCells];
std::list<ar> stars;

namespace {

constexpr int BallX = 120;
constexpr float BounceStep = 2.5f;
constexpr int ComboFrames = 53;
constexpr int HistoryNewest = 100;
constexpr int HistoryOldest = 50;
constexpr int CloseDistance = 100;

// Walks the history one slot towards the old end and draws every sixth
// slot in the frames of one scenery set, fading with age.
void DrawTrail(int set, float weight) {
    for (int k = HistoryOldest; k < HistoryNewest; k++) {
        ballx[k] = ballx[k + 1];
        bally[k] = bally[k + 1];
        ballanim[k] = ballanim[k + 1];
        SetAlpha((k - 50) / 50.0f * weight);
        if (k % 6 == 0) drawimg(img_ball, int(ballx[k] + scrx), bally[k], ballanim[k] / 4 + set * 10, 1);
    }
}

// Makes the award star of a pass, starting at the ball's drawn corner.
ar PassStar() {
    ar st;
    st.x = BallX;
    st.y = BallTop(game.bouncePhase);
    st.aimx = VScrw / 2;
    st.aimy = VScrh * 0.4f;
    st.rot = Rand(1, 360);
    st.rotgo = 25;
    st.rot2 = Rand(1, 360);
    st.rotgo2 = 60;
    st.r = 50 * Rand(2, 5);
    st.g = 50 * Rand(2, 5);
    st.b = 50 * Rand(2, 5);
    return st;
}

// Throws up the sparks of a pass from the spike's centre column; more and
// faster ones the longer the combo.
void PassSparks(int x) {
    int count = game.combo / 3 + 16;
    for (int m = 1; m <= count; m++) {
        icle part;
        part.x = (x + 64) - scrx;
        part.y = FloorLine();
        int angle = Rand(25, 64);
        int magnitude = int(Rnd(1, 3) * game.combo);
        part.xgo = SinDeg(angle) * magnitude;
        part.ygo = -(CosDeg(angle) * magnitude);
        part.r = 25 * Rand(1, 10);
        part.g = 25 * Rand(1, 10);
        part.b = 25 * Rand(1, 10);
        part.rot = Rnd(0, 360);
        part.rotgo = Rnd(-8, 8);
        particles.push_back(part);
    }
}

}  // namespace

//----------------------------------------------------------------------------
// Shared helpers
//----------------------------------------------------------------------------

// Sine of degrees; the multiples of 90 are exact so the ball lands exactly
// on the floor line at 180.
double SinDeg(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    if (a == 0 || a == 180) return 0;
    if (a == 90) return 1;
    if (a == 270) return -1;
    return std::sin(a * std::numbers::pi / 180.0);
}

// Cosine of degrees, exact at the multiples of 90 as well.
double CosDeg(double degrees) {
    return SinDeg(degrees + 90.0);
}

// The floor line, three quarters down the virtual screen.
float FloorLine() {
    return VScrh * 0.75f;
}

// The ball's top edge at a bounce angle: 464 px of bounce above the floor.
float BallTop(float phase) {
    return float(FloorLine() - 128 - std::fabs(SinDeg(phase) * 464));
}

//----------------------------------------------------------------------------
// Frame steps
//----------------------------------------------------------------------------

// Draws both trails, records the newest history entry, bounces and draws
// the ball in the current and the next set's frames.
void BallStep() {
    SetSize(2);
    SetRot(0);
    Blend(1);
    SetCol(255, 255, 255);
    SetAlpha(1 - game.fade);
    DrawTrail(game.sceneSet, 1 - game.fade);
    DrawTrail(game.sceneSet + 1, game.fade);

    ballx[HistoryNewest] = int(BallX - scrx);
    bally[HistoryNewest] = int(BallTop(game.bouncePhase));
    ballanim[HistoryNewest] = game.ballAnim;

    game.bouncePhase += BounceStep;
    if (game.bouncePhase > 180) {
        game.bouncePhase -= 180;
        PlaySFX(3, 0.5f, 0.7f, 0);
    }
    int y = int(BallTop(game.bouncePhase));
    SetAlpha(1 - game.fade);
    drawimg(img_ball, BallX, y, game.ballAnim / 4 + game.sceneSet * 10, 1);
    SetAlpha(game.fade);
    drawimg(img_ball, BallX, y, game.ballAnim / 4 + (game.sceneSet + 1) * 10, 1);
    game.ballAnim++;
    if (game.ballAnim >= 40) game.ballAnim = 0;
}

// Scores the spike in cell 1 once, when it has moved past the ball.
void PassScoring(int v, int x) {
    if (game.cellCounted != 0 || game.courseOffset >= -60 || v <= 0 || v >= 50) return;
    game.cellCounted = 1;
    game.passedCount++;
    MyBest[6] = game.passedCount;
    game.flashTimer = ComboFrames;
    game.combo++;
    game.superChain++;
    int points = game.combo;
    MyBest[3] = std::max(MyBest[3], game.superChain);
    MyBest[2] = std::max(MyBest[2], game.combo);

    ar st = PassStar();
    // CLOSE compares the ball five frames ago with where a fixed spike of
    // this level stands, so a bobbing spike never earns it.
    int spikeCentre = int(FloorLine() - 128 - (v - 1) * 58.0f + 64);
    int ballCentre = bally[90] + 64;
    if (std::abs(ballCentre - spikeCentre) < CloseDistance) {
        points += 5;
        st.t1 = "CLOSE!";
    }
    if (game.combo > 1) st.t3 = "Combo";
    if (game.superChain > 1) {
        st.t3 = "SUPER!";
        points *= game.superChain;
    }
    game.charge += points;
    st.t2 = std::to_string(points);

    float pitch = std::min(std::max((game.combo + 15) / 40.0f, 0.5f), 2.5f);
    PlaySFX(game.superChain < 2 ? 2 : 4, pitch, 1, 0);
    stars.push_back(st);
    score += points;
    PassSparks(x);
}

// Ends the game when the ball's next frame overlaps a spike in cells 0..4,
// pixel for pixel, both placed as they are drawn.
void CrashTest(int v, int x, int y, int frame) {
    if (v <= 0 || v >= 50) return;
    float sx, sy;
    GetScale(sx, sy);
    int ballFrame = game.ballAnim / 4 + game.sceneSet * 10;
    int ballY = int(BallTop(game.bouncePhase));
    float spikeHalfW = ImageWidth(img_spike) * sx / 2, spikeHalfH = ImageHeight(img_spike) * sy / 2;
    float ballHalfW = ImageWidth(img_ball) * sx / 2, ballHalfH = ImageHeight(img_ball) * sy / 2;
    if (!ImagesOverlap(img_spike, x + spikeHalfW, y + spikeHalfH, frame,
                       img_ball, BallX + ballHalfW, ballY + ballHalfH, ballFrame))
        return;
    game.endState = END_CRASH;
    PlaySFX(5, 1, 1, 0);
    PlaySFX(6, 1, 1, 0);
}

// Flies, spins and draws every award star; a star leaves once it and its
// aim point have climbed above the screen.
void StarStep() {
    UseFont(1, 5);
    SetSize(1);
    SetAlpha(1);
    for (auto it = stars.begin(); it != stars.end();) {
        ar& st = *it;
        SetCol(st.r / 2, st.g / 2, st.b / 2);
        st.rot += st.rotgo / 8;
        st.rotgo -= 0.5f;
        st.rot2 += st.rotgo2 / 16;
        st.rotgo2 -= 0.5f;
        if (st.rotgo < 0) st.aimy += st.rotgo * 4;
        float size = std::max(std::min((45 - std::fabs(st.rotgo)) / 45, 0.75f), 0.1f);
        float factor = 1.6f;
        st.x -= (st.x - st.aimx) / 8;
        st.y -= (st.y - st.aimy) / 8;

        Blend(1);
        SetRot(st.rot);
        SetSize(size);
        drawimg(img_star, int(st.x - 128 * size), int(st.y - 128 * size), 0, 1);
        Blend(3);
        if (st.t3 != "SUPER!") {
            st.rot2 = st.rot;
            factor = 1.3f;
        }
        SetRot(st.rot2);
        SetSize(size * factor);
        drawimg(img_star, int(st.x - 128 * size * factor), int(st.y - 128 * size * factor), 0, 1);

        Blend(1);
        SetRot(0);
        SetSize(1);
        SetCol(st.r, st.g, st.b);
        Text(int(st.x), int(st.y - 32), st.t1, 1, 1);
        Text(int(st.x), int(st.y), st.t2, 1, 1);
        Text(int(st.x), int(st.y + 32), st.t3, 1, 1);
        if (st.y < -128 && st.aimy < -128) it = stars.erase(it);
        else ++it;
    }
    SetRot(0);
    SetSize(1);
    SetAlpha(1);
}

// The combo timer bar and the score above it.
void ScoreDisplay() {
    SetSize(1);
    SetAlpha(1);
    SetRot(0);
    int t = game.flashTimer;
    SetCol(255 - 8 * t, 8 * t, 0);
    DrawRect(VScrw / 2 - 2 * t, VScrh * 0.2f, 4 * t, 24);
    UseFont(1, 7);
    SetCol(0, 255, 0);
    Text(VScrw / 2, int(VScrh * 0.2f - 8), std::to_string(score), 1, 2);
    UseFont(1, 3);
    Text(VScrw / 2, int(VScrh * 0.2f - 80), "Score", 1, 2);
    SetSize(2);
}
