// program_test.cpp - the whole program on a real X display: a private Xvfb
// with Mesa's software renderer, driven by real key events (xdotool).
//
// The program writes Files/ beside its executable, so each run copies the
// executable and the generated data folder into a fresh temporary folder.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads a whole file; "" when it is missing.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs an xdotool command on the display; true when it worked.
bool Xdo(const std::string& display, const std::string& args) {
    return std::system(("DISPLAY=" + display + " xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program with extra environment entries; its pid, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd = -1) {
    std::vector<std::string> envCopy;
    for (char** e = environ; *e; e++) envCopy.push_back(*e);
    for (const std::string& e : env) envCopy.push_back(e);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// An X server of our own; it picks a free display number and reports it.
struct PrivateX {
    pid_t pid = -1;
    std::string display;

    bool Start() {
        int lock = open("/tmp/zezoz-private-xvfb.lock", O_CREAT | O_RDWR, 0666);
        if (lock >= 0) flock(lock, LOCK_EX);
        int fds[2];
        bool ok = pipe(fds) == 0;
        if (ok) {
            pid = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, fds[1]);
            close(fds[1]);
            char buf[16] = {};
            ok = pid > 0 && read(fds[0], buf, sizeof buf - 1) > 0;
            close(fds[0]);
            display = ":" + std::to_string(std::atoi(buf));
        }
        if (lock >= 0) close(lock);
        return ok;
    }
    ~PrivateX() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        std::string pattern = (fs::temp_directory_path() / "zezoz-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::copy_file(ZEZOZ_GAME_EXE, dir / "zezoz");
        fs::path data = fs::path(ZEZOZ_DATA_DIR) / "Files";
        for (const char* sub : {"Common", "088"}) {
            fs::create_directories(dir / "Files" / sub);
            fs::copy(data / sub, dir / "Files" / sub, fs::copy_options::recursive);
        }
        ASSERT_TRUE(x.Start()) << "could not start a private Xvfb";
    }
    void TearDown() override {
        if (game > 0) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        std::error_code ignored;
        if (!dir.empty()) fs::remove_all(dir, ignored);
    }
    // Waits until the log holds a text; false after the timeout.
    bool LogHolds(const std::string& text, std::chrono::seconds timeout) {
        for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
            if (ReadAll(dir / "Files" / "Debug.txt").find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // Presses and releases a key slowly enough for a frame to see it held.
    void Press(const std::string& keyName) {
        Xdo(x.display, "keydown " + keyName);
        std::this_thread::sleep_for(250ms);
        Xdo(x.display, "keyup " + keyName);
        std::this_thread::sleep_for(250ms);
    }
    // Waits for the program to end; its exit status, or -1 after the timeout.
    int WaitForExit(std::chrono::seconds timeout) {
        for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
            int status = 0;
            if (waitpid(game, &status, WNOHANG) == game) {
                game = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            std::this_thread::sleep_for(100ms);
        }
        return -1;
    }

    fs::path dir;
    PrivateX x;
    pid_t game = -1;
};

TEST_F(Program, StartsShowsTheTitleAndEndsThroughTheExitScreen) {
    game = Spawn({(dir / "zezoz").string()}, {"DISPLAY=" + x.display, "LIBGL_ALWAYS_SOFTWARE=1"});
    ASSERT_GT(game, 0);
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
