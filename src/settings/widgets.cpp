// widgets.cpp - the three kinds of control the settings panel is built from:
// icon buttons that cycle a settings slot, volume sliders and binding
// buttons. Each draws itself and handles the mouse in the same call.
#include "settings/settings.h"

#include <algorithm>
#include <cstdint>

#include "shell/shell.h"

namespace {

constexpr int MaxLabels = 6;
constexpr int MaxListedDrivers = 6;     // the driver button has room for six states
constexpr int IconFrameKey = 3;
constexpr int IconFrameHat = 8;
constexpr int IconFrameAxis = 9;
constexpr int IconFrameButton = 10;
constexpr int IconFrameTrackLeft = 21;
constexpr int IconFrameTrackRight = 22;
constexpr int IconFrameKnob = 23;
constexpr int BindingSize = 48;

// a mod n kept in 0..n-1, so a stray negative slot value still lands on a state.
int Wrap(int a, int n) { return ((a % n) + n) % n; }

// Where a slider's knob sits. A volume from the settings file may be any
// int, so the sum is taken in 64 bits and a knob far off the track stays
// far off it rather than wrapping round onto the screen.
int KnobX(int x, int value) {
    int64_t at = int64_t(x) + value - 9;
    return int(std::clamp<int64_t>(at, INT32_MIN, INT32_MAX));
}

// What a binding button shows for a binding: icon frame and where its caption sits.
struct BindingLook {
    bool drawn = false;
    int frame = 0;
    bool captionAtCorner = false;       // axis and hat captions sit on the corner
};

// Keys, axes, hat directions and pad buttons each have their own icon.
BindingLook LookOf(int code) {
    if (code == 0 || (code >= 9 && code <= 254)) return {true, IconFrameKey, false};
    if (code < 300) return {};
    int part = code % 50;
    if (part <= 11) return {true, IconFrameAxis, true};
    if (part >= 20 && part <= 29) return {true, IconFrameHat, true};
    if (part >= 30) return {true, IconFrameButton, false};
    return {};
}

}  // namespace

// Cycles Options[slot] on a click of button 1 (the click stays for others).
int OptionButton(int slot, int x, int y, int iconBase, std::string label1, std::string label2,
                 std::string label3, std::string label4, std::string label5, std::string label6) {
    std::string labels[MaxLabels] = {label1, label2, label3, label4, label5, label6};
    if (labels[0] == "AUDIO")
        for (int i = 0; i < MaxListedDrivers && i < AuxDriverCount; i++)
            labels[i] = "Audio Driver|" + AuxDrivers[i];
    int states = 1;
    for (int i = 1; i < MaxLabels; i++)
        if (!labels[i].empty()) states = i + 1;
    int value = Options[slot];
    const std::string& label = value >= 0 && value < MaxLabels && !labels[value].empty() ? labels[value] : labels[0];

    const int top = y + int(optin);
    SetSize(1);
    SetFont(Font[2]);
    std::string firstLine = label;
    size_t bar = label.find('|');
    if (bar != std::string::npos) {
        firstLine = label.substr(0, bar);
        Text(x + 38, top + 8, firstLine, 0, 1);
        Text(x + 38, top + 24, label.substr(bar + 1), 0, 1);
    } else {
        Text(x + 38, top + 16, label, 0, 1);
    }

    SetSize(2);
    int hovered = Mousein(x, top, 38 + TextWidth(firstLine), 32);
    if (!hovered) {
        drawimg(CommonIcons, x, top, iconBase + value, 1);
    } else {
        GlowImage(CommonIcons, x, top, iconBase + value, CommonIconsF, 1.1f, 0.8f);
        if (mh1 != 0) Options[slot] = Wrap(value + 1, states);
    }
    SetSize(1);                         // every text of the panel is drawn at scale 1
    return hovered;
}

// Draws the track, knob and caption; while button 1 holds it the knob follows the mouse.
int OptionSlider(int value, int x, int y, const std::string& label) {
    SetCol(80, 255, 80);
    SetSize(3.1f, 1.5f);
    drawimg(CommonIcons, x - 2, y, IconFrameTrackLeft, 1);
    drawimg(CommonIcons, x + 48, y, IconFrameTrackRight, 1);
    SetCol(255, 80, 80);
    SetSize(1, 1.5f);
    drawimg(CommonIcons, KnobX(x, value), y, IconFrameKnob, 1);
    SetCol(80, 180, 255);
    if (Mousein(x - 2, y - 4, 100, 24) && MouseDown(1)) value = mx - (x - 2);
    SetSize(1);
    Text(x, y + 20, label + " : " + std::to_string(value));
    return value;
}

// Binds whatever input is held while the button is hovered on an open panel
// (Backspace unbinds) and lights while the bound input is in use.
int ControlButton(int entry, int x, int y) {
    const int old = KeyV[entry];
    float lit = 0;
    if (Mousein(x, y, BindingSize, BindingSize) && optin >= 0) {
        lit = 1;
        int c = GetKey();
        if (c > KEY_BACKSPACE) KeyV[entry] = c;
        else if (c == KEY_BACKSPACE) KeyV[entry] = 0;
    }
    if (key(KeyV[entry])) lit = 1;

    BindingLook look = LookOf(old);
    if (!look.drawn) return 0;
    SetSize(3);
    GlowImg(CommonIcons, x, y, look.frame, CommonIconsF, 1.1f, lit);
    SetSize(1);
    std::string caption = old == 0 ? "?!" : KeyName(old);
    int cx = look.captionAtCorner ? x : x + BindingSize / 2;
    int cy = look.captionAtCorner ? y : y + BindingSize / 2;
    // The key caps are tinted in the caption's own colour; a dark shadow
    // keeps the caption readable on them.
    int r, g, b;
    GetColor(r, g, b);
    SetColor(16, 16, 24);
    Text(cx + 1, cy + 1, caption, 1, 1);
    SetColor(r, g, b);
    Text(cx, cy, caption, 1, 1);
    return 0;
}
