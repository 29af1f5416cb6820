// game_local.h - the state of one game, shared by the gameplay's own files.
//
// A game is one procedural loop over global state: the course of spikes,
// the ball history, the object lists and the record of the running game.
// Each frame step lives in the file of its topic (course, ball, shots,
// scenery, ending) and is declared here so the loop of game.cpp can call
// them in order.
#pragma once

#include <list>
#include <string>

#include "play/play.h"
#include "shell/shell.h"

//----------------------------------------------------------------------------
// Records
//----------------------------------------------------------------------------

// An award star: flies from where it was earned towards its aim point.
struct ar {
    float x = 0, y = 0;
    float aimx = 0, aimy = 0;
    float rot = 0, rotgo = 0;       // spin; also drives size and departure
    float rot2 = 0, rotgo2 = 0;     // spin of the glow copy
    int r = 0, g = 0, b = 0;
    std::string t1, t2, t3;         // label above, points, label below
    int wave = 0;
};

// A shot in flight; x is a world x, y a screen y.
struct let {
    int x = 0, y = 0;
    int ygo = 0, xgo = 0;
};

// A spark; x is a world x, y a screen y. Moves in five sub-steps a frame.
struct icle {
    float x = 0, y = 0;
    float xgo = 0, ygo = 0;
    int r = 0, g = 0, b = 0;
    float rot = 0, rotgo = 0;
};

//----------------------------------------------------------------------------
// Globals of the game
//----------------------------------------------------------------------------

constexpr int CourseCells = 150;    // elements 0..100 are used
constexpr int NewCellIndex = 100;   // a new cell always enters here
constexpr int CellWidth = 110;
constexpr int SpikeFrames = 100;    // ten scenery sets of ten spikes

extern int img_ball, img_spike, img_floor, img_bg, img_star, img_bul, babystar;

extern std::list<ar> stars;
extern std::list<let> bullets;
extern std::list<icle> particles;

extern int grid[CourseCells];       // cell values
extern int gridanim[CourseCells];   // bob angles, whole degrees
extern int ballx[CourseCells];      // ball history, slot 100 the newest
extern int bally[CourseCells];
extern int ballanim[CourseCells];

// The variables of one game, all set by GameSetUp.
struct Game {
    float speed = 0;            // px per frame, 0..20
    float distance = 0;         // px travelled in the current scenery set
    int sceneSet = 0;           // 0..4
    float fade = 0;             // cross-fade towards sceneSet + 1, 0..1
    float courseOffset = 0;     // x of cell 0 relative to its place
    float bgScroll = 0;
    float bouncePhase = 0;      // degrees
    int ballAnim = 0;           // 0..39
    int passedCount = 0;
    int cellCounted = 0;        // the spike in cell 1 has been scored
    int combo = 0;
    int superChain = 0;         // passes within one hold of the go control
    int flashTimer = 0;         // released frames left before the combo is lost
    int charge = 0;
    int ammo = 0;               // 0..5
    int fireLatch = 0;
    int endState = 0;           // 0 running, 1 touched a spike, 99 quit
    int maxType = 2;            // highest value a new spike cell can draw
    int spikeGap = 5;
    int gapCount = 0;
    int rampCount = -3;
    int pathSeedStep = 0;
};
extern Game game;

enum { END_RUNNING = 0, END_CRASH = 1, END_QUIT = 99 };

//----------------------------------------------------------------------------
// Shared helpers
//----------------------------------------------------------------------------

// Sine of an angle in degrees, exact at every multiple of 90.
double SinDeg(double degrees);
double CosDeg(double degrees);
// The floor line: three quarters down the virtual screen.
float FloorLine();
// Screen y of the ball's top-left corner at a bounce angle (a real).
float BallTop(float phase);

//----------------------------------------------------------------------------
// Frame steps, in the order the game loop calls them
//----------------------------------------------------------------------------

// game.cpp
void GameSetUp();
void GameFrameSteps();          // a frame's logic and drawing, up to the frame routine
void GameFrame();               // one whole frame, the frame routine included

// course.cpp
void MakeCell(int n, bool entering);
void BuildFirstCourse();
void CoursePass();
int BobStep(int v);             // 1, 2 or 3 degrees for a bobbing value, else 0
// Where the cell table places a spike of value v, and with which frame.
void CellPlace(int n, int v, int& x, int& y, int& frame);
void AdvanceBobAngles(int n);
void SpeedControl();
void ScrollCourse();
void DifficultyCap();
void NextSceneSet();
void RecomputeFade();

// ball.cpp
void BallStep();
void PassScoring(int v, int x);
void CrashTest(int v, int x, int y, int frame);
void StarStep();
void ScoreDisplay();

// shots.cpp
void ShotHits(int n, int sx, int sy);
void AmmoStep();
void ShotStep();
void FireStep();

// scenery.cpp
void BackdropLayer(int set, float alpha);
void SparkStep();
void FloorStep();
void CrossFadePass();
void RunNumbers();

// assets.cpp
void LoadGameImages();

// ending.cpp
void EndOfFrame();
void KeepLastPicture();
void GameOverPicture();
void EndSequence();
int GetPlayerName();
