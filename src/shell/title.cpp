// title.cpp - the title screen: backdrop, the sliding side panel with its
// three tabs, hints, the start prompt, the mode selector and the logo.
//
// A game runs as a nested call inside the title frame that started it, and
// the title frame carries on when it returns. The start test reads the scan
// of the previous frame, so a start control pressed in one frame starts the
// game in the next.
#include "shell/title.h"

#include <string>

#include "online/online.h"
#include "play/play.h"
#include "scores/scores.h"
#include "shell/shell.h"

int (*TitlePlayGame)() = PlayGame;

namespace {

constexpr int SlideFrames = 32;
constexpr int SfxClick = 98;
const char* const ModeNames[3] = {"Path A", "Path B", "Random"};

struct Tab {
    const char* label;
    float labelAt;          // label centre, as a share of the panel width
    float boxAt;            // clickable box start, likewise
    int key, fkey;
};
const Tab Tabs[3] = {{"1.Hiscore", 0.2f, 0.0f, '1', KEY_F1},
                     {"2.Online", 0.5f, 0.33f, '2', KEY_F1 + 1},
                     {"3.About", 0.8f, 0.66f, '3', KEY_F1 + 2}};

// How far the sliding parts still lie from their place.
int SlideOffset(const TitleState& title) {
    return 800 - 25 * title.PanelSlide;
}

// Whether the tab is on offer (Online only while online play is).
bool TabOffered(int tab) {
    return tab != 1 || IsOnline == 1;
}

// The panel background, its header strip and the tab labels.
void DrawPanel(const TitleState& title) {
    SetCol(0, 0, 0, 0.5f);
    DrawRect(float(title.PanelX), 5, float(title.PanelW), float(VScrh - 10));
    SetCol(255, 255, 255, 0.3f);
    DrawRect(float(title.PanelX), 5, float(title.PanelW), 35);
    UseFont(1, 2);
    for (int t = 0; t < 3; t++) {
        if (!TabOffered(t)) continue;
        float shade = t == title.TitleTab ? 255 : 0;
        SetCol(shade, shade, shade, 1);
        Text(title.PanelX + int(title.PanelW * Tabs[t].labelAt), 23, Tabs[t].label, 1, 1);
    }
}

// A tab key, or a click on its box, chooses it once per press.
void ChooseTab(TitleState& title) {
    if (intextedit != 0) return;
    for (int t = 0; t < 3; t++) {
        if (!TabOffered(t) || title.ClickLatch != 0) continue;
        bool clicked = MouseDown(1) &&
                       Mousein(title.PanelX + int(title.PanelW * Tabs[t].boxAt), 5, int(0.3f * title.PanelW), 50);
        if (KeyDown(Tabs[t].key) || KeyDown(Tabs[t].fkey) || clicked) {
            title.TitleTab = t;
            PlaySFX(SfxClick, 2.0f, 1, 0);
            title.ClickLatch = 1;
        }
    }
}

// The header of the shown tab, centred over the panel.
void DrawTabHeader(const TitleState& title, const char* header) {
    Text(title.PanelX + title.PanelW / 2, 50, header, 1, 0);
}

// The "About" tab: the credit lines.
void DrawAbout(const TitleState& title) {
    DrawTabHeader(title, "About");
    UseFont(1, 2);
    AimGradR = 0, AimGradG = 0.2f, AimGradB = 1;
    for (int n = 1; n <= credits && n < 100; n++)
        Text(title.PanelX + title.PanelW / 2, 95 + 20 * n, Credit[n], 1, 0);
}

// The hints in the top-left corner; the settings hint blinks at width 800.
void DrawHints() {
    const bool narrow = MyScrw < 900;
    ResetDraw();
    SetCol(255, 255, 255);
    UseFont(2, narrow ? 4 : 3);
    if (Options[5] == 800 && MMillisecs() % 800 < 400) SetCol(255, 255, 0);
    Text(4, 4, "Hit [Tab] for settings");
    SetCol(180, 255, 180);
    UseFont(2, narrow ? 3 : 2);
    Text(4, 35, "Redefine Controls");
    Text(4, 55, "Audio Options");
    Text(4, 75, "and Hi-Def gaming!");
}

// Whether a game may start now (settings panel away, no login field).
bool StartAllowed(const TitleState& title) {
    return title.StartHeld == 1 && title.KeyLatch == 0 && optin < -250 && intextedit == 0;
}

// Runs one game and arms the latches so that what is still held from the
// game neither starts the next one nor quits.
void StartGame(TitleState& title) {
    PlaySFX(SfxClick, 1.5f, 1, 0);
    if (Channel[1] != 0 && ChannelPlaying(Channel[1])) {
        StopChannel(Channel[1]);
        Channel[1] = 0;
    }
    InGame = 1;
    if (MouseInput == 0) MovePointer(VScrw, VScrh);
    GameStart = Millisecs();
    TitlePlayGame();
    InGame = 0;
    title.EscLatch = 1;
    title.KeyLatch = 1;
    title.PanelSlide = 0;
    fscroll = 0;
    HoldMe = 0;
}

// Any player's buttons, up or down, or Enter.
bool AnyStartControl() {
    static const int slots[6] = {10, 11, 12, 13, 0, 8};
    for (int p = 1; p <= 4; p++)
        for (int slot : slots)
            if (PlayKey(slot, p)) return true;
    return KeyDown(KEY_RETURN);
}

// The start prompt, then the start test on the previous frame's scan, then
// the scan for the next frame.
void StartByKeys(TitleState& title) {
    SetCol(255, 255, 255);
    SetFont(Font[7]);
    Text((VScrw - title.PanelW) / 2, VScrh / 2 + SlideOffset(title),
         "Press Start (" + KeyName(KeyV[10]) + ") To Begin", 1, 1);
    if (StartAllowed(title)) StartGame(title);
    title.StartHeld = AnyStartControl() ? 1 : 0;
    if (title.StartHeld == 0) title.KeyLatch = 0;
}

// The mouse variant: a button in place of the prompt.
void StartByMouse(TitleState& title) {
    const int x = (VScrw - title.PanelW) / 2 - 200;
    const int y = VScrh / 2 + SlideOffset(title) - 40;
    const bool over = Mousein(x, y, 400, 80) != 0;
    if (over && StartAllowed(title)) StartGame(title);
    SetCol(255, over ? 255 : 150, over ? 255 : 150);
    SetFont(Font[7]);
    Text((VScrw - title.PanelW) / 2, VScrh / 2 + SlideOffset(title), "Click Here to Start", 1, 1);
    title.StartHeld = MouseDown(1) ? 1 : 0;
    if (title.StartHeld == 0) title.KeyLatch = 0;
}

// The three mode labels; a click selects one.
void ModeSelector(TitleState& title) {
    UseFont(2, 6);
    const int x = (VScrw - title.PanelW) / 2 - 100;
    for (int m = 0; m < 3; m++) {
        const int y = VScrh / 2 + 200 + 50 * m - SlideOffset(title);
        SetCol(255, 255, 255, m == GameMode ? 1.0f : 0.5f);
        Text(x, y, ModeNames[m]);
        if (MouseDown(1) && Mousein(x, y, 200, 40) && title.ClickLatch == 0) {
            GameMode = m;
            PlaySFX(SfxClick, 1.0f, 1, 0);
            title.ClickLatch = 1;
        }
    }
}

// Up and down of players 1 and 2 step through the modes, once per press.
void ModeKeys(TitleState& title) {
    if (title.KeyLatch == 0 && intextedit == 0 && (PlayKey(0, 1) || PlayKey(0, 2))) {
        title.KeyLatch = 1;
        GameMode = GameMode <= 0 ? 2 : GameMode - 1;
        PlaySFX(SfxClick, 0.95f, 1, 0);
    }
    if (title.KeyLatch == 0 && intextedit == 0 && (PlayKey(8, 1) || PlayKey(8, 2))) {
        title.KeyLatch = 1;
        GameMode = GameMode >= 2 ? 0 : GameMode + 1;
        PlaySFX(SfxClick, 1.05f, 1, 0);
    }
}

// The click latch lets go once the button and all six tab keys are up.
void ReleaseClickLatch(TitleState& title) {
    if (MouseDown(1)) return;
    for (const Tab& tab : Tabs)
        if (KeyDown(tab.key) || KeyDown(tab.fkey)) return;
    title.ClickLatch = 0;
}

// The game's logo, its lower edge on the middle line once at rest.
void DrawLogo(const TitleState& title) {
    if (gamelogo == 0) return;
    SetCol(255, 255, 255, 1);
    SetSize(1);
    Blend(1);
    DrawImage(gamelogo, float((VScrw - title.PanelW) / 2),
              float(VScrh / 2 - ImageHeight(gamelogo) / 2 + SlideOffset(title)), 0);
}

}  // namespace

// One title frame, from the backdrop to the frame routine.
bool TitleFrame(TitleState& title) {
    CLS3d(1);
    ResetDraw();
    AddGradient();
    SanitiseAccount(RegName);
    SanitiseAccount(RegPass);

    if (title.PanelSlide < SlideFrames) title.PanelSlide += 1;
    title.PanelW = MyScrw < 900 ? 415 : 335;
    title.PanelX = VScrw - (title.PanelW + 5) + SlideOffset(title);

    DrawPanel(title);
    ChooseTab(title);
    SetCol(255, 255, 255, 1);
    Graph(title.PanelX, title.PanelW, GameMode, GameLevel, GameFlags, title.TitleTab == 0 ? 1 : 0);

    SetCol(255, 255, 255, 1);
    UseFont(1, 7);
    if (title.TitleTab == 0) {
        AimGradR = 0, AimGradG = 0.2f, AimGradB = 1;
        DrawTabHeader(title, "Hiscores");
    }
    OnlineSection(title.PanelX, title.PanelW, title.TitleTab);
    SetCol(255, 255, 255, 1);
    UseFont(1, 7);
    if (title.TitleTab == 2) DrawAbout(title);

    DrawHints();
    if (MouseInput == 0)
        StartByKeys(title);
    else
        StartByMouse(title);
    ModeSelector(title);
    ModeKeys(title);
    ReleaseClickLatch(title);
    DrawLogo(title);
    fps(UseFPS, 1, 1);

    if (!KeyDown(KEY_ESCAPE)) title.EscLatch = 0;
    return title.EscLatch == 0 && KeyDown(KEY_ESCAPE);
}

// The program's home: title frames until Esc, then the way out.
void TitleLoop() {
    TitleState title;
    while (!TitleFrame(title)) {
    }
    Finish();
}
