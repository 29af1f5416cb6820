// program_test.cpp - the whole program on a real X display: a private Xvfb
// with Mesa's software renderer, driven by real key events (xdotool).
//
// The program writes Files/ beside its executable, so each run copies the
// executable and the generated data folder into a fresh temporary folder.
#include "program_support.h"

namespace {

using namespace e2e;

using Program = ProgramRun;

TEST_F(Program, StartsShowsTheTitleAndEndsThroughTheExitScreen) {
    ASSERT_GT(Launch(), 0);
    ASSERT_TRUE(LogHolds("Finished Loading", 120s)) << ReadAll(dir / "Files" / "Debug.txt");
    std::this_thread::sleep_for(3s);    // past the loading picture's minimum, into the title
    EXPECT_FALSE(fs::exists(dir / "Files" / "Setup.ini")) << "written before Tab or exit";

    // Without a window manager the keyboard follows the pointer: park it on the window.
    ASSERT_TRUE(Xdo(x.display, "mousemove 640 512"));
    std::this_thread::sleep_for(300ms);
    Press("Tab");
    for (int i = 0; i < 50 && !fs::exists(dir / "Files" / "Setup.ini"); i++) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(fs::exists(dir / "Files" / "Setup.ini")) << "Tab wrote no settings";
    Press("Tab");
    Press("Escape");
    ASSERT_TRUE(LogHolds("Play again, soon!!", 20s));
    std::this_thread::sleep_for(500ms);
    Press("space");
    EXPECT_EQ(WaitForExit(30s), 0);

    std::string log = ReadAll(dir / "Files" / "Debug.txt");
    const char* inOrder[] = {
        "Tobrenn's Wyndrel Engine\r\n----------------------------\r\nWeek #88\r\n", "#88 : Zezoz Quorvane\r\n",
        "Loading\r\n", "Setting Audio Driver\r\n", "\tRequested Resolution : 800x600\r\n", "Applying Graphical Settings\r\n",
        "\tResolution : 800x600,0\r\n", "Loading : Common Objects\r\n", "Sounds loaded\r\n", "Finished Loading\r\n",
        "Closing Up\r\n\r\nBye!\r\n\r\nPlay again, soon!!\r\n",
    };
    size_t at = 0;
    for (const char* piece : inOrder) {
        size_t found = log.find(piece, at);
        EXPECT_NE(found, std::string::npos) << piece;
        if (found != std::string::npos) at = found;
    }
    std::string setup = ReadAll(dir / "Files" / "Setup.ini");
    EXPECT_EQ(setup.rfind("[Graphics]\r\nFullscreen = False\r\nGFX Engine = OpenGL\r\nWidth=800\r\nHeight=600\r\n", 0), 0u) << setup;
    EXPECT_NE(setup.find("\r\n[Audio]\r\nMaster = 50\r\nSound = 50\r\nMusic = 50\r\nAudioDriver = "), std::string::npos);
    EXPECT_NE(setup.find("; AudioDriver = Silent\r\n"), std::string::npos);
    EXPECT_NE(setup.find("\r\n[Controls]\r\nKey=0,38\r\nKey=3,37\r\nKey=5,39\r\nKey=8,40\r\nKey=10,90\r\nKey=11,88\r\n"
                         "Key=12,67\r\nKey=13,86\r\n"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "Files" / "088" / "crash.dat"));
}

}  // namespace
