// Opening the display: the mode list, the size actually opened, the virtual
// drawing space, full-screen depths, the font table and the first-run jingle.
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "scores/scores.h"
#include "support/full_disk.h"
#include "support/in_order.h"
#include "support/shell_fixture.h"

namespace {

class Display : public ShellFixture {
protected:
    bool OpenDisplay() override { return false; }

    // Opens the display as "Apply" or start-up does. The engine test inside
    // runs on a slow fake clock so it settles after its first steps.
    void Change() {
        headless::SetClockStep(20);
        ChangeRes();
        headless::SetClockStep(0);
    }
    std::vector<std::pair<int, int>> Listed() const {
        std::vector<std::pair<int, int>> out;
        for (int k = 1; k <= MostResses; k++) out.push_back({ResolutionW[k], ResolutionH[k]});
        return out;
    }
};

const std::vector<DisplayMode> kModes = {
    {1366, 768, 32, 60}, {1280, 1024, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60},
    {1024, 768, 16, 75}, {1440, 900, 32, 60},  {1280, 720, 24, 60}, {1280, 960, 32, 60},
    {1366, 768, 16, 60}, {640, 480, 32, 60},
};

TEST_F(Display, ModeListKeepsListedShapesOnce) {
    headless::SetDisplayModes(kModes);
    Change();
    std::vector<std::pair<int, int>> expected = {{1366, 768}, {800, 600}, {1024, 768}, {1440, 900},
                                                 {1280, 720}, {1280, 960}, {640, 480}};
    EXPECT_EQ(Listed(), expected);
    EXPECT_EQ(Options[4], 2);   // the default 800 x 600
}

struct SizeCase {
    int w, h;
    int openW, openH, index;
    int vw, vh, wide;
};

const SizeCase kSizeCases[] = {
    {1366, 768, 1366, 768, 1, 1600, 900, 1},
    {1440, 900, 1440, 900, 4, 1440, 900, 1},
    {1280, 720, 1280, 720, 5, 1600, 900, 1},
    {1280, 960, 1280, 960, 6, 1280, 960, 0},
    {1024, 768, 1024, 768, 3, 1280, 960, 0},
    {1280, 1024, 800, 600, 0, 1280, 960, 0},   // 5:4 is not listed: the previous size opens
    {0, 600, 800, 600, 0, 1280, 960, 0},        // a width that was not a number
};

TEST_F(Display, RequestedSizeAndVirtualResolution) {
    headless::SetDisplayModes(kModes);
    for (const SizeCase& c : kSizeCases) {
        MyScrw = 800, MyScrh = 600, Options[4] = 0, FirstRun = 0;
        Options[5] = c.w, Options[6] = c.h;
        Change();
        EXPECT_EQ(DisplayWidth(), c.openW) << c.w << "x" << c.h;
        EXPECT_EQ(DisplayHeight(), c.openH) << c.w << "x" << c.h;
        EXPECT_EQ(Options[5], c.openW);
        EXPECT_EQ(Options[6], c.openH);
        EXPECT_EQ(Options[4], c.index) << c.w << "x" << c.h;
        EXPECT_EQ(VScrw, c.vw) << c.w << "x" << c.h;
        EXPECT_EQ(VScrh, c.vh) << c.w << "x" << c.h;
        EXPECT_EQ(VirtualWidth(), c.vw);
        EXPECT_EQ(VirtualHeight(), c.vh);
        EXPECT_EQ(Options[2], c.wide);
    }
}

TEST_F(Display, DefaultSizeOpensEvenWhenNotListed) {
    headless::SetDisplayModes({{1024, 768, 32, 60}, {1920, 1080, 32, 60}});
    Change();
    EXPECT_EQ(DisplayWidth(), 800);
    EXPECT_EQ(DisplayHeight(), 600);
    EXPECT_EQ(Options[4], 0);
    EXPECT_EQ(MostResses, 2);
}

TEST_F(Display, FullScreenTakesTheDeepestDepthOnOffer) {
    headless::SetDisplayModes(kModes);
    Options[1] = 1;
    Options[5] = 1024, Options[6] = 768;
    Change();
    EXPECT_NE(LogText().find("\tResolution : 1024x768,32\r\n"), std::string::npos);
    Options[5] = 1280, Options[6] = 720;
    Change();
    EXPECT_NE(LogText().find("\tResolution : 1280x720,24\r\n"), std::string::npos);
    EXPECT_TRUE(comments.empty());
}

TEST_F(Display, FullScreenWithoutADepthFallsBackToAWindow) {
    headless::SetDisplayModes({{1024, 768, 32, 60}});
    Options[1] = 1;
    Change();
    EXPECT_NE(LogText().find("\tResolution : 800x600,0\r\n"), std::string::npos);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments.front().txt, "Can't set to fullscreen in this resolution.");
    EXPECT_EQ(Options[1], 1);
    SaveIni();
    EXPECT_NE(FilesFile("Setup.ini").find("Fullscreen = True\r\n"), std::string::npos);
}

TEST_F(Display, LogAndMarkerFile) {
    Change();
    std::string log = LogText();
    ASSERT_TRUE(HoldsInOrder(log, {
        "-=-=-=-=-=-=-=-=-=-=-=-=-=-\r\nApplying Graphical Settings\r\n\tUsing OpenGL Driver\r\n",
        "Loading : Common Objects\r\n\r\nSwitching to Default Folder\r\n\r\n\tDefault Fonts\r\n",
        "\tDefault Icons\r\n", "\tLogos\r\n", "\tBadgeGet\r\n", "\r\nSwitching to Game Folder\r\n",
        "\r\nLoading Sound effects\r\n", "Sounds loaded\r\n",
    }));
    EXPECT_EQ(log.find("Changed Graphics Mode ingame."), std::string::npos);
    EXPECT_EQ(FileType(GamePath + "crash.dat"), FILETYPE_NONE);
    EXPECT_EQ(Options[3], 0);
}

class DisplayWithAssets : public Display {
protected:
    bool CopyAssets() override { return true; }
};

TEST_F(DisplayWithAssets, JingleAndFirstPictureOnlyOnce) {
    Options[11] = 50;
    Options[12] = 80;
    Change();
    int presented = headless::FramesPresented();
    Change();
    Change();
    EXPECT_NE(LogText().find("\tChanged Graphics Mode ingame.\r\n"), std::string::npos);
    int cues = 0;
    for (const headless::AudioOp& op : headless::AudioOps()) {
        bool jingle = op.soundPath.size() >= 8 && op.soundPath.compare(op.soundPath.size() - 8, 8, "open.ogg") == 0;
        if (op.kind == headless::AU_CUE && jingle) cues++;
        if (op.kind == headless::AU_VOLUME && op.channel == Channel[256]) {
            EXPECT_FLOAT_EQ(op.value, 0.4f);
        }
    }
    EXPECT_EQ(cues, 1);
    EXPECT_GT(headless::FramesPresented(), presented);   // the engine test's frames
    EXPECT_EQ(FirstRun, 1);
}

TEST_F(DisplayWithAssets, JingleVolumeIsAWideProduct) {
    // Slot values no slider gives: their product does not fit in 32 bits.
    Options[11] = 999;
    Options[12] = 2147483647;
    FirstRun = 0;   // the jingle plays on the first opening only
    Change();
    int volumes = 0;
    for (const headless::AudioOp& op : headless::AudioOps())
        if (op.kind == headless::AU_VOLUME && op.channel == Channel[256]) {
            EXPECT_FLOAT_EQ(op.value, float(999.0 * 2147483647.0 / 10000.0));
            volumes++;
        }
    EXPECT_EQ(volumes, 1);
}

// Resident memory of this process in bytes.
long ResidentBytes() {
    long pages = 0, resident = 0;
    std::string statm = ReadWholeFile("/proc/self/statm");
    if (std::sscanf(statm.c_str(), "%ld %ld", &pages, &resident) != 2) return 0;
    return resident * sysconf(_SC_PAGESIZE);
}

// Every display change loads fonts, images, sounds and music samples again;
// what the change before loaded is freed, so twenty changes hold one set.
TEST_F(DisplayWithAssets, RepeatedDisplayChangesHoldOneSetOfAssets) {
    Change();
    int images = headless::LiveImages(), fonts = headless::LiveFonts(), sounds = headless::LiveSounds();
    EXPECT_GE(images, 13);      // 5 common and 8 of the game
    EXPECT_GE(fonts, 40);
    EXPECT_GE(sounds, 17);      // the jingle and both drum kits at least
    // The draw calls the engine tests record would fill the memory otherwise.
    headless::ClearDrawCalls();
    [[maybe_unused]] long resident = ResidentBytes();
    for (int i = 0; i < 20; i++) {
        Change();
        headless::ClearDrawCalls();
    }
    EXPECT_EQ(headless::LiveImages(), images);
    EXPECT_EQ(headless::LiveFonts(), fonts);
    EXPECT_EQ(headless::LiveSounds(), sounds);
#ifndef __SANITIZE_ADDRESS__     // the address checker holds freed memory back on purpose
    EXPECT_LT(ResidentBytes() - resident, 5L << 20);
#endif
}

TEST_F(Display, ADisplayChangeKeepsTheGamesOfThisRun) {
    Change();
    SaveScores();   // a score file from an earlier run, which the change reads again
    Scores game;
    game.Score = 1234;
    game.Timestamp = 5000000;
    game.Name = "Ann";
    Highscores.push_back(game);
    Change();
    bool kept = false;
    for (const Scores& s : Highscores) kept = kept || (s.Name == "Ann" && s.Score == 1234);
    EXPECT_TRUE(kept);
}

TEST_F(Display, ADisplayChangeThatCannotSaveKeepsTheGamesOfThisRun) {
    Change();
    SaveScores();   // a score file from an earlier run, without this run's game
    Scores game;
    game.Score = 1234;
    game.Timestamp = 5000000;
    game.Name = "Ann";
    Highscores.push_back(game);
    comments.clear();
    {
        FullDisk full;
        ASSERT_TRUE(full.Active());
        Change();
    }
    bool kept = false;
    for (const Scores& s : Highscores) kept = kept || (s.Name == "Ann" && s.Score == 1234);
    EXPECT_TRUE(kept);
    ASSERT_FALSE(comments.empty());
    EXPECT_EQ(comments.front().txt, "Scores could not be saved");
    // Once the disk has room again, the next save keeps the game.
    EXPECT_EQ(SaveScores(), 0);
    Highscores.clear();
    LoadScores();
    kept = false;
    for (const Scores& s : Highscores) kept = kept || (s.Name == "Ann" && s.Score == 1234);
    EXPECT_TRUE(kept);
}

TEST_F(Display, EffectsLoadedWherePresent) {
    WriteFileAtomic(GamePath + "007.wav", "");
    WriteFileAtomic(GamePath + "200.wav", "");
    Change();
    EXPECT_NE(sfx[7], 0);
    EXPECT_NE(sfx[200], 0);
    EXPECT_EQ(sfx[8], 0);
    std::string log = LogText();
    EXPECT_NE(log.find("\tSFX(7)\r\n"), std::string::npos);
    EXPECT_NE(log.find("\tSFX(200)\r\n"), std::string::npos);
    EXPECT_EQ(log.find("SFX(8)"), std::string::npos);
}

class Fonts : public ShellFixture {
protected:
    bool CopyAssets() override { return true; }
    // The pixel size a font handle was loaded at (headless text is size high).
    static int PixelSize(int font) {
        SetFont(font);
        return TextHeight("A");
    }
};

struct FontClass {
    int width;
    const char* mainFace;
    int font[13];
    int steps[9];
};

const FontClass kFontClasses[] = {
    {599, "SVBasicManual", {36, 32, 32, 30, 144, 108, 48, 48, 21, 112, 96, 32, 20}, {12, 18, 27, 36, 48, 60, 78, 96, 144}},
    {600, "SVBasicManual", {28, 22, 22, 24, 115, 86, 38, 38, 16, 112, 96, 32, 20}, {9, 14, 21, 28, 38, 48, 62, 76, 115}},
    {800, "SVBasicManual", {28, 22, 22, 24, 115, 86, 38, 38, 16, 112, 96, 32, 20}, {9, 14, 21, 28, 38, 48, 62, 76, 115}},
    {801, "November", {28, 22, 22, 24, 115, 86, 38, 38, 16, 112, 96, 32, 20}, {9, 14, 21, 28, 38, 48, 62, 76, 115}},
    {899, "November", {28, 22, 22, 24, 115, 86, 38, 38, 16, 112, 96, 32, 20}, {9, 14, 21, 28, 38, 48, 62, 76, 115}},
    {900, "November", {24, 16, 16, 20, 96, 72, 32, 32, 14, 112, 96, 32, 20}, {8, 12, 18, 24, 32, 40, 52, 64, 96}},
};

TEST_F(Fonts, SizesByScreenWidth) {
    for (const FontClass& c : kFontClasses) {
        MyScrw = c.width;
        LoadCommon();
        EXPECT_EQ(MainFont, c.mainFace) << c.width;
        for (int slot = 1; slot <= 13; slot++) EXPECT_EQ(PixelSize(Font[slot]), c.font[slot - 1]) << c.width << " slot " << slot;
        for (int family = 1; family <= 3; family++)
            for (int step = 0; step <= 8; step++)
                EXPECT_EQ(PixelSize(Fontb[(family - 1) * 10 + step]), c.steps[step]) << c.width << " family " << family << " step " << step;
        for (int empty : {9, 19, 29, 30, 99}) EXPECT_EQ(Fontb[empty], 0);
    }
}

TEST_F(Fonts, UseFontClampsFamilyAndStepApart) {
    LoadCommon();
    struct Case {
        int family, step, slot;
    };
    const Case cases[] = {{1, 0, 0}, {2, 3, 13}, {3, 8, 28}, {0, 9, 0}, {5, 4, 4}, {2, -1, 10}, {-7, 8, 8}, {3, 9, 20}};
    for (const Case& c : cases) {
        UseFont(c.family, c.step);
        EXPECT_EQ(GetFont(), Fontb[c.slot]) << c.family << "," << c.step;
    }
}

}  // namespace
