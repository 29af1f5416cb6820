// program_test.cpp - the whole program on a real X display: a private Xvfb
// with Mesa's software renderer, driven by real key events (xdotool).
//
// The program writes Files/ beside its executable, so each run copies the
// executable and the generated data folder into a fresh temporary folder.
#include "program_support.h"
#include "support/in_order.h"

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
    EXPECT_TRUE(HoldsInOrder(log, {
        "Tobrenn's Wyndrel Engine\r\n----------------------------\r\nWeek #88\r\n", "#88 : Zezoz Quorvane\r\n",
        "Loading\r\n", "Setting Audio Driver\r\n", "\tRequested Resolution : 800x600\r\n", "Applying Graphical Settings\r\n",
        "\tResolution : 800x600,0\r\n", "Loading : Common Objects\r\n", "Sounds loaded\r\n", "Finished Loading\r\n",
        "Closing Up\r\n\r\nBye!\r\n\r\nPlay again, soon!!\r\n",
    }));
    std::string setup = ReadAll(dir / "Files" / "Setup.ini");
    EXPECT_EQ(setup.rfind("[Graphics]\r\nFullscreen = False\r\nGFX Engine = OpenGL\r\nWidth=800\r\nHeight=600\r\n", 0), 0u) << setup;
    EXPECT_NE(setup.find("\r\n[Audio]\r\nMaster = 50\r\nSound = 50\r\nMusic = 50\r\nAudioDriver = "), std::string::npos);
    EXPECT_NE(setup.find("; AudioDriver = Silent\r\n"), std::string::npos);
    EXPECT_NE(setup.find("\r\n[Controls]\r\nKey=0,38\r\nKey=3,37\r\nKey=5,39\r\nKey=8,40\r\nKey=10,90\r\nKey=11,88\r\n"
                         "Key=12,67\r\nKey=13,86\r\n"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "Files" / "088" / "crash.dat"));
}

// Logout, shutdown or Ctrl+C while the title shows: the settings and the
// scores are saved and the program ends at once, without the exit screen's
// wait for a key, with status 0. "At once" is counted in the main thread's
// sleeps from the signal to the end, not in seconds: closing a software-
// rendered display takes longer the busier the machine is, but any wait on
// the way out naps again and again (the exit screen's wait for release
// alone 120 times), however idle the machine.
TEST_F(Program, AStopSignalSavesAndEndsAtOnce) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        fs::remove(dir / "Files" / "Setup.ini");
        fs::remove(dir / "Files" / "088" / "nuscores.dat");
        ASSERT_GT(Launch(), 0);
        ASSERT_TRUE(LogHolds("Finished Loading", 120s)) << ReadAll(dir / "Files" / "Debug.txt");
        std::this_thread::sleep_for(3s);    // into the title
        long before = MainThreadSleeps();
        ASSERT_GE(before, 0);
        ASSERT_EQ(kill(game, sig), 0);
        long atExit = MainThreadSleepsAtExit(10s);
        EXPECT_EQ(WaitForExit(10s), 0);
        ASSERT_GE(atExit, 0) << "still running 10 s after the stop";
        EXPECT_LT(atExit - before, 120) << "sleeps of the main thread between the stop and the end";
        EXPECT_TRUE(fs::exists(dir / "Files" / "Setup.ini"));
        EXPECT_TRUE(fs::exists(dir / "Files" / "088" / "nuscores.dat"));
        std::string log = ReadAll(dir / "Files" / "Debug.txt");
        EXPECT_NE(log.find("Closing Up\r\n\r\nBye!\r\n\r\nPlay again, soon!!\r\n"), std::string::npos) << log;
    }
}

// A FIFO in the log's place (which anyone who may write Files/ can put
// there) is no log: the game opens its window without waiting for a
// reader, and a stop signal ends it as always, saving the settings. The
// FIFO stays.
TEST_F(Program, AFifoInTheLogsPlaceHoldsNothingUp) {
    const fs::path log = dir / "Files" / "Debug.txt";
    ASSERT_EQ(mkfifo(log.c_str(), 0666), 0);
    ASSERT_GT(Launch(), 0);
    bool shown = false;
    for (auto end = std::chrono::steady_clock::now() + 120s; !shown && std::chrono::steady_clock::now() < end;) {
        shown = Xdo(x.display, "search --name 'Zezoz Quorvane'");
        if (!shown) std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(shown) << "no window: the start waits on the FIFO";
    std::this_thread::sleep_for(3s);    // into the title
    ASSERT_EQ(kill(game, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(10s), 0);
    EXPECT_TRUE(fs::exists(dir / "Files" / "Setup.ini"));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(log)));
}

// With no display to open a window on, the program says so and fails
// instead of running unseen.
TEST_F(Program, WithoutADisplayItSaysSoAndFails) {
    fs::path errors = dir / "stderr.txt";
    int err = open(errors.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(err, 0);
    ASSERT_GT(Launch({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, err), 0);
    close(err);
    int status = WaitForExit(30s);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "still running without a display";
    EXPECT_NE(ReadAll(errors).find("no display"), std::string::npos) << ReadAll(errors);
}

// The exit screen waits for a key without keeping a processor busy: its
// main thread wakes about as often as a frame (60 times a second), not a
// thousand times. Counting the wake-ups rather than the processor time they
// cost keeps a busy machine from looking like a busy loop.
TEST_F(Program, TheExitScreenWaitsWithoutSpinning) {
    ASSERT_GT(Launch(), 0);
    ASSERT_TRUE(LogHolds("Finished Loading", 120s));
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(Xdo(x.display, "mousemove 640 512"));
    std::this_thread::sleep_for(300ms);
    Press("Escape");
    ASSERT_TRUE(LogHolds("Play again, soon!!", 20s));
    std::this_thread::sleep_for(1s);    // past the wait for Esc to be let go
    long before = MainThreadSleeps();
    auto from = std::chrono::steady_clock::now();
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(3s);
    long sleeps = MainThreadSleeps() - before;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    EXPECT_LE(double(sleeps) / seconds, 100) << sleeps << " wake-ups of the main thread in " << seconds
                                             << " s at the exit screen";
    Press("space");
    EXPECT_EQ(WaitForExit(30s), 0);
}

}  // namespace
