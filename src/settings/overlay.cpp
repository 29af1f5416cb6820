// overlay.cpp - Option, the settings panel that slides down from the top.
//
// The frame routine flips OptionScreen on Tab; this slides the panel towards
// it, draws the three columns over the screen below and handles their
// clicks. "Apply" reopens the display, but only once the frame it was
// clicked in has ended, and never while a display change is under way (the
// engine test inside a display change runs frames of its own).
#include "settings/settings.h"

#include "shell/shell.h"

namespace {

constexpr float HiddenAt = -300;
constexpr float SlideStep = 32;
constexpr int AudioColumnFromRight = 280;
constexpr int ControllerLineHeight = 15;

bool ApplyRequested = false;
bool DisplayChanging = false;

// Green, the panel's text colour.
void Green(float alpha = OmittedAlpha) { SetCol(80, 255, 80, alpha); }

// Runs a requested display change unless one is already running or the
// program is still starting (AvailablePlayers is set once start-up's own
// display change is done).
void ServeApply() {
    if (!ApplyRequested || DisplayChanging || AvailablePlayers == 0) return;
    ApplyRequested = false;
    DisplayChanging = true;
    struct Done {
        ~Done() { DisplayChanging = false; }
    } done;                             // Finish may unwind out of the engine test
    ChangeRes();
}

// Moves the panel one step towards where OptionScreen wants it.
void Slide() {
    if (OptionScreen == 1 && optin < 0) optin += SlideStep;
    if (OptionScreen == 0 && optin > HiddenAt) optin -= SlideStep;
}

// Darkens what lies below, lightens it a little, and draws the lower edge.
void DrawBackground() {
    Blend(2);
    SetCol(40, 40, 40, 0.8f);
    DrawRect(0, 0, float(VScrw), optin + 300);
    Blend(1);
    SetCol(80, 80, 80, 0.4f);
    DrawRect(0, 0, float(VScrw), optin + 298);
    SetCol(180, 255, 180, 1);
    DrawRect(0, optin + 298, float(VScrw), 2);
}

// Steps the selected mode through the list, wrapping at both ends.
void StepResolution(int by) {
    if (MostResses < 1) return;         // nothing listed to step through
    int index = Options[4] + by;
    if (index > MostResses) index = 1;
    if (index < 1 || index > MostResses) index = MostResses;
    Options[4] = index;
    Options[5] = ResolutionW[index];
    Options[6] = ResolutionH[index];
}

// Left click or Right/Up steps forward, right click or Left/Down back.
void ResolutionStepping() {
    int forward = KeyHit(KEY_RIGHT) + KeyHit(KEY_UP);
    int back = KeyHit(KEY_LEFT) + KeyHit(KEY_DOWN);
    if (forward > 0 || mh1 != 0) StepResolution(+1);
    if (back > 0 || mh2 != 0) StepResolution(-1);
}

// A word on how sharp the selected height will look.
void DrawSizeNote(int top) {
    int h = Options[6];
    if (h < 900) {
        SetCol(255, 180, 80);
        Text(80, top + 128, "Small (Bit blurry)");
    } else if (h <= 960) {
        SetCol(255, 255, 80);
        Text(80, top + 128, "Native (Crisp, Clear)");
    } else {
        SetCol(180, 255, 80);
        Text(80, top + 128, "Bigger! (High-Definition!)");
    }
}

// "Apply" saves the settings, closes the panel and asks for the display change.
void ApplyButton(int top) {
    const std::string apply = "Apply";
    if (Mousein(18, top + 258, TextWidth(apply) + 4, TextHeight(apply) + 4)) {
        SetCol(0, 120, 0, 0.5f);
        DrawRect(18, float(top + 258), float(TextWidth(apply) + 4), float(TextHeight(apply) + 4));
        if (mh1 != 0) {
            mh1 = 0;
            OptionScreen = 0;
            SaveIni();
            ApplyRequested = true;
        }
    }
    Green(1);
    Text(20, top + 260, apply);
}

// Window mode, resolution with its note, frameskip and "Apply".
void GraphicsColumn(int top) {
    Green();
    Text(20, top + 4, "Graphics");
    OptionButton(1, 20, 30, 13, "Windowed", "Fullscreen", "", "", "", "");
    int overButton = OptionButton(2, 20, 70, 11, "Resolution", "", "", "", "", "");
    if (overButton || Mousein(20, top + 70, 200, 70)) ResolutionStepping();
    Text(20, top + 108, std::to_string(Options[5]) + "x" + std::to_string(Options[6]));
    DrawSizeNote(top);
    Green();
    OptionButton(7, 20, 146, 18, "Draw all Frames|Decent System", "Frameskip|Slow System", "", "", "", "");
    ApplyButton(top);
}

// One binding button per slot in use, directions as a cross and buttons as a diamond.
struct BindingPlace {
    int slot, dx, dy, r, g, b;
};
constexpr BindingPlace BindingPlaces[] = {
    {0, 50, 0, 80, 255, 80},   {3, 0, 50, 80, 255, 80},    {5, 100, 50, 80, 255, 80},
    {8, 50, 50, 80, 255, 80},  {13, 190, 0, 255, 255, 80}, {12, 155, 30, 80, 80, 255},
    {11, 225, 30, 255, 80, 80}, {10, 190, 60, 80, 255, 80},
};

// Every player's bindings: players 1 and 2 in one column, 3 and 4 in the next.
void ControlsColumns(int top) {
    int ox = 250, oy = top + 10;
    for (int p = 1; p <= AvailablePlayers; p++) {
        if (MouseInput == 0)
            for (const BindingPlace& place : BindingPlaces) {
                SetCol(place.r, place.g, place.b);
                ControlButton((p - 1) * 20 + place.slot, ox + place.dx, oy + place.dy);
            }
        oy += 150;
        if (p == 2) {
            oy = top + 10;
            ox += 400;
        }
    }
}

// A volume slider whose ends snap: below 6 is silence, above 94 is full.
int SnappedSlider(int value, int x, int y, const std::string& label) {
    value = OptionSlider(value, x, y, label);
    if (value < 6) value = 0;
    if (value > 94) value = 100;
    return value;
}

// The controllers by name; a click switches one off or on again.
void ControllerList(int x, int top) {
    int y = top + 230;
    for (int s = 1; s <= StickCount && s <= 4; s++, y += ControllerLineHeight) {
        if (JoyDown(s - 1, 0)) SetCol(255, 255, 80, 1);
        else Green(1);
        if (StickOn[s] == 0) SetAlpha(0.2f);
        Text(x, y, Stick[s]);
        if (Mousein(x, y, TextWidth(Stick[s]), 14) && mh1 != 0) {
            mh1 = 0;
            StickOn[s] = 1 - StickOn[s];
        }
    }
}

// Audio driver, the three volumes and the controllers.
void AudioColumn(int top) {
    const int x = VScrw - AudioColumnFromRight;
    OptionButton(14, x, 20, 24, "AUDIO", "", "", "", "", "");
    SetCol(255, 180, 180, 1);
    Text(x, top + 50, "Changes require a Restart");
    Options[11] = SnappedSlider(Options[11], x, top + 70, "Master Volume");
    Options[12] = SnappedSlider(Options[12], x, top + 120, "Sounds");
    Options[13] = SnappedSlider(Options[13], x, top + 170, "Music");
    ControllerList(x, top);
}

}  // namespace

// Slides, draws and handles the panel; while hidden it only takes the clicks.
int Option() {
    ServeApply();
    mh1 = MouseHit(1);
    mh2 = MouseHit(2);
    Slide();
    if (optin <= HiddenAt) return 0;
    SetFont(Font[2]);
    ResetDraw();
    DrawBackground();
    DrawCount[1] = 0;
    DrawCount[2] = 0;
    const int top = int(optin);
    GraphicsColumn(top);
    ControlsColumns(top);
    AudioColumn(top);
    return 0;
}
