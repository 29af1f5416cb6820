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
int Mybadges = 0;

namespace {

constexpr int Flags = IMG_MASKED | IMG_FILTERED;

// Loads a single image in place of the one a handle held before.
void Reload(int& handle, const char* file) {
    if (handle) FreeImage(handle);
    handle = LoadImage(file, Flags);
}

// Loads a strip of equal frames in place of the one a handle held before.
void ReloadStrip(int& handle, const char* file, int w, int h, int frames) {
    if (handle) FreeImage(handle);
    handle = LoadAnimImage(file, w, h, 0, frames, Flags);
}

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
    Reload(gamelogo, "logo.png");
    ReloadStrip(img_ball, "balls.png", 64, 64, 100);
    ReloadStrip(img_spike, "spikes.png", 64, 64, SpikeFrames);
    ReloadStrip(img_floor, "floor.png", 640, 16, 40);
    ReloadStrip(img_bg, "bg.png", 640, 16, 40);
    Reload(img_star, "star.png");
    Reload(img_bul, "bullet.png");
    Reload(babystar, "babystar.png");
}
