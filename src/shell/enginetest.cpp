// enginetest.cpp - sizes the per-frame draw budgets to this machine.
//
// Runs at every opening of the display: the two logos slide in, then more
// and more invisible sprites are drawn per frame until the frame rate drops
// below the target. The budgets are fixed shares of the largest count that
// still held the rate; a machine too slow for modest budgets gets frameskip.
#include <string>

#include "shell/shell.h"

namespace {

constexpr int SlideFrames = 30;
constexpr int FramesPerStep = 8;
constexpr int FirstCount = 500;             // warms up only, never decides
constexpr int CountStep = 500;
constexpr int LastCount = 20000;

// Start of every test frame: clear, backdrop.
void BeginFrame() {
    CLS3d(1);
    ResetDraw();
    AddGradient();
}

// The two logos at 1.5 times their size; p = 1 is their place of rest.
void DrawLogos(float p) {
    SetSize(1.5f);
    DrawImage(logo, VScrw * 0.3f * p, VScrh * 0.3f, 0);
    DrawImage(BrLogo, VScrw - VScrw * 0.3f * p, VScrh * 0.7f, 0);
    SetSize(1);
}

// count + 1 icons, fully transparent: they cost drawing time unseen.
void DrawTestSprites(int count, int size) {
    for (int i = 0; i <= count; i++) {
        SetRot(float(Rand(1, 360)));
        SetCol(0, 0, 0, 0);
        SetSize(float(size));
        int y = Rand(1, VScrh);
        int x = Rand(1, VScrw);
        DrawImage(CommonIcons, float(x), float(y), 0);
    }
}

// The largest sprite count (above the warm-up) at which the measured rate
// held target - 2; 0 when none did.
int RampSpriteCount(int target, int size) {
    int best = 0;
    for (int count = FirstCount; count <= LastCount; count += CountStep) {
        for (int f = 0; f < FramesPerStep; f++) {
            BeginFrame();
            DrawLogos(1);
            DrawTestSprites(count, size);
            fps(250, 0, 0);
        }
        const int rate = FramesPerSec;
        if (rate >= target - 2 && count > FirstCount) best = count;
        if (rate <= target - 2 && count > FirstCount) break;
    }
    return best;
}

}  // namespace

// The engine test as the game's loader runs it.
int AimFor() {
    return AimFor(60, 2);
}

// Measures the machine and sets UseFPS, DrawMax[1..3] and maybe frameskip.
int AimFor(int target, int size) {
    DebugMode = 0;
    if (Options[7] == 1) target = 30;
    UseFPS = target;
    DrawMax[1] = 500;
    DrawMax[2] = 500;
    DrawMax[3] = 250;
    Debug("Starting Engine Test");
    Debug("Aiming for " + std::to_string(target) + "," + std::to_string(size));

    for (int n = 1; n <= SlideFrames; n++) {
        BeginFrame();
        DrawLogos(LimitF(n / 15.0f - 1, -1, 1));
        fps(60, 0, 0);
    }

    const int best = RampSpriteCount(target, size);
    Debug("Test Complete");
    DrawMax[1] = int(best * 0.4);
    DrawMax[2] = int(best * 0.4);
    DrawMax[3] = int(best * 0.2);
    Debug("");
    Debug("Engine Test Results");
    Debug("");
    Debug("\tMaximum Sprites Allowed for " + std::to_string(target) + " Frames Per Second");
    Debug("\tMain sprites : " + std::to_string(DrawMax[1]));
    Debug("\tGlowy Sprites : " + std::to_string(DrawMax[2]));
    Debug("\tParticles : " + std::to_string(DrawMax[3]));
    Debug("");

    if (DrawMax[1] < 1000) {
        DrawMax[1] = 1000;
        UseFPS = 30;
        Options[7] = 1;
    }
    if (DrawMax[2] < 500) DrawMax[2] = 500;
    if (DrawMax[3] < 250) DrawMax[3] = 250;
    if (UseFPS == 30) Debug("Settings Overwritten, Set to Default Lower Limits at 30fps.");
    Debug("");
    DebugMode = 0;
    return 0;
}
