// pause.cpp - the pause screen: the frozen game picture wobbling behind a
// swarm of the game's name, with "Continue" and "Quit".
//
// The frame routine runs it while Esc is held in a game; it returns 1 to
// go on and 99 to end the game, and only once Esc is up again, so the same
// press can neither pause twice nor reach the title screen.
#include <cmath>
#include <numbers>

#include "shell/shell.h"

namespace {

constexpr int NameSeed = 37171650;          // same swarm in every frame and pause
constexpr int NamesUnderMenu = 140;
constexpr int NamesTotal = 180;

// Waits, without drawing, until Esc is up (or the system asks the game to
// stop); window events keep flowing.
void WaitForEscRelease() {
    for (;;) {
        PollEvents();
        if (!KeyDown(KEY_ESCAPE) || StopRequested()) return;
        Delay(1);
    }
}

// Sine of an angle in degrees.
float SinDeg(float degrees) {
    return float(std::sin(double(degrees) * std::numbers::pi / 180.0));
}

// The wobble scale of phase p.
void SetWobbleScale(float p) {
    SetSize(SinDeg(p) * 0.5f + 1.5f, SinDeg(1.3f * p) * 0.5f + 1.5f);
}

// Copies first..last of the game's name, each turned 2 degrees more than
// the one before; places and colours come from the random sequence.
void DrawNames(int first, int last, float rotation) {
    for (int n = first; n <= last; n++) {
        SetRot(rotation + 2.0f * n);
        int blue = Rand(1, 5) * 50;
        int green = Rand(1, 5) * 50;
        int red = Rand(1, 5) * 50;
        SetCol(float(red), float(green), float(blue), 0.4f);
        int y = Rand(0, VScrh);
        int x = Rand(0, VScrw);
        Text(x, y, GameName, 1, 1);
    }
}

// Frees the grabbed picture however the pause ends (Finish unwinds).
struct GrabHolder {
    int image;
    ~GrabHolder() {
        if (image) FreeImage(image);
    }
};

// Up, down or choose of any player (or the arrows and Space).
bool AnyPlayer(int slot) {
    for (int p = 1; p <= 4; p++)
        if (PlayKey(slot, p)) return true;
    return false;
}

}  // namespace

// Runs the pause screen until Continue or Quit is chosen; 1 or 99.
int PauseMe() {
    WaitForEscRelease();
    GrabHolder grab{GrabImage(0, 0, MyScrw, MyScrh)};

    float p = 0, r = 0;
    int selection = 0, latch = 1, result = 0;
    while (result == 0) {
        CLS3d(1);
        ResetDraw();
        Blend(1);

        p += 0.4f;
        r += 0.1f;
        SetWobbleScale(p);
        SetRot(r);
        SetFont(Font[7]);
        DrawImage(grab.image, float(VScrw / 2), float(VScrh / 2), 0);

        SeedRnd(NameSeed);
        DrawNames(1, NamesUnderMenu, r);

        SetRot(0);
        SetSize(1, 1);
        SetCol(0, 0, 0, 0.5f);
        DrawRect(VScrw * 0.1f, VScrh * 0.375f, float(VScrw / 6), float(VScrh / 4));

        bool up = AnyPlayer(0) || KeyDown(KEY_UP);
        bool down = AnyPlayer(8) || KeyDown(KEY_DOWN);
        bool choose = AnyPlayer(10) || AnyPlayer(11) || KeyDown(32);
        if (up && !latch) {
            selection -= 1;
            latch = 1;
        }
        if (down && !latch) {
            selection += 1;
            latch = 1;
        }
        if (!up && !down && !choose) latch = 0;
        if (selection < 0) selection = 1;

        const char* items[2] = {"Continue", "Quit"};
        const int itemY = int(VScrh * 0.375f) + 60;
        for (int i = 0; i < 2; i++) {
            int x;
            if (i == selection) {
                SetCol(255, 255, 0, 1);
                x = int(VScrw * 0.1f + 30);
                if (choose && !latch) {
                    latch = 1;
                    result = i == 0 ? 1 : 99;
                }
            } else {
                SetCol(255, 255, 255, 1);
                x = int(VScrw * 0.1f + 10);
            }
            Text(x, itemY + 60 * i, items[i]);
        }
        if (selection > 1) selection = 0;

        SetWobbleScale(p);
        DrawNames(NamesUnderMenu + 1, NamesTotal, r);

        fps(UseFPS, 1, 1);
        if (KeyDown(KEY_ESCAPE)) result = selection == 0 ? 1 : 99;
    }

    SeedRnd(MMillisecs());
    FreeImage(grab.image);
    grab.image = 0;
    WaitForEscRelease();
    return result;
}
