// program_support.h - running the whole program in a fresh folder on a
// private Xvfb and driving it with real key events (xdotool).
//
// The program writes Files/ beside its executable, so each run copies the
// executable and the generated data folder into a fresh temporary folder.
#pragma once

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
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads a whole file; "" when it is missing.
inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs an xdotool command on the display; true when it worked.
inline bool Xdo(const std::string& display, const std::string& args) {
    return std::system(("DISPLAY=" + display + " xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program with extra environment entries; its pid, or -1.
// outFd, when given, becomes the program's descriptor 3, errFd its stderr.
// An entry without "=" removes that variable.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd = -1,
                   int errFd = -1) {
    // The extra entries replace inherited ones of the same name: the first
    // DISPLAY in the environment wins, and it must be the private one.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')) + "="; };
    std::vector<std::string> envCopy;
    for (const std::string& extra : env)
        if (extra.find('=') != std::string::npos) envCopy.push_back(extra);
    for (char** e = environ; *e; e++) {
        std::string inherited = *e;
        bool replaced = false;
        for (const std::string& extra : env) replaced = replaced || nameOf(extra) == nameOf(inherited);
        if (!replaced) envCopy.push_back(inherited);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (errFd >= 0) posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    else posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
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

// A fresh program folder and display per test; the game is killed if a test
// leaves it running.
class ProgramRun : public ::testing::Test {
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
    // Starts the program in the test's folder on the private display, or
    // with the environment entries given; errFd becomes its stderr. A
    // launcher (such as one that runs it as another user) may go first.
    pid_t Launch(const std::vector<std::string>& env = {}, int errFd = -1,
                 const std::vector<std::string>& launcher = {}) {
        std::vector<std::string> onDisplay = {"DISPLAY=" + x.display, "LIBGL_ALWAYS_SOFTWARE=1"};
        std::vector<std::string> command = launcher;
        command.push_back((dir / "zezoz").string());
        game = Spawn(command, env.empty() ? onDisplay : env, -1, errFd);
        return game;
    }
    // How often the program's main thread has gone to sleep so far (its
    // voluntary context switches), or -1. Unlike processor time, this does
    // not grow when other work on the machine makes each wake-up dearer.
    long MainThreadSleeps() {
        std::string id = std::to_string(game);
        std::istringstream status(ReadAll("/proc/" + id + "/task/" + id + "/status"));
        std::string line;
        const std::string key = "voluntary_ctxt_switches:";
        while (std::getline(status, line))
            if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
        return -1;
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
    // Waits for the program to end and returns how often its main thread
    // had gone to sleep by then, read before the ended program is reaped
    // (WaitForExit reaps it); -1 after the timeout.
    long MainThreadSleepsAtExit(std::chrono::seconds timeout) {
        for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
            siginfo_t info{};
            if (waitid(P_PID, id_t(game), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == game)
                return MainThreadSleeps();
            std::this_thread::sleep_for(10ms);
        }
        return -1;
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

}  // namespace e2e
