// assets.cpp - the game's images, loaded at every opening of the display.
//
// The engine test and the music player's samples come first, so the test
// measures the machine before the game's own images take memory.
#include "musicgen/musicgen.h"
#include "play/game_local.h"

//----------------------------------------------------------------------------
// Globals
//----------------------------------------------------------------------------

int gamelogo = 0;
int img_ball = 0, img_spike = 0, img_floor = 0, img_bg = 0, img_star = 0, img_bul = 0, babystar = 0;

namespace {

constexpr int Flags = IMG_MASKED | IMG_FILTERED;

}  // namespace

// Runs the engine test, loads the music samples, then the eight images.
int LoadGame() {
    AimFor();
    QevM_Load();
    LoadGameImages();
    return 0;
}

// Loads the game's eight images from the current folder.
void LoadGameImages() {
    ReloadImage(gamelogo, "logo.png", 0, 0, 0, Flags);
    ReloadImage(img_ball, "balls.png", 64, 64, 100, Flags);
    ReloadImage(img_spike, "spikes.png", 64, 64, SpikeFrames, Flags);
    ReloadImage(img_floor, "floor.png", 640, 16, 40, Flags);
    ReloadImage(img_bg, "bg.png", 640, 16, 40, Flags);
    ReloadImage(img_star, "star.png", 0, 0, 0, Flags);
    ReloadImage(img_bul, "bullet.png", 0, 0, 0, Flags);
    ReloadImage(babystar, "babystar.png", 0, 0, 0, Flags);
}
