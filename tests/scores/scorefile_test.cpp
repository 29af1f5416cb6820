// The score file "nuscores.dat" and the record text, on the headless shell
// with the game folder of a fresh application folder as the current folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "scores/scores.h"
#include "support/shell_fixture.h"
#include "test_records.h"
#include "support/param_name.h"
#include "support/lines_of.h"

namespace fs = std::filesystem;

namespace {

class ScoreFile : public ShellFixture {
protected:
    fs::path dir;   // the game folder, the current folder of every test
    bool OpenDisplay() override { return false; }
    void SetUp() override {
        ShellFixture::SetUp();
        dir = fs::path(CurrentDir());
        GetUniqueKey();
        Highscores.clear();
        RegName = RegPass = "";
        MyName = "Player";
    }
    std::string FileBytes() {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes((dir / "nuscores.dat").string(), bytes));
        return bytes;
    }
    void WriteBytes(const std::string& bytes) {
        ASSERT_TRUE(WriteFileAtomic((dir / "nuscores.dat").string(), bytes));
    }
};

// The Best part: Best[1..30] joined by "|", from the given values.
std::string Bests(std::vector<int> values) {
    values.resize(30, 0);
    std::string s;
    for (size_t i = 0; i < values.size(); i++) s += (i ? "|" : "") + std::to_string(values[i]);
    return s;
}

// A file's permission bits in octal, as ls and chmod show them.
std::string Mode(const fs::path& file) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(fs::status(file).permissions()));
    return text;
}

}  // namespace

TEST_F(ScoreFile, RecordTextInBothForms) {
    Scores r = Rec("Ann", 1234, 62345678901, 2);
    r.Quit = 1;
    r.Best[2] = 7;
    r.Best[6] = 40;
    std::string sep = std::string(";]*-") + char(0xA3) + "?Z74jX1%";
    ASSERT_EQ(BestsSeparator, sep);
    ASSERT_EQ(BestsSeparator.size(), 13u);
    EXPECT_EQ(ScoreRecordText(r), "1234|Ann|0|62345678901|0|2|0|1" + sep + Bests({0, 7, 0, 0, 0, 40}));
    EXPECT_EQ(ScoreRecordText(r, true), "1234|Ann|0|62345678901|0|2|0|1|" + sep + "|" + Bests({0, 7, 0, 0, 0, 40}));
    Scores neg = Rec("x", -5, -1, -3);
    EXPECT_EQ(ScoreRecordText(neg).substr(0, 19), "-5|x|0|-1|0|-3|0|0" + sep.substr(0, 1));
}

TEST_F(ScoreFile, ExactBytesOfASmallHistory) {
    // Worked out separately from the scrambler's description and constants.
    RegName = "Ann";
    RegPass = "pw";
    Scores r = Rec("Ann", 1234, 62345678901, 2);
    r.Quit = 1;
    r.Best[2] = 7;
    r.Best[3] = 3;
    r.Best[4] = 2;
    r.Best[6] = 40;
    Highscores.push_back(r);
    SaveScores();
    EXPECT_EQ(FileBytes(),
              "2672101F6B425F50542E4D72617A0A610263\r\n"
              "7641655B426E3A3C4C126E54005D387A5C6644387C2C64007B1B7825520F2507024B1D754C684158"
              "703A2E3845235E580873436F2636102B233F6C62714A767F46731A4B1355710E352B6E3D59275F35"
              "016B72782548764509555727675E3817C002320218211F3B6F7903352D1A4170126D75\r\n");
    // Read back: every field but Best[1].
    Highscores.clear();
    RegName = RegPass = "";
    LoadScores();
    EXPECT_EQ(RegName, "Ann");
    EXPECT_EQ(RegPass, "pw");
    ASSERT_EQ(Highscores.size(), 1u);
    const Scores& back = Highscores.front();
    EXPECT_EQ(back.Score, 1234);
    EXPECT_EQ(back.Timestamp, 62345678901);
    EXPECT_EQ(back.GameMode, 2);
    EXPECT_EQ(back.Quit, 1);
    EXPECT_EQ(back.Best[2], 7);
    EXPECT_EQ(back.Best[6], 40);
    EXPECT_EQ(MyName, "Ann");
}

TEST_F(ScoreFile, EmptyHistoryAndEmptyAccount) {
    SaveScores();
    std::string bytes = FileBytes();
    EXPECT_EQ(bytes, Scramble("|", RegKey) + "\r\n");
    RegName = RegPass = "stale";
    Highscores.push_back(Rec("gone", 1, 1));
    LoadScores();
    EXPECT_EQ(RegName, "");
    EXPECT_EQ(RegPass, "");
    EXPECT_TRUE(Highscores.empty());
    EXPECT_EQ(MyName, "Player");
}

TEST_F(ScoreFile, MissingFileChangesNothing) {
    RegName = "Keep";
    Highscores.push_back(Rec("kept", 1, 1));
    LoadScores();
    EXPECT_EQ(RegName, "Keep");
    EXPECT_EQ(Names(Highscores), std::vector<std::string>{"kept"});
}

TEST_F(ScoreFile, SavesNewestFirstWithoutOnlineRecordsAndKeepsTies) {
    Highscores = {Rec("old", 10, 100), Rec("online", 99, 300, -1), Rec("tieA", 20, 200), Rec("new", 30, 300),
                  Rec("tieB", 21, 200)};
    SaveScores();
    std::vector<std::string> lines = LinesOf(FileBytes());
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    ASSERT_EQ(lines.size(), 5u);   // the account and four local records
    for (size_t i = 1; i < lines.size(); i++)
        EXPECT_EQ(Unscramble(lines[i]).find("online"), std::string::npos);
    Highscores.clear();
    LoadScores();
    EXPECT_EQ(Names(Highscores), (std::vector<std::string>{"new", "tieA", "tieB", "old"}));
    EXPECT_EQ(MyName, "new");
}

TEST_F(ScoreFile, DamagedLinesLoseOnlyThemselves) {
    RegName = "Ann";
    RegPass = "pw";
    Highscores = {Rec("c", 3, 300), Rec("b", 2, 200), Rec("a", 1, 100)};
    SaveScores();
    std::string bytes = FileBytes();
    std::vector<std::string> lines = LinesOf(bytes);
    ASSERT_GE(lines.size(), 4u);

    // One changed digit in the second record's line.
    std::vector<std::string> damaged(lines.begin(), lines.begin() + 4);
    damaged[2][10] = damaged[2][10] == '0' ? '1' : '0';
    WriteBytes(JoinLinesCRLF(damaged));
    LoadScores();
    EXPECT_EQ(Names(Highscores), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(RegName, "Ann");

    // A file cut off in the middle of its last line.
    WriteBytes(bytes.substr(0, bytes.size() - lines[3].size() / 2 - 2));
    LoadScores();
    EXPECT_EQ(Names(Highscores), (std::vector<std::string>{"c", "b"}));

    // A damaged account line reads as "XXX" for both texts.
    damaged = std::vector<std::string>(lines.begin(), lines.begin() + 4);
    damaged[0][4] = damaged[0][4] == '0' ? '1' : '0';
    WriteBytes(JoinLinesCRLF(damaged));
    LoadScores();
    EXPECT_EQ(RegName, "XXX");
    EXPECT_EQ(RegPass, "XXX");
    EXPECT_EQ(Names(Highscores), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(ScoreFile, RecordTextQuirksOfTheFileForm) {
    // Blanks around a name go; a "|" in a name shifts the fields after it;
    // a "|" in the password cuts it; negative small fields read as positive.
    RegName = "Ann";
    RegPass = "p|w";
    Scores blanks = Rec("  Bo  ", 5, 300);
    Scores bar = Rec("A|B", 7, 200);
    bar.Badges = 4;
    bar.Best[3] = 9;
    Highscores = {blanks, bar};
    SaveScores();
    // A hand-made line with a negative Quit and Level.
    std::vector<std::string> lines = LinesOf(FileBytes());
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    lines.push_back(Scramble("8|Neg|0|100|-2|1|0|-1" + BestsSeparator + Bests({0, -6})));
    WriteBytes(JoinLinesCRLF(lines));
    LoadScores();
    EXPECT_EQ(RegPass, "p");
    ASSERT_EQ(Highscores.size(), 3u);
    // Newest first: the split record now carries the time stamp 4.
    auto it = Highscores.begin();
    EXPECT_EQ(it->Name, "Bo");
    ++it;
    EXPECT_EQ(it->Name, "Neg");
    EXPECT_EQ(it->Level, 2);
    EXPECT_EQ(it->Quit, 1);
    EXPECT_EQ(it->Best[2], 6);
    ++it;
    // "7|A|B|4|200|0|0|0|0": Name "A", Badges read from "B" (0), Timestamp 4.
    EXPECT_EQ(it->Name, "A");
    EXPECT_EQ(it->Badges, 0);
    EXPECT_EQ(it->Timestamp, 4);
    EXPECT_EQ(it->Level, 200);
    EXPECT_EQ(it->Best[3], 9);
}

TEST_F(ScoreFile, AWriteThatSucceedsQueuesNoMessage) {
    Highscores = {Rec("a", 1, 1)};
    comments.clear();
    EXPECT_EQ(SaveScores(), 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "nuscores.dat"));
    EXPECT_TRUE(comments.empty());
}

// The score file's first line is the account, so a new score file is its
// owner's alone; one that exists keeps the mode it has, and the settings
// file, which holds no secret, gets the usual mode.
TEST_F(ScoreFile, ANewFileIsReadableByItsOwnerOnly) {
    mode_t oldMask = umask(022);
    RegName = "Ann";
    RegPass = "secret";
    Highscores = {Rec("a", 1, 1)};
    EXPECT_EQ(SaveScores(), 0);
    SaveIni();
    EXPECT_EQ(Mode(dir / "nuscores.dat"), "0600");
    EXPECT_EQ(Mode(FilesPath + "Setup.ini"), "0644");
    fs::permissions(dir / "nuscores.dat", fs::perms(0640));
    EXPECT_EQ(SaveScores(), 0);
    EXPECT_EQ(Mode(dir / "nuscores.dat"), "0640");
    umask(oldMask);
}

TEST_F(ScoreFile, ShortLinesAreReadAsTheyStand) {
    WriteBytes(Scramble("|", RegKey) + "\r\nab\r\n|\r\n");
    LoadScores();
    ASSERT_EQ(Highscores.size(), 1u);   // "|" gives an all-zero record, "ab" none
    EXPECT_EQ(Highscores.front().Score, 0);
    EXPECT_EQ(Highscores.front().Name, "");
}

TEST_F(ScoreFile, AFailedWriteKeepsTheOldFileAndTheProgramGoesOn) {
    // The score file's name is taken by a folder: the write cannot replace it.
    fs::create_directories(dir / "nuscores.dat" / "inside");
    Highscores = {Rec("a", 1, 1)};
    comments.clear();
    EXPECT_EQ(SaveScores(), -1);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments.back().txt, "Scores could not be saved");
    EXPECT_TRUE(fs::is_directory(dir / "nuscores.dat"));
    EXPECT_TRUE(fs::exists(dir / "nuscores.dat" / "inside"));
    EXPECT_NE(LogText().find("\tCould not write the score file nuscores.dat\r\n"), std::string::npos);
    LoadScores();   // not a file: nothing is read
    EXPECT_EQ(Names(Highscores), std::vector<std::string>{"a"});
}

namespace {

// An account line as it stands in the file, and the name and password it
// gives: field 1 and field 2 of the line split at "|", so fields past the
// second are passed over, and a line without a bar is both.
struct AccountCase {
    const char* name;
    const char* line;
    const char* regName;
    const char* regPass;
};
void PrintTo(const AccountCase& c, std::ostream* os) { *os << c.name; }

class AccountLine : public ScoreFile, public ::testing::WithParamInterface<AccountCase> {};

}  // namespace

TEST_P(AccountLine, GivesFieldsOneAndTwo) {
    const AccountCase& c = GetParam();
    WriteBytes(Scramble(c.line, RegKey) + "\r\n" + Scramble("5|Bo|0|7|0|0|0|0" + BestsSeparator + "1") + "\r\n");
    LoadScores();
    EXPECT_EQ(RegName, c.regName);
    EXPECT_EQ(RegPass, c.regPass);
    EXPECT_EQ(Names(Highscores), std::vector<std::string>{"Bo"}) << "the records after it are read";
}

INSTANTIATE_TEST_SUITE_P(Lines, AccountLine,
                         ::testing::Values(AccountCase{"ThreeFields", "ab|cd|pw", "ab", "cd"},
                                           AccountCase{"FourFields", "a|b|c|d", "a", "b"},
                                           AccountCase{"EmptyMiddle", "ab||pw", "ab", ""},
                                           AccountCase{"EmptyName", "|pw|x", "", "pw"},
                                           AccountCase{"NoBar", "solo", "solo", "solo"}),
                         PrintedName());
