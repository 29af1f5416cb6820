// The files the game saves and what stands beside them: saves cut off at
// their rename and the start-up clean-up of their temporaries, files that
// are there but cannot be read, and files of millions of empty lines.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scores/scores.h"
#include "support/cut_at_rename.h"
#include "support/file_modes.h"
#include "support/in_order.h"
#include "support/param_name.h"
#include "support/peak_memory.h"
#include "support/program_body.h"
#include "support/shell_fixture.h"

namespace {

// A save cut off at its rename: the file it saves (or the start of its
// name), the folder it lives in below the application folder, what runs
// before the cut can come, and the routine that saves it.
struct CutSave {
    const char* label;
    const char* name;
    const char* folder;
    void (*setUp)();
    void (*save)();
};

void PrintTo(const CutSave& c, std::ostream* os) { *os << c.label; }

class CutOffSave : public ProgramBody, public ::testing::WithParamInterface<CutSave> {
protected:
    // The folder's entries whose names begin with start.
    std::vector<std::string> EntriesStarting(const std::string& start) {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(root + GetParam().folder))
            if (e.path().filename().string().rfind(start, 0) == 0) found.push_back(e.path().filename().string());
        return found;
    }
};

// The program saves and is killed as the save renames its temporary; the
// next start removes that temporary and logs it.
TEST_P(CutOffSave, TheNextStartRemovesItsTemporary) {
    CutOff cut = CutOffAtRename(GetParam().setUp, GetParam().save);
    if (cut == CutOff::Unsupported) GTEST_SKIP() << "no way to stop a process at its rename here";
    ASSERT_EQ(cut, CutOff::AtRename);
    std::vector<std::string> left = EntriesStarting(std::string(".") + GetParam().name);
    ASSERT_EQ(left.size(), 1u) << "the cut-off save left its temporary";
    EXPECT_TRUE(EntriesStarting(GetParam().name).empty()) << "never renamed";
    Run();
    EXPECT_EQ(FileType(root + GetParam().folder + left[0]), FILETYPE_NONE) << left[0];
    EXPECT_NE(ReadWholeFile(root + "Files/Debug.txt").find("\tRemoved 1 temporary file(s) of an unfinished save\r\n"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, CutOffSave,
    ::testing::Values(CutSave{"Settings", "Setup.ini", "Files/", StartUp, [] { SaveIni(); }},
                      CutSave{"Scores", "nuscores.dat", "Files/088/", StartUp, [] { SaveScores(); }},
                      // The marker that the display is opening, at the start's first rename.
                      CutSave{"CrashMarker", "crash.dat", "Files/088/", [] {}, StartUp},
                      CutSave{"Screenshot", "Zezoz Quorvane (Screenshot_", "Files/", StartUp, [] { SaveScreenshot(); }}),
    PrintedName());

// Leftovers of every kind of save, named as the writer names its
// temporaries ("." + name + "." + six letters or digits), all go at the
// next start.
TEST_F(ProgramBody, StartUpRemovesTheLeftoversOfEverySave) {
    const char* stale[] = {
        "Files/.Setup.ini.a1B2c3",
        "Files/088/.nuscores.dat.ZZZZZZ",
        "Files/088/.crash.dat.000000",
        "Files/.Zezoz Quorvane (Screenshot_14 Dec 2026_213817).png.Qw3rTy",
        "Files/.Zezoz Quorvane (Screenshot_01 Jan 2027_000000) (2).png.abcdef",
        "Files/.Zezoz Quorvane (Screenshot_31 Oct 2026_235959) (9999).png.XyZ123",
    };
    for (const char* name : stale) ASSERT_TRUE(WriteFileAtomic(root + name, "cut off"));
    Run();
    for (const char* name : stale) EXPECT_EQ(FileType(root + name), FILETYPE_NONE) << name;
    EXPECT_NE(ReadWholeFile(root + "Files/Debug.txt").find("\tRemoved 6 temporary file(s) of an unfinished save\r\n"),
              std::string::npos);
}

// Names that no save makes stay, and so do folders.
TEST_F(ProgramBody, StartUpKeepsWhatNoSaveMade) {
    const char* kept[] = {
        "Files/.Setup.ini.bak",            // not six characters
        "Files/.Setup.ini.Ab3dE9x",        // seven
        "Files/Setup.ini.Ab3dE9",          // not hidden
        "Files/.Setup.ini.Ab-dE9",         // a character mkostemp never writes
        "Files/088/.Setup.ini.Ab3dE9",     // the settings file lives in Files/ only
        "Files/.nuscores.dat.x1Y2z3",      // the score file lives in the game folder only
        "Files/.crash.dat.Ab3dE9",         // the marker lives in the game folder only
        "Files/088/.other.dat.Ab3dE9",     // no save of the game's
        "Files/088/.Zezoz Quorvane (Screenshot_14 Dec 2026_213817).png.Ab3dE9",   // screenshots go in Files/
        "Files/.Zezoz Quorvane (Screenshot_my best run).png.Ab3dE9",           // no time stamp
        "Files/.Zezoz Quorvane (Screenshot_14 Dec 2026_213817) (1).png.Ab3dE9",   // numbers start at 2
        "Files/.Zezoz Quorvane (Screenshot_14 Dec 2026_213817) (02).png.Ab3dE9",
        "Files/.Zezoz Quorvane (Screenshot_14 Dec 2026_213817).jpg.Ab3dE9",
        "Files/.Zezoz Quorvane (Screenshot_14 Dec 2026_213817).png.bak",
        "Files/Zezoz Quorvane (Screenshot_14 Dec 2026_213817).png",             // a screenshot itself
    };
    for (const char* name : kept) ASSERT_TRUE(WriteFileAtomic(root + name, "someone else's"));
    ASSERT_TRUE(CreateDir(root + "Files/088/.nuscores.dat.Folder"));   // a folder is never removed
    Run();
    for (const char* name : kept) EXPECT_EQ(ReadWholeFile(root + name), "someone else's") << name;
    EXPECT_EQ(FileType(root + "Files/088/.nuscores.dat.Folder"), FILETYPE_DIR);
    EXPECT_EQ(ReadWholeFile(root + "Files/Debug.txt").find("Removed"), std::string::npos);
}

// A file of the player's that is there but that the player may not read
// (another user's, left by one start with more rights): the line that tells
// of it at start, and the one that every save of it then gives.
struct Unreadable {
    const char* label;
    const char* file;       // below the application folder
    const char* readLine;   // in the log
    const char* keptLine;
    const char* readMessage;   // on stderr and the message line
    const char* savedMessage;
};

void PrintTo(const Unreadable& u, std::ostream* os) { *os << u.label; }

class UnreadableFileAtStart : public ProgramBody, public ::testing::WithParamInterface<Unreadable> {};

// The start says so and goes on from the defaults and an empty history, and
// no save of the run writes over the file or takes it from its owner.
TEST_P(UnreadableFileAtStart, IsToldAndNeverWrittenOver) {
    const Unreadable& u = GetParam();
    const std::string file = root + u.file;
    const std::string theirs = "[Audio]\r\nMaster = 77\r\nforty scrambled records and an account\r\n";
    ASSERT_TRUE(WriteFileAtomic(file, theirs));
    static std::set<std::string> told;
    told.clear();
    headless::OnFrame([](int) {
        for (const ment& line : comments) told.insert(line.txt);
    });
    std::string errors;
    {
        UnreadableFile unreadable(file);
        if (!unreadable.Holds()) GTEST_SKIP() << "this process reads any file";
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Run(), 0);
        errors = ::testing::internal::GetCapturedStderr();
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, unreadable.Owner());
        EXPECT_EQ(st.st_mode & 07777, 0u);
    }
    EXPECT_EQ(ReadWholeFile(file), theirs);
    EXPECT_EQ(Options[11], 50);
    EXPECT_TRUE(Highscores.empty());
    EXPECT_EQ(RegName, "");
    std::string log = ReadWholeFile(root + "Files/Debug.txt");
    EXPECT_TRUE(HoldsInOrder(log, {"Loading\r\n", std::string(u.readLine) + "\r\n", "Finished Loading\r\n",
                                   std::string(u.keptLine) + "\r\n", "Play again, soon!!\r\n"}))
        << log;
    EXPECT_EQ(log.find("\tReading Setup File"), std::string::npos);
    EXPECT_EQ(errors, std::string(u.readMessage) + "\n" + u.savedMessage + "\n");
    EXPECT_TRUE(told.count(u.readMessage));
    EXPECT_TRUE(told.count(u.savedMessage));
    // The other file is written as always.
    const std::string other = std::string(u.file) == "Files/Setup.ini" ? "Files/088/nuscores.dat" : "Files/Setup.ini";
    EXPECT_NE(ReadWholeFile(root + other), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileAtStart,
    ::testing::Values(Unreadable{"Settings", "Files/Setup.ini", "\tSettings could not be read: Setup.ini is kept as it is",
                                 "\tKept Setup.ini as it was: it could not be read", "Settings could not be read",
                                 "Settings could not be saved"},
                      Unreadable{"Scores", "Files/088/nuscores.dat", "\tScores could not be read: nuscores.dat is kept as it is",
                                 "\tKept the score file nuscores.dat as it was: it could not be read",
                                 "Scores could not be read", "Scores could not be saved"}),
    PrintedName());

// Settings and score files of 32 MB, nearly all line ends (LF or zero
// bytes, which also end a line), whose last line still counts. Reading one
// may hold the file and little more: a string per line costs 32 bytes or
// more for every byte of the file.
struct Hollow {
    const char* label;
    char filler;
    bool scores;    // the score file, else the settings file
};

void PrintTo(const Hollow& h, std::ostream* os) { *os << h.label; }

class HollowFile : public ShellFixture, public ::testing::WithParamInterface<Hollow> {
protected:
    bool OpenDisplay() override { return false; }
};

TEST_P(HollowFile, CostsLittleMoreThanItsSizeAndItsLastLineCounts) {
    const Hollow& h = GetParam();
    const size_t size = size_t(32) << 20;
    GetUniqueKey();
    Scores last;
    last.Name = "Last";
    last.Score = 4321;
    last.Timestamp = 99;
    const std::string head = h.scores ? Scramble("me|pw", RegKey) + "\r\n" : "Width=1024\r\n";
    const std::string tail = h.scores ? Scramble(ScoreRecordText(last)) + "\r\n" : "Master = 77\r\n";
    const std::string path = h.scores ? GamePath + "nuscores.dat" : FilesPath + "Setup.ini";
    {
        std::ofstream out(path, std::ios::binary);
        out << head;
        const std::string block(1 << 20, h.filler);
        for (size_t at = 0; at < size; at += block.size()) out << block;
        out << tail;
    }
    PeakMemory peak;
    if (!peak.Start()) GTEST_SKIP() << "the kernel keeps no resettable peak here";
    if (h.scores) LoadScores();
    else ReadSetupFile();
    const long long growth = peak.Growth();
    EXPECT_LT(growth, 3 * (long long)size) << "the peak grew by " << growth / (1 << 20) << " MB";
    if (h.scores) {
        EXPECT_EQ(RegName, "me");
        EXPECT_EQ(RegPass, "pw");
        ASSERT_EQ(Highscores.size(), 1u);
        EXPECT_EQ(Highscores.front().Name, "Last");
        EXPECT_EQ(Highscores.front().Score, 4321);
    } else {
        EXPECT_EQ(Options[5], 1024);
        EXPECT_EQ(Options[11], 77);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HollowFile,
                         ::testing::Values(Hollow{"SettingsOfLineFeeds", '\n', false},
                                           Hollow{"SettingsOfZeroBytes", '\0', false},
                                           Hollow{"ScoresOfLineFeeds", '\n', true},
                                           Hollow{"ScoresOfZeroBytes", '\0', true}),
                         PrintedName());
}  // namespace
