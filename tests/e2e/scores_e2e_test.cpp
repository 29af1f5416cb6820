// scores_e2e_test.cpp - a game's record survives a restart: the whole
// program plays a game (quit from the pause screen), takes a name, ends,
// starts again and shows the record in the history chart and table; and a
// score file that cannot be saved or read is never lost.
#include "program_support.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "platform/platform.h"
#include "scores/scores.h"
#include "support/lines_of.h"
#include "support/other_account.h"
#include "support/saved_files.h"

namespace {

using namespace e2e;

// The records of a score file, unscrambled with the game's key.
std::vector<std::string> RecordTexts(const fs::path& file) {
    GetUniqueKey();
    std::vector<std::string> lines = LinesOf(ReadAll(file)), texts;
    for (size_t i = 1; i < lines.size(); i++)
        if (!lines[i].empty()) texts.push_back(Unscramble(lines[i]));
    return texts;
}

// Whether any pixel of a box passes a test.
template <class Test>
bool AnyPixel(const Pixmap& pm, int x0, int y0, int x1, int y1, Test test) {
    for (int y = std::max(y0, 0); y < std::min(y1, pm.height); y++)
        for (int x = std::max(x0, 0); x < std::min(x1, pm.width); x++) {
            const uint8_t* p = &pm.rgba[size_t(4 * (y * pm.width + x))];
            if (test(p[0], p[1], p[2])) return true;
        }
    return false;
}

class ScoresRun : public ProgramRun {
protected:
    // Starts the program and waits until the title is up, the keyboard
    // following the pointer (there is no window manager).
    void StartToTitle() {
        std::error_code ignored;
        fs::remove(dir / "Files" / "Debug.txt", ignored);
        ASSERT_GT(Launch(), 0);
        ASSERT_NO_FATAL_FAILURE(WaitForTitle());
    }
    // Waits until the program just launched shows the title.
    void WaitForTitle() {
        ASSERT_TRUE(LogHolds("Finished Loading", 120s)) << ReadAll(dir / "Files" / "Debug.txt");
        std::this_thread::sleep_for(3s);
        ASSERT_TRUE(Xdo(x.display, "mousemove 640 512"));
        std::this_thread::sleep_for(300ms);
    }
    // Holds a key down for a while, then lets go.
    void Hold(const std::string& keyName, std::chrono::milliseconds time) {
        Xdo(x.display, "keydown " + keyName);
        std::this_thread::sleep_for(time);
        Xdo(x.display, "keyup " + keyName);
        std::this_thread::sleep_for(400ms);
    }
    // Plays a game on "Path A", quits it from the pause screen after "Game
    // Over" and types the name until saved() holds (keys sent before the
    // entry screen opens are dropped, so the name goes in until it lands).
    void PlayAndName(const std::function<bool()>& saved) {
        // Keys are held long enough for a slow frame to see them.
        Hold("z", 600ms);
        std::this_thread::sleep_for(3s);
        Hold("Escape", 600ms);
        Hold("Down", 600ms);
        Hold("space", 600ms);
        for (int attempt = 0; attempt < 6 && !saved(); attempt++) {
            std::this_thread::sleep_for(3s);
            for (int i = 0; i < 8; i++) Xdo(x.display, "key --delay 60 BackSpace");
            Xdo(x.display, "type --delay 120 E2E");
            std::this_thread::sleep_for(300ms);
            Hold("Return", 400ms);
            for (int i = 0; i < 60 && !saved(); i++) std::this_thread::sleep_for(100ms);
        }
    }
    // An earlier history of count records, written into the test's folder
    // by the game's own save; the file's bytes.
    std::string SaveEarlierHistory(int count) {
        SetAppFolder((dir / "Files" / "088").string());
        GetUniqueKey();
        for (int i = 1; i <= count; i++) {
            Scores old;
            old.Score = 1000 + i;
            old.Timestamp = 60000000 + i;
            old.Name = "Earlier";
            Highscores.push_back(old);
        }
        EXPECT_EQ(SaveScores(), 0);
        return ReadAll(dir / "Files" / "088" / "nuscores.dat");
    }
    // Esc on the title, then a key on the exit screen.
    void QuitProgram() {
        Hold("Escape", 600ms);
        ASSERT_TRUE(LogHolds("Play again, soon!!", 30s)) << ReadAll(dir / "Files" / "Debug.txt");
        std::this_thread::sleep_for(1s);
        Hold("space", 600ms);
        EXPECT_EQ(WaitForExit(60s), 0);
    }
};

TEST_F(ScoresRun, AGameSurvivesARestartInTheFileTheChartAndTheTable) {
    const fs::path scoreFile = dir / "Files" / "088" / "nuscores.dat";
    fs::remove(scoreFile);   // a history left in the build's data folder
    ASSERT_NO_FATAL_FAILURE(StartToTitle());
    PlayAndName([&] { return fs::exists(scoreFile); });
    ASSERT_TRUE(fs::exists(scoreFile)) << ReadAll(dir / "Files" / "Debug.txt");
    std::this_thread::sleep_for(1500ms);

    // Saved right after the game, before the program ends.
    std::vector<std::string> texts = RecordTexts(scoreFile);
    ASSERT_EQ(texts.size(), 1u) << ReadAll(scoreFile);
    EXPECT_EQ(SplitText(texts[0], "|", 2), "E2E");
    EXPECT_EQ(SplitText(texts[0], "|", 8).substr(0, 1), "1");   // Quit
    ASSERT_NO_FATAL_FAILURE(QuitProgram());

    // Second run: the chart and the table show the record. The title's panel
    // slides in, so a few screenshots are taken until one shows it settled.
    ASSERT_NO_FATAL_FAILURE(StartToTitle());
    // One record is its own best: its point sits 150 above the base line
    // (B = 950 of 960), or on it for a score of 0, at x = 1256 of 1280,
    // drawn in (255 - h, 255, 80). Table row 1 (its top at 371) holds the
    // record's white score digits at the panel's right.
    const int h = ReadLong(SplitText(texts[0], "|", 1)) > 0 ? 150 : 0;
    bool point = false, row = false;
    std::set<fs::path> seen;
    for (int attempt = 0; attempt < 4 && !(point && row); attempt++) {
        std::this_thread::sleep_for(1500ms);   // one screenshot name per second
        Hold("F11", 400ms);
        fs::path shot;
        for (int i = 0; i < 100 && shot.empty(); i++) {
            for (const auto& e : fs::directory_iterator(dir / "Files"))
                if (e.path().extension() == ".png" && !seen.count(e.path())) shot = e.path();
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_FALSE(shot.empty()) << "no screenshot";
        seen.insert(shot);
        std::this_thread::sleep_for(1s);
        Pixmap pm;
        ASSERT_TRUE(LoadPixmapPNG(shot.string(), pm));
        ASSERT_EQ(pm.width, 800);
        const float s = pm.width / 1280.0f;
        const int px = int(1256 * s), py = int((950 - h) * s);
        point = AnyPixel(pm, px - 6, py - 6, px + 6, py + 6, [](int, int g, int b) { return g > 150 && b < 150; });
        row = AnyPixel(pm, int(1100 * s), int(371 * s), pm.width, int(388 * s),
                       [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    }
    EXPECT_TRUE(point) << "no chart point";
    EXPECT_TRUE(row) << "no table row";
    ASSERT_NO_FATAL_FAILURE(QuitProgram());

    // The second run read the record and wrote it back at its end.
    texts = RecordTexts(scoreFile);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(SplitText(texts[0], "|", 2), "E2E");
}

// Under a file-size limit (ulimit -f) the save after a game cannot grow the
// score file: it fails like a save to a full disk. The program says so and
// goes on, the old file stays whole, and the program ends normally.
TEST_F(ScoresRun, AFileSizeLimitMakesTheSaveFailAndTheGameGoesOn) {
    // An earlier history larger than the limit.
    const fs::path scoreFile = dir / "Files" / "088" / "nuscores.dat";
    const std::string oldBytes = SaveEarlierHistory(80);
    const rlim_t limit = 8 * 1024;
    ASSERT_GT(oldBytes.size(), 2 * limit);
    // Silent audio: a sound server's shared memory is a file the limit
    // binds too, and the save is what this test is about.
    std::ofstream(dir / "Files" / "Setup.ini", std::ios::binary) << "[Audio]\r\nAudioDriver = Silent\r\n";

    // The limit binds the program from its start (the test's own process
    // writes nothing meanwhile).
    fs::path errors = dir / "stderr.txt";
    int err = open(errors.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(err, 0);
    struct rlimit was {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    struct rlimit small = was;
    small.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    pid_t pid = Launch({}, err);
    setrlimit(RLIMIT_FSIZE, &was);
    close(err);
    ASSERT_GT(pid, 0);
    ASSERT_NO_FATAL_FAILURE(WaitForTitle());

    const std::string failed = "\tCould not write the score file nuscores.dat\r\n";
    PlayAndName([&] { return ReadAll(dir / "Files" / "Debug.txt").find(failed) != std::string::npos; });
    std::this_thread::sleep_for(1s);
    int status = 0;
    pid_t ended = waitpid(game, &status, WNOHANG);
    if (ended == game) game = -1;
    ASSERT_EQ(ended, 0) << "the program ended, signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    ASSERT_NE(ReadAll(dir / "Files" / "Debug.txt").find(failed), std::string::npos)
        << ReadAll(dir / "Files" / "Debug.txt");
    EXPECT_NE(ReadAll(errors).find("Scores could not be saved\n"), std::string::npos) << ReadAll(errors);
    EXPECT_EQ(ReadAll(scoreFile), oldBytes);
    for (const auto& e : fs::directory_iterator(dir / "Files" / "088"))
        EXPECT_NE(e.path().filename().string().rfind(".nuscores.dat", 0), 0u) << "a temporary stayed: " << e.path();
    ASSERT_NO_FATAL_FAILURE(QuitProgram());
    EXPECT_EQ(ReadAll(scoreFile), oldBytes);
}

// The player's folder is the player's, but the score file in it belongs to
// another user and only that user may read it (one start of the game with
// more rights is enough to leave it so). The player's run says so at the
// start, plays a game and names it, and ends; the file keeps every byte and
// its owner, and every save of the run says it could not save.
TEST_F(ScoresRun, AScoreFileThePlayerCannotReadIsNeverWrittenOver) {
    if (geteuid() != 0) GTEST_SKIP() << "running the program as another user needs root";
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv";
    const uid_t player = 65534;     // "nobody"
    const fs::path scoreFile = dir / "Files" / "088" / "nuscores.dat";
    // Forty records and an account, saved as root.
    RegName = "Owner";
    RegPass = "secret";
    const std::string oldBytes = SaveEarlierHistory(40);
    for (const auto& e : fs::recursive_directory_iterator(dir)) ASSERT_EQ(lchown(e.path().c_str(), player, player), 0);
    ASSERT_EQ(chown(dir.c_str(), player, player), 0);
    ASSERT_EQ(chown(scoreFile.c_str(), 0, 0), 0);
    ASSERT_EQ(fs::status(scoreFile).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    fs::path errors = dir / "stderr.txt";
    int err = open(errors.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(err, 0);
    pid_t pid = Launch({}, err, {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    close(err);
    ASSERT_GT(pid, 0);
    ASSERT_NO_FATAL_FAILURE(WaitForTitle());
    const fs::path log = dir / "Files" / "Debug.txt";
    EXPECT_NE(ReadAll(log).find("\tScores could not be read: nuscores.dat is kept as it is\r\n"), std::string::npos)
        << ReadAll(log);

    const std::string kept = "\tKept the score file nuscores.dat as it was: it could not be read\r\n";
    // The name lands when the save after the game refuses, or (as it once
    // did) writes over the file.
    PlayAndName([&] { return ReadAll(log).find(kept) != std::string::npos || ReadAll(scoreFile) != oldBytes; });
    EXPECT_NE(ReadAll(log).find(kept), std::string::npos) << ReadAll(log);
    EXPECT_EQ(ReadAll(scoreFile), oldBytes) << "the save after the game wrote over the file";
    ASSERT_NO_FATAL_FAILURE(QuitProgram());

    struct stat st {};
    ASSERT_EQ(stat(scoreFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadAll(scoreFile), oldBytes);
    const std::string said = ReadAll(errors);
    // The sound libraries may have their say first.
    const size_t read = said.find("Scores could not be read\n");
    ASSERT_NE(read, std::string::npos) << said;
    EXPECT_NE(said.find("Scores could not be saved\n", read), std::string::npos) << said;
    for (const auto& e : fs::directory_iterator(dir / "Files" / "088"))
        EXPECT_NE(e.path().filename().string().rfind(".nuscores.dat", 0), 0u) << "a temporary stayed: " << e.path();
}

// The game started once as root over a player's folder: the score file
// saved after the game and the settings file saved at the end are still the
// player's, owner, group and mode, so the player's next start reads them.
TEST_F(ScoresRun, ARunAsRootLeavesThePlayersFilesThePlayers) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another account needs root";
    const fs::path scoreFile = dir / "Files" / "088" / "nuscores.dat";
    const fs::path settings = dir / "Files" / "Setup.ini";
    SaveEarlierHistory(3);
    std::ofstream(settings, std::ios::binary) << "[Audio]\r\nMaster = 77\r\n";
    for (const auto& [file, mode] : {std::pair{scoreFile, 0600}, std::pair{settings, 0640}}) {
        ASSERT_EQ(chown(file.c_str(), ThePlayer.uid, ThePlayer.gid), 0);
        ASSERT_EQ(chmod(file.c_str(), mode_t(mode)), 0);
    }
    auto isThePlayers = [](const fs::path& file, mode_t mode) -> ::testing::AssertionResult {
        struct stat st {};
        if (stat(file.c_str(), &st) != 0) return ::testing::AssertionFailure() << file << " is gone";
        if (st.st_uid != ThePlayer.uid || st.st_gid != ThePlayer.gid || (st.st_mode & 07777) != mode) {
            std::ostringstream now;
            now << st.st_uid << ":" << st.st_gid << " mode " << std::oct << (st.st_mode & 07777);
            return ::testing::AssertionFailure() << file << " is now " << now.str();
        }
        return ::testing::AssertionSuccess();
    };

    ASSERT_NO_FATAL_FAILURE(StartToTitle());
    PlayAndName([&] { return RecordTexts(scoreFile).size() == 4; });
    ASSERT_EQ(RecordTexts(scoreFile).size(), 4u) << ReadAll(dir / "Files" / "Debug.txt");
    EXPECT_TRUE(isThePlayers(scoreFile, 0600)) << "after the save that follows the game";
    ASSERT_NO_FATAL_FAILURE(QuitProgram());
    EXPECT_EQ(RecordTexts(scoreFile).size(), 4u);
    EXPECT_TRUE(isThePlayers(scoreFile, 0600));
    EXPECT_NE(ReadAll(settings).find("\r\nMaster = 77\r\n"), std::string::npos) << ReadAll(settings);
    EXPECT_NE(ReadAll(settings).find("[Graphics]"), std::string::npos) << "the settings were not saved";
    EXPECT_TRUE(isThePlayers(settings, 0640));
}

// A player who keeps the score file with the rest of their files links it
// there. The game reads the history through the link, and the save after a
// game writes the file the link names, beside it and with its mode; the
// link stays, now and at the end of the run.
TEST_F(ScoresRun, AScoreFileThatIsALinkIsSavedWhereItPoints) {
    const fs::path link = dir / "Files" / "088" / "nuscores.dat";
    const fs::path kept = dir / "elsewhere" / "scores.dat";
    SaveEarlierHistory(3);
    fs::create_directories(kept.parent_path());
    fs::rename(link, kept);
    fs::permissions(kept, fs::perms(0640));
    fs::create_symlink("../../elsewhere/scores.dat", link);

    ASSERT_NO_FATAL_FAILURE(StartToTitle());
    PlayAndName([&] { return fs::is_regular_file(kept) && RecordTexts(kept).size() == 4; });
    EXPECT_TRUE(fs::is_symlink(link)) << "the save replaced the link";
    ASSERT_EQ(RecordTexts(kept).size(), 4u) << ReadAll(dir / "Files" / "Debug.txt");
    ASSERT_NO_FATAL_FAILURE(QuitProgram());

    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../../elsewhere/scores.dat");
    std::vector<std::string> texts = RecordTexts(kept);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return SplitText(t, "|", 2) == "E2E"; }),
              1);
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0640));
    for (const fs::path& folder : {kept.parent_path(), link.parent_path()})
        EXPECT_EQ(HiddenBelow(folder.string()), std::vector<std::string>{}) << "a temporary stayed";
}

}  // namespace
