// game.cpp - one game: its set-up, the order of the steps of a frame, and
// the loop from the first frame to the record.
//
// Each step lives in the file of its topic (course, ball, shots, scenery,
// ending); this file only calls them, so the order of a frame reads in one
// place.
#include "play/game_local.h"

//----------------------------------------------------------------------------
// Globals
//----------------------------------------------------------------------------

Game game;

//----------------------------------------------------------------------------
// Set-up
//----------------------------------------------------------------------------

// Resets everything a game uses and builds its first course of cells 0..100.
void GameSetUp() {
    game = Game{};
    stars.clear();
    particles.clear();
    bullets.clear();
    score = 0;
    Mybadges = 0;
    for (int k = 1; k <= 30; k++) MyBest[k] = 0;

    BuildFirstCourse();

    scrx = 0;
    for (int n = 0; n <= NewCellIndex; n++) {
        ballx[n] = -100;
        bally[n] = -23582;      // far off the screen: the trail starts empty
    }
}

//----------------------------------------------------------------------------
// The frame
//----------------------------------------------------------------------------

// Everything of a frame up to the frame routine, in its fixed order.
void GameFrameSteps() {
    CLS3d(1);
    NextSceneSet();
    BackdropLayer(game.sceneSet, 1 - game.fade);   // still the last frame's fade
    RecomputeFade();
    BackdropLayer(game.sceneSet + 1, game.fade);
    SparkStep();
    FloorStep();
    BallStep();
    CoursePass();
    CrossFadePass();
    RunNumbers();
    StarStep();
    ScoreDisplay();
    SpeedControl();
    ScrollCourse();
    DifficultyCap();
    AmmoStep();
    ShotStep();
    FireStep();
}

// One whole frame of the game, ending in the frame routine.
void GameFrame() {
    GameFrameSteps();
    EndOfFrame();
}

// One game from its set-up to the record in the history list.
int PlayGame() {
    GameSetUp();
    do {
        GameFrame();
    } while (game.endState == END_RUNNING);
    GameOverPicture();
    EndSequence();
    return 0;
}
