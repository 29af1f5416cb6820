// Control codes: keys, controller axes against their rest values, the hat,
// buttons; capturing, naming, mouse rectangles and typing.
#include <gtest/gtest.h>

#include "support/shell_fixture.h"

namespace {

// Fixture for control codes with no display opened. Pads installs controllers and records their
// rest positions, and Apply turns the scripted input into the snapshot each check reads.
class Controls : public ShellFixture {
protected:
    bool OpenDisplay() override { return false; }

    // Installs pads and records their rest positions as start-up does.
    void Pads(const std::vector<headless::Joy>& pads) {
        headless::SetJoysticks(pads);
        PollEvents();
        ScanControllers();
    }
    // Makes the scripted input the current snapshot.
    void Apply() { PollEvents(); }
};

TEST_F(Controls, KeyboardCodes) {
    headless::Hold(KEY_TAB);
    headless::Hold(10);
    headless::HoldMouse(1);
    Apply();
    // Holding Tab and mouse button 1 leaves codes 0, 1, 9 and 255 at 0. Code 10 reads 1 only while
    // it is held.
    EXPECT_EQ(key(0), 0);
    EXPECT_EQ(key(1), 0);
    EXPECT_EQ(key(9), 0);
    EXPECT_EQ(key(255), 0);
    EXPECT_EQ(key(10), 1);
    headless::Hold(10, false);
    Apply();
    EXPECT_EQ(key(10), 0);
}

TEST_F(Controls, PlayKeyUsesPlayerBindings) {
    headless::Hold('Z');
    Apply();
    // PlayKey(slot, player) reads player 1's slot 10, which is bound to Z here. Player 2's slot 10
    // is KeyV[20 + 10] and reads Z only once bound.
    EXPECT_EQ(PlayKey(10, 1), 1);
    EXPECT_EQ(PlayKey(11, 1), 0);
    EXPECT_EQ(PlayKey(10, 2), 0);
    KeyV[20 + 10] = 'Z';
    EXPECT_EQ(PlayKey(10, 2), 1);
}

TEST_F(Controls, AxesAreMeasuredFromTheirRest) {
    headless::Joy pad;
    pad.axis[2] = -1;   // a throttle resting at -1 on Z
    Pads({pad});
    ASSERT_EQ(StickCount, 1);
    struct Case {
        int axis;
        float value;
        int code;
        int expected;
    };
    const float at = 0.0f + 0.3f, beyond = 0.0f + 0.31f;
    // An axis reads only when it moves more than 0.3 from its rest: 0.3 gives 0 and 0.31 gives 1.
    // Axis 1 drives 300 and 301, axis 0 drives 302 and 303, axis 2 drives 304 and 305, and axes 3
    // to 5 drive the following pairs. For the throttle, -0.69 and 0 both read as 305.
    const Case cases[] = {
        {1, at, 301, 0}, {1, beyond, 301, 1}, {1, -at, 300, 0}, {1, -beyond, 300, 1},
        {0, beyond, 303, 1}, {0, -beyond, 302, 1}, {0, beyond, 302, 0},
        {2, -1, 304, 0}, {2, -1, 305, 0}, {2, -1.0f + 0.3f, 305, 0}, {2, -1.0f + 0.31f, 305, 1},
        {2, 0, 305, 1}, {3, beyond, 307, 1}, {4, -beyond, 308, 1}, {5, beyond, 311, 1},
    };
    for (const Case& c : cases) {
        headless::Joy& j = headless::Joystick(0);
        // Each case starts with every axis at rest, axis 2 at -1, so only the case's axis moves.
        for (int a = 0; a < 6; a++) j.axis[a] = a == 2 ? -1 : 0;
        j.axis[c.axis] = c.value;
        Apply();
        EXPECT_EQ(key(c.code), c.expected) << "axis " << c.axis << " value " << c.value << " code " << c.code;
    }
}

TEST_F(Controls, MissingDisabledAndOutOfRangeSticksAreNeverActive) {
    headless::Joy pad;
    pad.button[0] = true;
    Pads({pad});
    // Codes for pad n start at 250 + 50 * n, so 330 is pad 1's button 0, 380 is pad 2's, and 530
    // is pad 5's.
    EXPECT_EQ(key(330), 1);
    EXPECT_EQ(key(380), 0);     // stick 2 was not found
    EXPECT_EQ(key(530), 0);     // no stick 5
    EXPECT_EQ(key(1000), 0);
    // Switching pad 1 off silences its held button for both key and GetKey.
    StickOn[1] = 0;
    EXPECT_EQ(key(330), 0);
    EXPECT_EQ(GetKey(), 0);
}

TEST_F(Controls, HatDirectionsCoverTheirDiagonals) {
    Pads({headless::Joy{}});
    // The hat was centred, at -1, during the scan, so pad 1's hat is used.
    ASSERT_EQ(StickHat[1], 1);
    struct Case {
        float hat;
        int up, right, down, left;
    };
    // Hat 0 is up, 0.25 right, 0.5 down and 0.75 left. The eighths between them light both
    // neighbours, so 0.125 gives up and right.
    const Case cases[] = {
        {-1, 0, 0, 0, 0},    {0, 1, 0, 0, 0},     {0.125f, 1, 1, 0, 0}, {0.25f, 0, 1, 0, 0},
        {0.375f, 0, 1, 1, 0}, {0.5f, 0, 0, 1, 0}, {0.625f, 0, 0, 1, 1}, {0.75f, 0, 0, 0, 1},
        {0.875f, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        headless::Joystick(0).hat = c.hat;
        Apply();
        EXPECT_EQ(key(320), c.up) << c.hat;
        EXPECT_EQ(key(325), c.right) << c.hat;
        EXPECT_EQ(key(328), c.down) << c.hat;
        EXPECT_EQ(key(323), c.left) << c.hat;
    }
}

TEST_F(Controls, HatIgnoredWhenItWasNotCentredAtStart) {
    headless::Joy pad;
    pad.hat = 0;
    Pads({pad});
    // A hat at 0 during the scan is marked unused, and nothing reads from it.
    EXPECT_EQ(StickHat[1], 0);
    EXPECT_EQ(key(320), 0);
    EXPECT_EQ(GetKey(), 0);
}

TEST_F(Controls, GetKeyPriorities) {
    headless::Joy pad;
    pad.button[3] = true;
    Pads({pad});
    // Pad 1's button 3 is 250 + 50 + 30 + 3 = 333.
    EXPECT_EQ(GetKey(), 250 + 50 + 30 + 3);
    headless::Hold(KEY_F11);
    Apply();
    // With F11 held, GetKey gives 0 even though the pad button is still down.
    EXPECT_EQ(GetKey(), 0);
    headless::Hold(KEY_F11, false);
    headless::Hold('Z');
    headless::Hold('A');
    Apply();
    // With Z and A both held, A is returned.
    EXPECT_EQ(GetKey(), 'A');
    headless::ReleaseAll();
    headless::Hold(KEY_BACKSPACE);
    Apply();
    EXPECT_EQ(GetKey(), 8);
    headless::ReleaseAll();
    headless::Hold(255);
    Apply();
    EXPECT_EQ(GetKey(), 255);
}

TEST_F(Controls, GetKeyOnSticks) {
    Pads({headless::Joy{}, headless::Joy{}});
    headless::Joy& second = headless::Joystick(1);
    second.hat = 0.125f;     // a diagonal is not captured
    second.button[19] = true; // nor is button 19
    Apply();
    EXPECT_EQ(GetKey(), 0);
    // Button 19 of pad 2 is 350 + 49. It reads through key, although GetKey skips it.
    EXPECT_EQ(key(350 + 49), 1);
    second.button[18] = true;
    Apply();
    EXPECT_EQ(GetKey(), 350 + 48);
    second.hat = 0.75f;
    Apply();
    // Hat left on pad 2 is 350 + 23.
    EXPECT_EQ(GetKey(), 350 + 23);
    second.axis[0] = 0.5f;    // X+ comes before the hat
    Apply();
    EXPECT_EQ(GetKey(), 350 + 3);
    second.axis[1] = -0.5f;   // Y- before X+
    Apply();
    EXPECT_EQ(GetKey(), 350 + 0);
    headless::Joystick(0).button[0] = true;   // the lower stick first
    Apply();
    // Pad 1's button comes before every input of pad 2.
    EXPECT_EQ(GetKey(), 300 + 30);
}

TEST_F(Controls, KeyNames) {
    struct Case {
        int code;
        const char* name;
    };
    // Codes 0 and 10 share names with pad inputs, 315 names as -15, and 220 and 226 both name as a
    // backslash.
    const Case cases[] = {
        {13, "Return"}, {97, "1"}, {48, "0"}, {90, "Z"}, {123, "F12"}, {112, "F1"},
        {300, "Y-"}, {311, "R+"}, {320, "Up"}, {325, "Right"}, {328, "Down"}, {323, "Left"},
        {330, "0"}, {349, "19"}, {315, "-15"}, {10, "R-"}, {0, "Y-"}, {1, "Left Mousebutton"},
        {220, "\\"}, {226, "\\"}, {223, "`"}, {222, "#"}, {192, "'"}, {165, "RAlt"},
        {174, "Volume Down"}, {38, "Up"}, {44, "Screen"}, {91, "Sys Left"}, {92, "Sys Right"},
        {173, "Mute"}, {175, "Volume Up"},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyName(c.code), c.name) << c.code;
}

TEST_F(Controls, MouseRectanglesUseTheSnapshot) {
    struct Case {
        int x, y, inside;
    };
    // Mousein(100, 100, 48, 48) excludes both edges: x 100 and 148 are out, and 101 and 147 are
    // in. MouseWasin reads wx and wy the same way, with mx and my zeroed.
    const Case cases[] = {{100, 120, 0}, {101, 120, 1}, {147, 120, 1}, {148, 120, 0}, {120, 100, 0}, {120, 147, 1}};
    for (const Case& c : cases) {
        mx = c.x;
        my = c.y;
        EXPECT_EQ(Mousein(100, 100, 48, 48), c.inside) << c.x << "," << c.y;
        wx = c.x;
        wy = c.y;
        mx = my = 0;
        EXPECT_EQ(MouseWasin(100, 100, 48, 48), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(Controls, InputterTakesOneCharacterAndOneBackspacePerStep) {
    headless::Type("cd");
    Apply();
    // Two typed characters give one per call: "ab" becomes "abc", then "abcd", then stays.
    std::string text = Inputter("ab");
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(Inputter(text), "abcd");
    EXPECT_EQ(Inputter("abcd"), "abcd");

    headless::Hit(KEY_BACKSPACE);
    Apply();
    // One backspace removes the last character.
    EXPECT_EQ(Inputter("a"), "");
    headless::Hit(KEY_BACKSPACE);
    headless::Hit(KEY_BACKSPACE);
    Apply();
    // After two backspaces, both calls return their text unchanged.
    EXPECT_EQ(Inputter(""), "");
    EXPECT_EQ(Inputter("xy"), "xy");

    headless::Type("c");
    headless::Hit(KEY_BACKSPACE);
    headless::Hit(KEY_BACKSPACE);
    Apply();
    // A character typed together with two backspaces in the same step leaves "ab" as it is on both
    // calls.
    EXPECT_EQ(Inputter("ab"), "ab");
    EXPECT_EQ(Inputter("ab"), "ab");

    headless::Type("\xE9");
    Apply();
    // The single byte 0xE9 is taken as one character.
    EXPECT_EQ(Inputter(""), "\xE9");
}

// Only printable codes are typed: 32..126 and 160..255.
TEST_F(Controls, InputterTakesPrintableCharactersOnly) {
    const std::pair<int, bool> cases[] = {{31, false}, {32, true},   {126, true}, {127, false},
                                          {128, false}, {159, false}, {160, true}, {255, true}};
    for (const auto& [code, taken] : cases) {
        // Each code is typed alone and checked against a fresh "a".
        headless::Type(std::string(1, char(code)));
        Apply();
        EXPECT_EQ(Inputter("a"), taken ? "a" + std::string(1, char(code)) : "a") << code;
    }
}

}  // namespace
