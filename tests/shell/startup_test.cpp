// Start-up's tables and defaults, the audio back-end choice, the log, the
// whole program body on the headless back-end, and the exit screen's waits.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "scores/scores.h"
#include "support/in_order.h"
#include "support/param_name.h"
#include "support/program_body.h"
#include "support/shell_fixture.h"

namespace {

class Startup : public ShellFixture {};

TEST_F(Startup, TablesAndDefaults) {
    EXPECT_EQ(credits, 30);
    EXPECT_EQ(Credit[1], "A Game by Tobrenn");
    EXPECT_EQ(Credit[4], "-=-=--=-=-=-=-=-=-=-=-");
    EXPECT_EQ(Credit[18], "using Tobrenn's Framework");
    EXPECT_EQ(Credit[21].rfind("Font : SVBasicManual by ", 0), 0u);
    EXPECT_EQ(Credit[24].rfind("Font : Acknowledge TT by ", 0), 0u);
    EXPECT_EQ(Credit[29], "Sound Effects by Tobrenn");
    EXPECT_EQ(Credit[30], "");
    for (int line : {2, 7, 11, 17}) EXPECT_FALSE(Credit[line].empty()) << line;

    const int bound[][2] = {{0, 38}, {8, 40}, {3, 37}, {5, 39}, {10, 90}, {11, 88}, {12, 67}, {13, 86}};
    int count = 0;
    for (auto& b : bound) EXPECT_EQ(KeyV[b[0]], b[1]);
    for (int i = 0; i < 101; i++) count += KeyV[i] != 0;
    EXPECT_EQ(count, 8);

    EXPECT_EQ(Options[1], 0);
    EXPECT_EQ(Options[5], 800);
    EXPECT_EQ(Options[6], 600);
    EXPECT_EQ(Options[7], 0);
    EXPECT_EQ(Options[11], 50);
    EXPECT_EQ(Options[12], 50);
    EXPECT_EQ(Options[13], 50);
    EXPECT_EQ(DrawMax[1], 50000);
    EXPECT_EQ(DrawMax[2], 50000);
    EXPECT_EQ(DrawMax[3], 0);
    EXPECT_EQ(GameFolder, "088/");
    EXPECT_EQ(FilesPath, root + "Files/");
    EXPECT_EQ(GamePath, root + "Files/088/");
    EXPECT_EQ(CurrentDir(), GamePath);
}

TEST_F(Startup, LogBannerAndEmptyLines) {
    Debug("");
    Debug("after an empty line");
    std::string expected = "Tobrenn's Wyndrel Engine\r\n" + std::string(28, '-') + "\r\nWeek #88\r\n" +
                           std::string(28, '-') + "\r\n#88 : Zezoz Quorvane\r\n" + std::string(28, '-') +
                           "\r\n\r\nLoading\r\n\r\nafter an empty line\r\n";
    EXPECT_EQ(LogText(), expected);
}

TEST_F(Startup, FoldersAreMadeWhenMissing) {
    CloseLog();
    std::string fresh = MakeTestAppFolder(false);
    DeleteFile(fresh + "Files/Common");
    std::filesystem::remove_all(fresh + "Files");
    SetAppFolder(fresh);
    EnterFilesFolder();
    EnterGameFolder();
    EXPECT_EQ(FilesPath, fresh + "Files/");
    EXPECT_EQ(GamePath, fresh + "Files/088/");
    EXPECT_EQ(FileType(fresh + "Files/088"), FILETYPE_DIR);
    EXPECT_NE(ReadWholeFile(fresh + "Files/Debug.txt").find("Loading"), std::string::npos);
    CloseLog();
    RemoveTestAppFolder(fresh);
}

struct ChoiceCase {
    std::vector<std::string> names;
    int chosen;
};

TEST_F(Startup, AutomaticAudioChoice) {
    const ChoiceCase cases[] = {
        {{"OpenAL", "Silent"}, 0},
        {{"Silent"}, 0},
        {{"Silent", "OpenAL", "openal Soft"}, 1},
        {{"OpenAL", "Mixer A", "Silent", "Mixer B"}, 3},
        {{"DirectSound", "Mixer", "OpenAL"}, 1},
        {{"Mixer", "DirectSound", "Silent"}, 1},
        {{"Silent", "Dir", "Mix"}, 0},
    };
    for (const ChoiceCase& c : cases) {
        AuxDriverCount = int(c.names.size());
        for (size_t i = 0; i < c.names.size(); i++) AuxDrivers[i] = c.names[i];
        Options[14] = 99;
        ChooseAudioDriver();
        EXPECT_EQ(Options[14], c.chosen) << c.names[0] << " ...";
    }
}

TEST_F(Startup, OpenALIsSetOnlyOnceEnabled) {
    TakeAudioDrivers();
    int openal = -1;
    for (int i = 0; i < AuxDriverCount; i++)
        if (AuxDrivers[i] == "OpenAL") openal = i;
    ASSERT_GE(openal, 0);
    std::string before = CurrentAudioDriver();
    headless::SetOpenALAvailable(false);
    Options[14] = openal;
    SetChosenAudioDriver();
    EXPECT_EQ(CurrentAudioDriver(), before);
    SaveIni();
    EXPECT_NE(FilesFile("Setup.ini").find("AudioDriver = OpenAL\r\n"), std::string::npos);
    headless::SetOpenALAvailable(true);
    SetChosenAudioDriver();
    EXPECT_EQ(CurrentAudioDriver(), "OpenAL");
}

class ExitScreen : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        logo = CreateImage(64, 32, 1, 0);
        BrLogo = CreateImage(32, 32, 1, 0);
    }
    // Runs Finish and returns its exit status.
    int RunFinish() { return ExitStatusOf(Finish); }
};

TEST_F(ExitScreen, DrawsLogosAndTexts) {
    Script([](int f) {
        if (f == 3) headless::Hold('Q');
    });
    headless::ClearDrawCalls();
    EXPECT_EQ(RunFinish(), 0);
    std::vector<headless::DrawCall> images, texts;
    for (const headless::DrawCall& c : headless::DrawCalls()) {
        if (c.op == headless::OP_IMAGE) images.push_back(c);
        if (c.op == headless::OP_TEXT) texts.push_back(c);
    }
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].image, logo);
    EXPECT_FLOAT_EQ(images[0].x, 256);
    EXPECT_FLOAT_EQ(images[0].y, 256);
    EXPECT_EQ(images[1].image, BrLogo);
    EXPECT_FLOAT_EQ(images[1].x, VScrw - 256);
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts[0].text, "Thanks for Playing");
    EXPECT_EQ((std::vector<int>{texts[0].r, texts[0].g, texts[0].b}), (std::vector<int>{180, 255, 255}));
    const int dy[8] = {40, 80, 130, 180, 220, 260, 320, 380};
    for (int i = 1; i < 9; i++) {
        EXPECT_FLOAT_EQ(texts[i].x, 40);
        EXPECT_FLOAT_EQ(texts[i].y, VScrh / 2 + dy[i - 1]) << texts[i].text;
    }
    EXPECT_EQ(texts[8].text, "Feedback is King");
    EXPECT_EQ(texts[4].g, 210);
    EXPECT_EQ(headless::DrawCalls().back().op, headless::OP_FLIP);
    EXPECT_NE(FilesFile("Setup.ini"), "");
}

TEST_F(ExitScreen, SavesThatFailSaySoOnTheExitScreen) {
    // Folders hold both files' names, so neither save can replace them.
    ASSERT_TRUE(CreateDir(FilesPath + "Setup.ini/inside"));
    ASSERT_TRUE(CreateDir(GamePath + "nuscores.dat/inside"));
    comments.clear();
    Script([](int f) {
        if (f == 3) headless::Hold('Q');
    });
    headless::ClearDrawCalls();
    EXPECT_EQ(RunFinish(), 0);
    std::vector<headless::DrawCall> texts;
    for (const headless::DrawCall& c : headless::DrawCalls())
        if (c.op == headless::OP_TEXT) texts.push_back(c);
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts[8].text, "Feedback is King");
    // Message lines as every frame draws them: the oldest lowest at the left edge.
    EXPECT_EQ(texts[9].text, "Settings could not be saved");
    EXPECT_EQ(texts[10].text, "Scores could not be saved");
    EXPECT_FLOAT_EQ(texts[9].x, 0);
    EXPECT_FLOAT_EQ(texts[9].y, VScrh - 16);
    EXPECT_FLOAT_EQ(texts[10].y, VScrh - 16 - 14);
    EXPECT_EQ(headless::DrawCalls().back().op, headless::OP_FLIP);
    std::string log = LogText();
    EXPECT_LT(log.find("\tCould not write Setup.ini\r\n"), log.find("\tCould not write the score file nuscores.dat\r\n"));
    EXPECT_LT(log.find("\tCould not write the score file nuscores.dat\r\n"), log.find("Closing Up"));
}

TEST_F(ExitScreen, InputHeldThroughTheFirstWaitEndsAtOnce) {
    headless::Hold('A');
    PollEvents();
    static int boundaries;
    boundaries = 0;
    Script([](int) { boundaries++; });
    int32_t start = Millisecs();
    EXPECT_EQ(RunFinish(), 0);
    int32_t slept = Millisecs() - start;
    EXPECT_GE(slept, 120 * 16);
    EXPECT_LT(slept, 120 * 16 + 200);
    EXPECT_LE(boundaries, 123);
}

struct WaitCase {
    const char* what;
    int releaseAt;      // boundary at which the held key goes up (0: nothing held)
    int newInputAt;     // boundary at which the new input comes
    int input;          // 1 key, 2 mouse 1, 3 mouse 2, 4 Alt+F4, 5 quit request
};

TEST_F(ExitScreen, WaitsForReleaseThenForANewInput) {
    const WaitCase cases[] = {
        {"key after a quit request", 0, 40, 1},
        {"mouse 1", 0, 25, 2},
        {"mouse 2", 0, 25, 3},
        {"alt+f4", 0, 25, 4},
        {"second quit request", 0, 25, 5},
        {"key released first", 10, 60, 1},
    };
    for (const WaitCase& c : cases) {
        static WaitCase current;
        static int boundaries;
        current = c;
        boundaries = 0;
        headless::ReleaseAll();
        if (c.releaseAt) headless::Hold('B');
        headless::RequestQuit();
        PollEvents();
        ASSERT_TRUE(AppTerminate());     // the frame routine took it
        Script([](int) {
            boundaries++;
            if (boundaries == current.releaseAt) headless::Hold('B', false);
            if (boundaries != current.newInputAt) return;
            if (current.input == 1) headless::Hold('C');
            if (current.input == 2) headless::HoldMouse(1);
            if (current.input == 3) headless::HoldMouse(2);
            if (current.input == 4) headless::Hold(KEY_RALT), headless::Hold(KEY_F4);
            if (current.input == 5) headless::RequestQuit();
        });
        EXPECT_EQ(RunFinish(), 0) << c.what;
        EXPECT_EQ(boundaries, c.newInputAt) << c.what;
        Script(nullptr);
    }
}

// The wait for a new input naps a frame between polls, as the wait for
// release does, instead of spinning or waking a thousand times a second:
// on a clock that only sleeping moves, the time passed follows the polls.
TEST_F(ExitScreen, TheWaitForANewInputSleepsAFrameBetweenPolls) {
    headless::SetClockStep(0);
    headless::ReleaseAll();
    static int boundaries;
    boundaries = 0;
    Script([](int) {
        if (++boundaries == 60) headless::Hold('C');
    });
    int32_t start = Millisecs();
    EXPECT_EQ(RunFinish(), 0);
    EXPECT_EQ(boundaries, 60);
    // Boundary 1 is the exit screen's picture and 2 the first wait's one
    // pass (16 ms); the second wait polls at 3 to 60, 58 polls with a 16 ms
    // nap between each two.
    int32_t slept = Millisecs() - start;
    EXPECT_GE(slept, 16 + 56 * 16);
    EXPECT_LE(slept, 16 + 58 * 16);
    Script(nullptr);
}

TEST_F(ProgramBody, AMegabyteSettingsFileIsReadToItsLastLine) {
    // Width in the first line, a megabyte of comment lines, then a height
    // and a volume.
    std::string bytes = "Width=1024\r\n";
    while (bytes.size() < (1u << 20)) bytes += "; a comment line to make the file long\r\n";
    bytes += "Height=768\r\nMaster = 77\r\n";
    ASSERT_TRUE(WriteFileAtomic(root + "Files/Setup.ini", bytes));
    headless::SetDisplayModes({{800, 600, 32, 60}, {1024, 768, 32, 60}});
    Run();
    std::string log = ReadWholeFile(root + "Files/Debug.txt");
    EXPECT_NE(log.find("\tReading Setup File\r\nSetting Audio Driver"), std::string::npos);
    EXPECT_NE(log.find("\tRequested Resolution : 1024x768\r\n"), std::string::npos);
    EXPECT_EQ(Options[11], 77);
    EXPECT_NE(ReadWholeFile(root + "Files/Setup.ini").find("\r\nMaster = 77\r\n"), std::string::npos);
}

// Volumes no slider gives start as read and, with the panel never opened,
// are written back at exit as they were.
TEST_F(ProgramBody, VolumesAboveTheSlidersStartAndAreSavedAsRead) {
    ASSERT_TRUE(WriteFileAtomic(root + "Files/Setup.ini",
                                "[Audio]\r\nMaster = 150\r\nSound = 2147483647\r\nMusic = -2147483648\r\n"));
    Run();
    EXPECT_EQ(Options[11], 150);
    EXPECT_EQ(Options[12], 2147483647);
    EXPECT_EQ(Options[13], 2147483647);
    EXPECT_NE(ReadWholeFile(root + "Files/Setup.ini").find("Master = 150\r\nSound = 2147483647\r\nMusic = 2147483647\r\n"),
              std::string::npos);
}

// The loading hold sleeps between looks at the clock instead of spinning,
// keeps answering the window, and lets go at the deadline. Each clock read
// moves the fake clock 1 ms on, so a poll without sleeps also ends, having
// slept nothing.
TEST(LoadingHold, SleepsUntilTheDeadlineAndAnswersTheWindow) {
    headless::UseHeadless();
    PlatformInit();
    static int polls;
    polls = 0;
    headless::OnFrame([](int) { polls++; });
    headless::SetClock(1000);
    HoldLoadingPicture(3500);
    headless::OnFrame(nullptr);
    int32_t end = Millisecs();
    EXPECT_GE(end, 3500);
    EXPECT_LE(end, 3503);
    // Every look at the clock (1 ms here) is followed by a sleep of 1 ms.
    EXPECT_GE(headless::TimeSlept(), 2500 / 2 - 2);
    EXPECT_GE(polls, 2500 / 10 - 2) << "window events handled every 10 ms";
    EXPECT_LE(polls, 2500 / 10 + 2);
    // A deadline already passed holds nothing.
    int64_t slept = headless::TimeSlept();
    HoldLoadingPicture(1000);
    EXPECT_EQ(headless::TimeSlept(), slept);
    PlatformShutdown();
}


// The whole program body on the headless back-end: Esc held from the start
// leaves the title at its first frame, and stays held through the exit
// screen, so the program ends after the exit screen's first wait.
TEST_F(ProgramBody, StartsLoadsAndEndsThroughTheExitScreen) {
    // The first frame presented once loading has finished is the title's.
    static int32_t titleStart;
    static int presented;
    titleStart = -1;
    presented = 0;
    headless::OnFrame([](int) {
        bool flipped = headless::FramesPresented() > presented;
        presented = headless::FramesPresented();
        if (titleStart < 0 && flipped && AvailablePlayers == 4) titleStart = Millisecs();
    });
    int status = Run();
    headless::OnFrame(nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_GE(titleStart, 2500);
    std::string log = ReadWholeFile(root + "Files/Debug.txt");
    EXPECT_TRUE(HoldsInOrder(log, {
        "Tobrenn's Wyndrel Engine\r\n", "Loading\r\n", "Setting Audio Driver\r\nSet Audio Driver\r\n\r\n"
        "\tRequested Resolution : 800x600\r\n\tSetup Loaded\r\n\r\nGrabbing Previous Scores\r\n\r\n",
        "Applying Graphical Settings", "Starting Engine Test", "Finished Loading\r\n",
        "Closing Up\r\n\r\nBye!\r\n\r\nPlay again, soon!!\r\n",
    }));
    EXPECT_EQ(log.find("Reading Setup File"), std::string::npos);
    std::string setup = ReadWholeFile(root + "Files/Setup.ini");
    EXPECT_EQ(setup.rfind("[Graphics]\r\nFullscreen = False\r\nGFX Engine = OpenGL\r\nWidth=800\r\nHeight=600\r\n", 0), 0u);
    EXPECT_NE(setup.find("Key=0,38\r\n"), std::string::npos);
    EXPECT_EQ(FileType(root + "Files/088/crash.dat"), FILETYPE_NONE);
}

// Pads plugged in before the program starts are found by the start-up scan,
// which runs before any input has been read; what their axes and hat read
// then is their rest.
TEST_F(ProgramBody, FindsControllersPluggedInBeforeTheStart) {
    headless::Joy throttle;
    throttle.name = "Throttle";
    throttle.axis[2] = -1;
    throttle.axis[0] = 0.1f;
    headless::Joy hatOff;
    hatOff.hat = 0.5f;
    hatOff.buttonMask = 0x3F;
    headless::SetJoysticks({throttle, hatOff});
    StickCount = 0;
    for (int s = 0; s < 5; s++) Stick[s].clear(), StickBut[s] = StickHat[s] = StickOn[s] = 0;
    Run();
    EXPECT_EQ(StickCount, 2);
    EXPECT_EQ(Stick[1], "Throttle");
    EXPECT_FLOAT_EQ(StickZ[1], -1);
    EXPECT_FLOAT_EQ(StickX[1], 0.1f);
    EXPECT_EQ(StickHat[1], 1);
    EXPECT_EQ(StickHat[2], 0);
    EXPECT_EQ(StickBut[2], 0x3F);
    EXPECT_EQ(StickOn[1], 1);
    EXPECT_EQ(StickOn[2], 1);
    EXPECT_EQ(StickOn[3], 0);
}

// A settings file present at start is read and logged.
TEST_F(ProgramBody, ReadsTheSettingsFile) {
    WriteFileAtomic(root + "Files/Setup.ini", "[Graphics]\r\nWidth=1024\r\nHeight=768\r\n[Audio]\r\nAudioDriver = Silent\r\n");
    headless::SetDisplayModes({{800, 600, 32, 60}, {1024, 768, 32, 60}});
    Run();
    std::string log = ReadWholeFile(root + "Files/Debug.txt");
    EXPECT_NE(log.find("Loading\r\n\tReading Setup File\r\nSetting Audio Driver"), std::string::npos);
    EXPECT_NE(log.find("\tRequested Resolution : 1024x768\r\n"), std::string::npos);
    EXPECT_EQ(MyScrw, 1024);
    EXPECT_EQ(AuxDrivers[Options[14]], "Silent");
}

// Logout, shutdown or Ctrl+C (a stop asked for by the system) on the title
// or in a game: the settings and the scores are saved at once and the
// program ends with status 0, without the exit screen and its waits. A
// game in progress is not recorded, as with Alt+F4.
TEST(ProgramStop, AStopFromTheSystemSavesAndEndsAtOnce) {
    for (bool inGame : {false, true}) {
        SCOPED_TRACE(inGame ? "in a game" : "on the title");
        headless::UseHeadless();
        std::string root = MakeTestAppFolder(false);
        PlatformInit();
        SetAppFolder(root);
        headless::SetClockStep(20);
        static bool wantGame;
        static int titleFrames, gameFrames, afterStop, presented;
        static bool stopped;
        wantGame = inGame;
        titleFrames = gameFrames = afterStop = presented = 0;
        stopped = false;
        // Counts the frames presented once loading is over (the title's and the game's).
        headless::OnFrame([](int) {
            if (stopped) afterStop++;
            bool flipped = headless::FramesPresented() > presented;
            presented = headless::FramesPresented();
            if (AvailablePlayers != 4 || stopped || !flipped) return;
            if (InGame == 1) gameFrames++;
            else titleFrames++;
            if (wantGame) headless::Hold(KEY_RETURN, InGame == 0 && titleFrames >= 5);
            if ((wantGame ? gameFrames == 30 : titleFrames == 10) || titleFrames == 600) {
                headless::ClearDrawCalls();
                headless::RequestStop();
                stopped = true;
            }
        });
        int status = RunGameMain();
        headless::OnFrame(nullptr);
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(stopped);
        EXPECT_LE(afterStop, 1);        // the frame that sees it ends the program
        EXPECT_EQ(gameFrames, inGame ? 30 : 0);
        for (const std::string& text : headless::TextsDrawn()) EXPECT_NE(text, "Thanks for Playing");
        EXPECT_NE(ReadWholeFile(root + "Files/Setup.ini").find("[Graphics]"), std::string::npos);
        std::string scores = ReadWholeFile(root + "Files/088/nuscores.dat");
        EXPECT_EQ(std::count(scores.begin(), scores.end(), '\n'), 1) << "only the account line";
        EXPECT_NE(ReadWholeFile(root + "Files/Debug.txt").find("Play again, soon!!\r\n"), std::string::npos);
        PlatformShutdown();
        RemoveTestAppFolder(root);
    }
}

}  // namespace
