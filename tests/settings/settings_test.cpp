// The settings overlay: the slide, the graphics column with its resolution
// stepping and "Apply", the binding buttons, the volume sliders, the audio
// driver button and the controller list, run through the frame routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>

#include "settings/settings.h"
#include "support/param_name.h"
#include "support/shell_fixture.h"

namespace {

using headless::DrawCall;

// Test fixture for the settings overlay: blank icon images, the built-in font in slots 1 to 3,
// debug mode and mouse input off, and four players available, so each test starts with the panel
// closed and holds only the state it sets.
class Settings : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        CommonIcons = CreateImage(16, 16, 64, 0);
        CommonIconsF = CreateImage(16, 16, 64, 0);
        Font[1] = Font[2] = Font[3] = 0;    // the built-in font: 4 px a byte, 8 high
        DebugMode = 0;
        MouseInput = 0;
        // A count of 0 makes "Apply" wait, as the start-up test below shows, so 4 lets the Apply
        // tests act at once.
        AvailablePlayers = 4;
    }
    // Opens the panel to its resting place.
    void OpenPanel() {
        // Ten frames from the closed place: optin steps by 32 from -300, so -300 + 32 * 10 = 20,
        // the resting place the assert checks.
        OptionScreen = 1;
        RunFrames(10);
        ASSERT_EQ(optin, 20);
    }
    // Moves the mouse; the frame routine's snapshot takes it two frames
    // on, so the next frame's hover tests see it.
    void MoveTo(int x, int y) {
        headless::SetMouse(float(x), float(y));
        RunFrames(2);
    }
    // Whether the kept drawing has text at x, y.
    bool TextAt(const std::string& text, int x, int y) const {
        for (const DrawCall& c : headless::DrawCalls())
            if (c.op == headless::OP_TEXT && c.text == text && c.x == x && c.y == y) return true;
        return false;
    }
    // A click of a mouse button, acted on in the second of the two frames,
    // which is also the frame whose drawing is kept.
    void Click(int button) {
        headless::ClickMouse(button);
        RunFrames(1);
        headless::ClearDrawCalls();
        RunFrames(1);
    }
    // One frame with only its own drawing kept.
    void Frame() {
        headless::ClearDrawCalls();
        RunFrames(1);
    }
    // The first text of the kept drawing equal to text, or null.
    const DrawCall* FindText(const std::string& text) const {
        for (const DrawCall& c : headless::DrawCalls())
            if (c.op == headless::OP_TEXT && c.text == text) return &c;
        return nullptr;
    }
    // Lists four display modes.
    void ListModes() {
        // Index 0 is left unused. With MostResses = 4, slots 1 to 4 are filled, so index 1 is 800
        // x 600 and index 4 is 1920 x 1080.
        const int w[] = {0, 800, 1024, 1440, 1920}, h[] = {0, 600, 768, 900, 1080};
        MostResses = 4;
        for (int k = 1; k <= 4; k++) ResolutionW[k] = w[k], ResolutionH[k] = h[k];
    }
};

TEST_F(Settings, TabSlidesThePanelDownInTenFramesAndBackUp) {
    // The script hits Tab at the end of frames 1 and 21, so the panel opens in frames 2 to 11 and
    // closes from frame 22, which the Frame call below runs.
    Script([](int f) {
        if (f == 1 || f == 21) headless::Hit(KEY_TAB);
    });
    // Frame 1 itself still sees the panel closed.
    RunFrames(1);
    EXPECT_EQ(OptionScreen, 0);
    std::vector<float> seen;
    for (int i = 0; i < 10; i++) {
        RunFrames(1);
        seen.push_back(optin);
    }
    std::vector<float> opening;
    // The opening steps are -268, -236 and so on up to 20, one step of 32 per frame.
    for (int k = 1; k <= 10; k++) opening.push_back(-300 + 32.0f * k);
    EXPECT_EQ(seen, opening);
    EXPECT_EQ(OptionScreen, 1);
    RunFrames(10);
    EXPECT_EQ(optin, 20);
    Frame();    // Tab hit at the end of the last frame closes it now
    EXPECT_EQ(OptionScreen, 0);
    // Closing moves 32 from rest in its first frame, 20 - 32 = -12, and nine more frames give -12
    // - 9 * 32 = -300.
    EXPECT_EQ(optin, -12);
    RunFrames(9);
    EXPECT_EQ(optin, -300);
    Frame();
    EXPECT_EQ(FindText("Graphics"), nullptr);
    // Closing writes the settings file with its Graphics section.
    EXPECT_NE(FilesFile("Setup.ini").find("[Graphics]"), std::string::npos);
}

TEST_F(Settings, BackgroundAndColumnsFollowThePanel) {
    // Three frames give -300 + 3 * 32 = -204, and the Frame call one more step to -172, so
    // positions are checked with the panel part-way down.
    OptionScreen = 1;
    RunFrames(3);   // -204
    Frame();
    ASSERT_EQ(optin, -172);
    std::vector<DrawCall> rects;
    for (const DrawCall& c : headless::DrawCalls())
        if (c.op == headless::OP_RECT) rects.push_back(c);
    ASSERT_GE(rects.size(), 3u);
    // The first three rectangles are a shaded band 1280 wide and 128 high, an alpha-blended band
    // 126 high, and a strip 2 high at y 126.
    EXPECT_EQ(rects[0].blend, BLEND_SHADE);
    EXPECT_EQ(rects[0].h, 128);
    EXPECT_EQ(rects[0].w, 1280);
    EXPECT_EQ(rects[1].blend, BLEND_ALPHA);
    EXPECT_EQ(rects[1].h, 126);
    EXPECT_EQ(rects[2].y, 126);
    EXPECT_EQ(rects[2].h, 2);
    const DrawCall* title = FindText("Graphics");
    ASSERT_NE(title, nullptr);
    // Texts follow the panel: the title sits at optin + 4 = -168, and the audio note at x 1000, y
    // optin + 50 = -122.
    EXPECT_EQ(title->y, -168);
    EXPECT_EQ(title->g, 255);
    const DrawCall* audio = FindText("Changes require a Restart");
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->x, 1000);
    EXPECT_EQ(audio->y, -122);
    // Every text of the panel is drawn unscaled.
    for (const DrawCall& c : headless::DrawCalls())
        if (c.op == headless::OP_TEXT) {
            EXPECT_EQ(c.sx, 1) << c.text;
            EXPECT_EQ(c.sy, 1) << c.text;
        }
}

TEST_F(Settings, IconsAreDrawnEvenWhenTheScreenSpentItsBudget) {
    OptionScreen = 1;
    RunFrames(10);
    headless::ClearDrawCalls();
    // The hook sets both screens' draw counts to their maximum before the frame runs, and all the
    // icons still appear.
    RunFrames(1, [](int) { DrawCount[1] = DrawMax[1]; DrawCount[2] = DrawMax[2]; });
    int icons = 0;
    for (const DrawCall& c : headless::DrawCalls())
        if (c.op == headless::OP_IMAGE && c.image == CommonIcons) icons++;
    // window mode, resolution, frameskip, audio driver, three sliders of three
    // icons, 32 binding buttons
    EXPECT_EQ(icons, 4 + 9 + 32);
}

TEST_F(Settings, TabOverABindingButtonClosesWithoutBinding) {
    OpenPanel();
    // The point lies inside player 1's up button, 20 px right of and below its corner.
    MoveTo(320, 50);    // player 1's up button at (300, 30)
    Script([](int f) {
        if (f == 1) headless::Hold(KEY_TAB);
    });
    // Tab is held from frame 1 on. Within four frames the panel has closed, and slot 0 still holds
    // 38.
    RunFrames(4);
    EXPECT_EQ(OptionScreen, 0);
    EXPECT_EQ(KeyV[0], 38);
}

TEST_F(Settings, HoldingAKeyBindsBackspaceUnbindsAClickBindsNothing) {
    OpenPanel();
    // Player 2's slot 10 is KeyV[20 + 10], the index read below.
    MoveTo(460, 260);   // player 2's slot 10 at (440, 240)
    headless::Hold('Z');
    // Two frames of a held Z store its code, 90.
    RunFrames(2);
    EXPECT_EQ(KeyV[30], 90);
    headless::Hold('Z', false);
    headless::Hold(KEY_BACKSPACE);
    RunFrames(2);
    headless::Hold(KEY_BACKSPACE, false);
    EXPECT_EQ(KeyV[30], 0);
    Frame();
    // Backspace leaves the slot at 0, which shows as "?!". That is two characters of 4 px, 8 wide,
    // so the caption starts 4 left of and 4 above the button centre at (464, 264).
    EXPECT_TRUE(TextAt("?!", 440 + 24 - 4, 240 + 24 - 4));    // 8 x 8, centred on the button
    headless::HoldMouse(1);
    // Holding mouse button 1 for three frames stores nothing in the slot.
    RunFrames(3);
    headless::HoldMouse(1, false);
    EXPECT_EQ(KeyV[30], 0);
}

TEST_F(Settings, BindingWaitsForThePanelToComeToRest) {
    OptionScreen = 1;
    // With y = 50 - 20 - 32, the mouse is over the button as placed when optin is -12, one step
    // short of 20.
    headless::SetMouse(320, 50 - 20 - 32);  // where player 1's up button is one frame before rest
    headless::Hold('Q');
    // After nine frames optin is -300 + 9 * 32 = -12, still below zero, so the held Q has not been
    // stored.
    RunFrames(9);
    EXPECT_LT(optin, 0);
    EXPECT_EQ(KeyV[0], 38);
}

// One look of a binding button: the code in the slot, the icon frame drawn, the caption, and
// whether the caption is centred on the button rather than placed at its corner.
struct BindingCase {
    const char* name;
    int code;
    int frame;                  // -1: nothing drawn
    std::string caption;
    bool centred;
};
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

class BindingLooks : public Settings, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(BindingLooks, IconAndCaptionByKindOfBinding) {
    const BindingCase& c = GetParam();
    // The button is drawn directly at rest, outside the frame routine, with slot 45 holding the
    // case's code.
    optin = 20;
    KeyV[45] = c.code;
    headless::ClearDrawCalls();
    SetCol(80, 255, 80);
    ControlButton(45, 500, 300);
    const std::vector<DrawCall>& calls = headless::DrawCalls();
    if (c.frame < 0) {
        EXPECT_TRUE(calls.empty());
        return;
    }
    // A drawn binding gives four calls in this order: icon, glow, caption shadow, caption.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, headless::OP_IMAGE);
    EXPECT_EQ(calls[0].frame, c.frame);
    EXPECT_EQ(calls[0].sx, 3);
    EXPECT_EQ(calls[0].x, 524);     // 16 x 3 wide, top-left on the button
    EXPECT_EQ(calls[1].alpha, 0);   // not lit: the glow is invisible
    const DrawCall& shadow = calls[2];
    EXPECT_EQ(shadow.text, c.caption);
    EXPECT_EQ(shadow.g, 16);
    const DrawCall& text = calls[3];
    EXPECT_EQ(text.text, c.caption);
    EXPECT_EQ(text.g, 255);
    // Captions take 4 px per character. For "Tab", half is 3 * 4 / 2 = 6, so text.x is 524 - 6 =
    // 518 and y is 324 - 4 = 320; for "Y+", x is 500 - 4 = 496 and y is 296.
    int half = int(c.caption.size()) * 4 / 2;
    EXPECT_EQ(text.x, (c.centred ? 524 : 500) - half);
    EXPECT_EQ(text.y, (c.centred ? 324 : 300) - 4);
}

// Codes 5, 270 and 312 draw nothing. Axis and hat captions sit at the button's corner, and key and
// pad-button captions at its centre.
INSTANTIATE_TEST_SUITE_P(Kinds, BindingLooks,
                         ::testing::Values(BindingCase{"Unbound", 0, 3, "?!", true},
                                           BindingCase{"KeyboardZ", 90, 3, "Z", true},
                                           BindingCase{"KeyboardTab", 9, 3, "Tab", true},
                                           BindingCase{"AxisYPlus", 301, 9, "Y+", false},
                                           BindingCase{"HatUp", 320, 8, "Up", false},
                                           BindingCase{"Button0", 330, 10, "0", true},
                                           BindingCase{"Button19", 449, 10, "19", true},
                                           BindingCase{"NotAKey5", 5, -1, "", true},
                                           BindingCase{"NotAKey270", 270, -1, "", true},
                                           BindingCase{"NotAPadInput312", 312, -1, "", true}),
                         PrintedName());

TEST_F(Settings, ABindingButtonLightsWhileItsInputIsUsed) {
    // Z is held for one frame, the input that slot 10 reads, as the play key test also relies on.
    optin = 20;
    headless::Hold('Z');
    RunFrames(1);
    headless::ClearDrawCalls();
    ControlButton(10, 500, 300);
    ASSERT_GE(headless::DrawCalls().size(), 2u);
    // The second call is the glow, fully opaque with the light blend while its input is held.
    EXPECT_EQ(headless::DrawCalls()[1].alpha, 1);
    EXPECT_EQ(headless::DrawCalls()[1].blend, BLEND_LIGHT);
}

TEST_F(Settings, ClicksOnTheSizeTextStepThroughTheModes) {
    ListModes();
    Options[4] = 4;
    OpenPanel();
    // The size text is hovered at y 20 + 112, the rest place of optin plus 112.
    MoveTo(40, 20 + 112);
    Click(1);   // past the last comes the first
    // Index 1 copies its size into slots 5 and 6: 800 and 600.
    EXPECT_EQ(Options[4], 1);
    EXPECT_EQ(Options[5], 800);
    EXPECT_EQ(Options[6], 600);
    EXPECT_NE(FindText("800x600"), nullptr);
    Click(2);   // and back again
    EXPECT_EQ(Options[4], 4);
    // Mouse button 2 steps back from 4 to 3, which stores 1440 x 900.
    Click(2);
    EXPECT_EQ(Options[4], 3);
    EXPECT_EQ(Options[5], 1440);
    EXPECT_EQ(Options[6], 900);
}

TEST_F(Settings, ArrowKeysStepOnceEachWhileHoveredAndWaitUntilThen) {
    ListModes();
    Options[4] = 2;
    OpenPanel();
    // The mouse is placed away from the size text first.
    MoveTo(600, 600);
    headless::Hit(KEY_RIGHT);
    headless::Hit(KEY_RIGHT);
    headless::Hit(KEY_UP);
    RunFrames(3);
    EXPECT_EQ(Options[4], 2);   // not hovered: the presses wait
    MoveTo(40, 20 + 112);
    RunFrames(1);               // the first hovered frame steps once
    // Three presses were queued, yet the index moves by one only, from 2 to 3.
    EXPECT_EQ(Options[4], 3);
    headless::Hit(KEY_DOWN);
    // Down then steps back from 3 to 2.
    RunFrames(2);
    EXPECT_EQ(Options[4], 2);
}

TEST_F(Settings, NoListedModesLeavesTheSizeAlone) {
    // With no listed modes, both clicks leave the stored width and height as they were.
    MostResses = 0;
    Options[5] = 800;
    Options[6] = 600;
    OpenPanel();
    MoveTo(40, 20 + 112);
    Click(1);
    Click(2);
    EXPECT_EQ(Options[5], 800);
    EXPECT_EQ(Options[6], 600);
}

// A stored height, the note the size text shows for it, and the note's colour.
struct NoteCase {
    int height;
    std::string note;
    int r, g, b;
};
void PrintTo(const NoteCase& c, std::ostream* os) { *os << "Height" << c.height; }

class SizeNotes : public Settings, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(SizeNotes, TheNoteFollowsTheSelectedHeight) {
    const NoteCase& c = GetParam();
    Options[6] = c.height;
    OpenPanel();
    Frame();
    const DrawCall* note = FindText(c.note);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->x, 80);
    EXPECT_EQ(note->y, 148);
    EXPECT_EQ(note->r, c.r);
    EXPECT_EQ(note->g, c.g);
    EXPECT_EQ(note->b, c.b);
}

// 900 and 960 are the edges of the native note: 899 gets the small note and 961 the bigger one.
INSTANTIATE_TEST_SUITE_P(Heights, SizeNotes,
                         ::testing::Values(NoteCase{899, "Small (Bit blurry)", 255, 180, 80},
                                           NoteCase{900, "Native (Crisp, Clear)", 255, 255, 80},
                                           NoteCase{960, "Native (Crisp, Clear)", 255, 255, 80},
                                           NoteCase{961, "Bigger! (High-Definition!)", 180, 255, 80}),
                         PrintedName());

// A button in the graphics column: the options slot it changes, the point clicked with the panel
// at rest, and the slot's value before and after one left click.
struct ButtonCase {
    const char* name;
    int slot;
    int x, y;           // where to point, panel at rest
    int before, after;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class OptionButtons : public Settings, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(OptionButtons, AClickCyclesTheSlot) {
    const ButtonCase& c = GetParam();
    Options[c.slot] = c.before;
    OpenPanel();
    MoveTo(c.x, c.y);
    Click(1);
    EXPECT_EQ(Options[c.slot], c.after);
}

// Slot 1 toggles at (30, 60), slot 2 goes from 1 to 0, and slot 7 toggles at (30, 180). A click at
// x 100, right of the window-mode label, changes nothing.
INSTANTIATE_TEST_SUITE_P(Slots, OptionButtons,
                         ::testing::Values(ButtonCase{"WindowedToFullscreen", 1, 30, 60, 0, 1},
                                           ButtonCase{"FullscreenToWindowed", 1, 30, 60, 1, 0},
                                           ButtonCase{"ResolutionHasOneState", 2, 30, 100, 1, 0},
                                           ButtonCase{"DrawAllToFrameskip", 7, 30, 180, 0, 1},
                                           ButtonCase{"FrameskipToDrawAll", 7, 30, 180, 1, 0},
                                           ButtonCase{"BeyondTheLabel", 1, 100, 60, 0, 0}),
                         PrintedName());

TEST_F(Settings, SevenDriversOnlySixInTheCycle) {
    // Seven driver names are listed, with slot 14 starting at 6.
    AuxDriverCount = 7;
    for (int i = 0; i < 7; i++) AuxDrivers[i] = "Drv" + std::to_string(i);
    Options[14] = 6;
    OpenPanel();
    Frame();
    // With slot 14 at 6, the button names the first driver, at x 1000 + 38 and y 20 + 20 + 24 - 4
    // = 60.
    const DrawCall* name = FindText("Drv0");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 1000 + 38);
    EXPECT_EQ(name->y, 20 + 20 + 24 - 4);
    MoveTo(1010, 50);
    Click(1);
    // One click on the driver button moves slot 14 from 6 to 1, and the name shown becomes the
    // second driver.
    EXPECT_EQ(Options[14], 1);
    Frame();
    EXPECT_NE(FindText("Drv1"), nullptr);
}

TEST_F(Settings, DraggingToTheLeftEndStoresSilence) {
    Options[11] = 50;
    OpenPanel();
    MoveTo(1001, 95);   // slider at (1000, 90); its area starts at x 998
    headless::HoldMouse(1);
    // The held frame sets the value from x - 998. The Frame after it shows 1001 - 998 = 3, while
    // slot 11 already holds 0, the snap below 6.
    RunFrames(1);
    Frame();
    EXPECT_EQ(Options[11], 0);
    EXPECT_NE(FindText("Master Volume : 3"), nullptr);
    headless::HoldMouse(1, false);
    RunFrames(1);
    Frame();
    // Once the button is released, the caption shows the stored 0.
    EXPECT_NE(FindText("Master Volume : 0"), nullptr);
}

TEST_F(Settings, SliderValuesSnapAtBothEnds) {
    const int at[] = {1003, 1004, 1092, 1093, 1050};     // x - 2 = 998
    // x - 998 gives 5, 6, 94, 95 and 52. 5 snaps to 0 and 95 to 100, and the others are stored as
    // they are.
    const int stored[] = {0, 6, 94, 100, 52};
    OpenPanel();
    for (int i = 0; i < 5; i++) {
        MoveTo(at[i], 145);    // the sounds slider at (1000, 140)
        headless::HoldMouse(1);
        // Each point gets two held frames and is released before the next point.
        RunFrames(2);
        headless::HoldMouse(1, false);
        EXPECT_EQ(Options[12], stored[i]) << at[i];
    }
}

// A master volume as the settings file gives it, and what the slider makes
// of it once the panel runs: the knob stands at the value, the caption
// shows it, and the snap stores above 94 as 100 and below 6 as 0.
struct SliderStart {
    const char* name;
    const char* line;
    // The value the file leaves in slot 11. A negative number is read as its magnitude: -7 gives
    // 7, and -2147483648 gives 2147483647.
    int read;
    int stored;
};

void PrintTo(const SliderStart& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class SlidersOnFileVolumes : public Settings, public ::testing::WithParamInterface<SliderStart> {};

TEST_P(SlidersOnFileVolumes, SnapOnlyOnceThePanelRuns) {
    const SliderStart& c = GetParam();
    ReadSetupText(std::string("Master = ") + c.line);
    // Three frames run with the panel hidden.
    RunFrames(3);
    EXPECT_EQ(Options[11], c.read) << "the hidden panel leaves it alone";

    OptionScreen = 1;
    // The first frame of the panel draws the value as read and stores the snapped value in that
    // same frame.
    Frame();
    EXPECT_NE(FindText("Master Volume : " + std::to_string(c.read)), nullptr);
    const DrawCall* knob = nullptr;
    for (const DrawCall& call : headless::DrawCalls())
        if (call.op == headless::OP_IMAGE && call.frame == 23 && !knob) knob = &call;
    ASSERT_NE(knob, nullptr);
    // Frame 23 at (1000 + value - 9, y), 16 wide: the call names its centre.
    // A knob beyond the range of an int stays at its far end.
    int64_t left = std::min<int64_t>(1000 + int64_t(c.read) - 9, INT32_MAX);
    // For 50, the knob's left is 1000 + 50 - 9 = 1041 and its centre is 1049. For 2147483647, the
    // left is held at INT32_MAX.
    EXPECT_FLOAT_EQ(knob->x, float(left) + 8);
    EXPECT_EQ(Options[11], c.stored);

    // Nine more frames bring optin to rest at 20, where the stored value is shown.
    RunFrames(9);
    ASSERT_EQ(optin, 20);
    Frame();
    EXPECT_EQ(Options[11], c.stored);
    EXPECT_NE(FindText("Master Volume : " + std::to_string(c.stored)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Values, SlidersOnFileVolumes,
                         ::testing::Values(SliderStart{"Above100", "150", 150, 100},
                                           SliderStart{"IntMax", "2147483647", 2147483647, 100},
                                           SliderStart{"IntMin", "-2147483648", 2147483647, 100},
                                           SliderStart{"NinetyFive", "95", 95, 100},
                                           SliderStart{"Middle", "50", 50, 50}, SliderStart{"Seven", "-7", 7, 7},
                                           SliderStart{"Five", "5", 5, 0}),
                         [](const ::testing::TestParamInfo<SliderStart>& info) { return std::string(info.param.name); });

TEST_F(Settings, AClickOnAControllerSwitchesItOffAndOnAgain) {
    // One pad is installed with its rest recorded, and slot 0 is bound to its button 0, which is
    // held down.
    headless::SetJoysticks({headless::Joy{}});
    PollEvents();
    ScanControllers();
    KeyV[0] = 330;      // pad 1, button 0
    headless::Joystick(0).button[0] = true;
    OpenPanel();
    EXPECT_EQ(key(330), 1);
    Frame();
    const DrawCall* lit = FindText("Test Pad");
    ASSERT_NE(lit, nullptr);
    // The pad's name sits at y 250 and is drawn in 255, 255, 80 while its bound button is held.
    EXPECT_EQ(lit->y, 250);
    EXPECT_EQ(lit->b, 80);
    EXPECT_EQ(lit->g, 255);
    EXPECT_EQ(lit->r, 255);
    MoveTo(1005, 255);
    // The click at (1005, 255) switches pad 1 off: its button no longer reads, and its name fades
    // to alpha 0.2.
    Click(1);
    EXPECT_EQ(StickOn[1], 0);
    EXPECT_EQ(key(330), 0);
    Frame();
    const DrawCall* dim = FindText("Test Pad");
    ASSERT_NE(dim, nullptr);
    EXPECT_FLOAT_EQ(dim->alpha, 0.2f);
    // A second click switches it on again, and the held button reads once more.
    Click(1);
    EXPECT_EQ(StickOn[1], 1);
    EXPECT_EQ(key(330), 1);
}

// The Apply tests run with CopyAssets overridden to return true.
class SettingsApply : public Settings {
protected:
    bool CopyAssets() override { return true; }
};

TEST_F(SettingsApply, ApplySavesClosesAndReopensTheDisplayAfterTheFrame) {
    ListModes();
    Options[4] = 1;
    OpenPanel();
    MoveTo(40, 132);
    // A click on the size text steps from index 1 to index 2, 1024 x 768.
    Click(1);
    ASSERT_EQ(Options[5], 1024);
    MoveTo(22, 282);    // "Apply" at (20, 280)
    // The click on "Apply" is taken in the first frame. The clock step of 20 lets the engine test
    // of the display change inside the next frame settle.
    headless::ClickMouse(1);
    RunFrames(1);
    headless::SetClockStep(20);     // the engine test settles after a few steps
    RunFrames(1);
    EXPECT_EQ(OptionScreen, 0);
    EXPECT_NE(FilesFile("Setup.ini").find("Width=1024\r\n"), std::string::npos);
    // The settings file already holds the new width while the display is still 800 wide. It
    // becomes 1024 x 768 only after one more frame.
    EXPECT_EQ(DisplayWidth(), 800);     // not within the frame of the click
    RunFrames(1);
    headless::SetClockStep(0);
    EXPECT_EQ(DisplayWidth(), 1024);
    EXPECT_EQ(DisplayHeight(), 768);
    std::string log = LogText();
    EXPECT_NE(log.find("Applying Graphical Settings"), std::string::npos);
}

TEST_F(SettingsApply, ApplyDuringADisplayChangeWaitsForItToEnd) {
    OpenPanel();
    MoveTo(22, 282);
    headless::ClickMouse(1);
    // Two frames take the first click on "Apply".
    RunFrames(2);
    // Inside the engine test of that change, the panel is opened again and
    // "Apply" clicked once more.
    int boundaries = 0;
    // The script runs at each frame boundary, including those inside the display change's engine
    // test. The third boundary reopens the panel and the fifteenth clicks "Apply" again.
    Script([&boundaries](int) {
        boundaries++;
        if (boundaries == 3) OptionScreen = 1;
        if (boundaries == 15) headless::ClickMouse(1);
    });
    headless::SetClockStep(20);
    RunFrames(1);
    RunFrames(1);
    Script(nullptr);
    headless::SetClockStep(0);
    std::string log = LogText();
    // Each change runs to its end before the next begins.
    size_t pos = 0;
    int changes = 0;
    // For each "Applying" entry, its "Test Complete" must come before the next "Applying". The
    // search resumes one past each entry found.
    while ((pos = log.find("Applying Graphical Settings", pos)) != std::string::npos) {
        size_t done = log.find("Test Complete", pos);
        ASSERT_NE(done, std::string::npos);
        size_t next = log.find("Applying Graphical Settings", pos + 1);
        if (next != std::string::npos) {
            EXPECT_GT(next, done);
        }
        pos = pos + 1;
        changes++;
    }
    // Both the first click and the repeated click produce a change.
    EXPECT_EQ(changes, 2);
}

TEST_F(SettingsApply, ApplyWaitsUntilStartUpHasFinished) {
    AvailablePlayers = 0;   // start-up's own display change still running
    OpenPanel();
    MoveTo(22, 282);
    headless::ClickMouse(1);
    // Within four frames the click closes the panel, but no change is logged.
    RunFrames(4);
    EXPECT_EQ(OptionScreen, 0);
    EXPECT_EQ(LogText().find("Applying Graphical Settings"), std::string::npos);
    // Once players are available, the next frame runs the waiting change.
    AvailablePlayers = 4;
    headless::SetClockStep(20);
    RunFrames(1);
    headless::SetClockStep(0);
    EXPECT_NE(LogText().find("Applying Graphical Settings"), std::string::npos);
}

TEST_F(Settings, ClosingWithTabKeepsTheNewSizeForTheNextStartOnly) {
    ListModes();
    Options[4] = 1;
    OpenPanel();
    MoveTo(40, 132);
    Click(1);
    // Tab closes the panel, and twelve frames take it from 20 down to -300.
    headless::Hit(KEY_TAB);
    RunFrames(12);
    EXPECT_EQ(optin, -300);
    // The new size is written to the settings file, but the display stays 800 wide and no change
    // is logged.
    EXPECT_NE(FilesFile("Setup.ini").find("Width=1024\r\nHeight=768\r\n"), std::string::npos);
    EXPECT_EQ(DisplayWidth(), 800);
    EXPECT_EQ(LogText().find("Applying Graphical Settings"), std::string::npos);
}

TEST_F(Settings, ClicksWhileHiddenAreTakenAndDoNotActLater) {
    // The click lands while the panel is hidden. After the panel opens and runs two more frames,
    // slot 1 stays 0.
    MoveTo(30, 60);     // where the window-mode button will be
    headless::ClickMouse(1);
    RunFrames(3);
    OpenPanel();
    RunFrames(2);
    EXPECT_EQ(Options[1], 0);
}

TEST_F(Settings, AHeldPadButtonBindsAndLightsItsButton) {
    headless::SetJoysticks({headless::Joy{}});
    PollEvents();
    ScanControllers();
    OpenPanel();
    // Player 3's slot 3 is KeyV[40 + 3], the index read below.
    MoveTo(680, 100);   // player 3's left button at (650, 80)
    headless::Joystick(0).button[2] = true;
    RunFrames(2);
    // Pad 1's button 2 is code 250 + 50 * 1 + 30 + 2 = 332.
    EXPECT_EQ(KeyV[43], 250 + 50 + 30 + 2);
    headless::Joystick(0).button[2] = false;
    // Away from the button, holding pad button 2 again only lights the button, as checked below.
    MoveTo(600, 600);
    headless::Joystick(0).button[2] = true;
    RunFrames(1);
    Frame();
    // The caption "2" is one character of 4 px, so it starts 2 left of the centre at (674, 104).
    EXPECT_TRUE(TextAt("2", 650 + 24 - 2, 80 + 24 - 4));
    bool glowed = false;   // lit while the pad button is held
    for (const DrawCall& c : headless::DrawCalls())
        glowed = glowed || (c.op == headless::OP_IMAGE && c.x == 650 + 24 && c.y == 80 + 24 &&
                            c.blend == BLEND_LIGHT && c.alpha == 1);
    EXPECT_TRUE(glowed);
}

}  // namespace
