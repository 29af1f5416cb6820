// frame.cpp - fps, the routine that ends every frame of every screen loop.
//
// It serves the keys that work everywhere (Tab, F11, Esc in a game, F12,
// Alt+F4), runs the settings overlay, draws the pointer, takes the mouse
// snapshot the next frame's hover tests read, hands the picture to the GPU,
// paces the loop to 60 frames per second, ticks the music, draws the
// message lines and presents.
#include <malloc.h>

#include "musicgen/musicgen.h"
#include "settings/settings.h"
#include "shell/shell.h"

namespace {

constexpr int MessageLife = 180;        // frames a message line is shown
constexpr int MessageFlash = 60;        // drawn yellow while younger than this
constexpr int MessageSpacing = 14;

size_t LastCollected = 0;               // what the last collection point saw released
size_t InUseAtCollection = 0;

// Bytes the allocator has handed out and not had back.
size_t BytesInUse() { return mallinfo2().uordblks; }

// Notes how much memory was released since the last collection point.
void CollectMemory() {
    size_t now = BytesInUse();
    LastCollected = InUseAtCollection > now ? InUseAtCollection - now : 0;
    InUseAtCollection = now;
}

// The frame rate, memory figures and draw counts in the top-left corner.
void DrawStatistics() {
    SetCol(255, 255, 255);
    Text(2, 2, std::to_string(FramesPerSec));
    SetFont(Font[2]);
    Text(2, 40, "Collection : " + std::to_string(LastCollected));
    Text(2, 60, "Used Memory : " + std::to_string(BytesInUse()));
    Text(2, 80, "Drawn Images : " + std::to_string(DrawCount[1]) + "/" + std::to_string(DrawMax[1]));
    Text(2, 100, "Drawn Glow : " + std::to_string(DrawCount[2]) + "/" + std::to_string(DrawMax[2]));
    Text(2, 120, "Drawn Particles : " + std::to_string(DrawCount[3]) + "/" + std::to_string(DrawMax[3]));
    Text(2, 150, "Hit F12 to remove this");
}

// Whether Alt+F4 is held.
bool AltF4Held() { return KeyDown(KEY_F4) && (KeyDown(KEY_LALT) || KeyDown(KEY_RALT)); }

}  // namespace

// The queued message lines, oldest lowest; each is retired after its last showing.
// The exit screen draws them too, so a save that failed at the end is told.
void DrawMessages() {
    SetSize(1);
    SetFont(Font[3]);
    int y = VScrh - 16;
    for (auto it = comments.begin(); it != comments.end();) {
        ment& line = *it;
        line.tick++;
        bool fresh = line.tick < MessageFlash;
        if (fresh) SetCol(255, 255, 0, 0.7f);
        else SetCol(0, 0, 0, 0.7f);
        DrawRect(0, float(y), float(TextWidth(line.txt)), float(TextHeight(line.txt)));
        if (fresh) SetCol(0, 0, 0, 1);
        else SetCol(255, 255, 255, 1);
        Text(0, y, line.txt);
        y -= MessageSpacing;
        it = line.tick >= MessageLife ? comments.erase(it) : std::next(it);
    }
}

// Ends a frame; 99 when the pause screen's Quit was chosen, 1 after another pause, else 0.
int fps(int /*rate*/, int /*flag*/, int showPointer) {
    int result = 0;
    DrawScores();
    if (KeyHit(KEY_TAB)) {
        OptionScreen = 1 - OptionScreen;
        SaveIni();
    }
    if (SkipDraw == 1) CollectMemory();
    bool drawnFrame = SkipDraw == 0 || Options[7] == 0;
    if (drawnFrame) {
        if (KeyHit(KEY_F11)) SaveScreenshot();
        if (KeyDown(KEY_ESCAPE) && InGame == 1) {
            InGame = 2;
            int32_t before = MMillisecs();
            result = PauseMe();
            InGame = 1;
            GameStart += MMillisecs() - before;
        }
    }
    Option();
    ResetDraw();
    SetSize(1.5f);
    SetFont(Font[1]);
    if (KeyHit(KEY_F12)) DebugMode = 1 - DebugMode;
    if (DebugMode == 1) DrawStatistics();
    if (showPointer == 1 || OptionScreen == 1) DrawImage(CommonIconsF, MouseX() + 12, MouseY() + 12, 63);
    wx = mx;
    wy = my;
    mx = int(MouseX());
    my = int(MouseY());
    mh1 = MouseHit(1);
    mh2 = MouseHit(2);
    // The picture so far goes to the GPU before the wait, so it is rasterised
    // while we sleep rather than after; the message lines follow it at Flip.
    bool presented = SkipDraw == 0 || Options[7] == 0;
    if (presented) FlushDrawing();
    // Sleep in 1 ms steps until 1000/60 ms less the 2 ms the rest of the frame takes.
    do {
        Delay(1);
    } while (double(MMillisecs()) < double(LastFrame) - 2 + 1000.0 / 60);
    QevM_Play();
    DrawMessages();
    if (presented) Flip(false);
    else PollEvents();
    int32_t now = MMillisecs();
    Frametook = now - LastFrame;
    frameavg = (1000 / (Frametook > 0 ? Frametook : 1) + 2 * frameavg) / 3;
    FramesPerSec = frameavg;
    LastFrame = now;
    SkipDraw = 1 - SkipDraw;
    if (AltF4Held() || AppTerminate()) Finish();
    return result;
}
