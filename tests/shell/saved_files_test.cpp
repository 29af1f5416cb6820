// The files the game saves and what stands beside them: saves cut off at
// their rename and the start-up clean-up of their temporaries, files that
// are there but cannot be read, and files of millions of empty lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scores/scores.h"
#include "support/access_list.h"
#include "support/cut_at_rename.h"
#include "support/file_modes.h"
#include "support/game_saves.h"
#include "support/in_order.h"
#include "support/other_account.h"
#include "support/param_name.h"
#include "support/peak_memory.h"
#include "support/program_body.h"
#include "support/saved_files.h"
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

// A settings or score file kept elsewhere through a link (the link's folder
// made too): its saves make their temporaries beside the file it names.
void LinkSavedFile(const char* file, const char* text) {
    CreateDir(AppFolder() + "elsewhere");
    symlink(text, (AppFolder() + file).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Saves, CutOffSave,
    ::testing::Values(CutSave{"Settings", "Setup.ini", "Files/", StartUp, [] { SaveIni(); }},
                      CutSave{"Scores", "nuscores.dat", "Files/088/", StartUp, [] { SaveScores(); }},
                      // The marker that the display is opening, at the start's first rename.
                      CutSave{"CrashMarker", "crash.dat", "Files/088/", [] {}, StartUp},
                      CutSave{"Screenshot", "Zezoz Quorvane (Screenshot_", "Files/", StartUp, [] { SaveScreenshot(); }},
                      CutSave{"LinkedSettings", "settings.ini", "elsewhere/",
                              [] {
                                  LinkSavedFile("Files/Setup.ini", "../elsewhere/settings.ini");
                                  StartUp();
                              },
                              [] { SaveIni(); }},
                      CutSave{"LinkedScores", "nuscores.dat", "elsewhere/",
                              [] {
                                  LinkSavedFile("Files/088/nuscores.dat", "../../elsewhere/nuscores.dat");
                                  StartUp();
                              },
                              [] { SaveScores(); }}),
    PrintedName());

// Leftovers of every kind of save, named as the writer names its
// temporaries ("." + name + ".zezoz-save-" + six letters or digits), all
// go at the next start.
TEST_F(ProgramBody, StartUpRemovesTheLeftoversOfEverySave) {
    const char* stale[] = {
        "Files/.Setup.ini.zezoz-save-a1B2c3",
        "Files/088/.nuscores.dat.zezoz-save-ZZZZZZ",
        "Files/088/.crash.dat.zezoz-save-000000",
        "Files/.Zezoz Quorvane (Screenshot_14 Dec 2026_213817).png.zezoz-save-Qw3rTy",
        "Files/.Zezoz Quorvane (Screenshot_01 Jan 2027_000000) (2).png.zezoz-save-abcdef",
        "Files/.Zezoz Quorvane (Screenshot_31 Oct 2026_235959) (9999).png.zezoz-save-XyZ123",
    };
    for (const char* name : stale) ASSERT_TRUE(WriteFileAtomic(root + name, "cut off"));
    Run();
    for (const char* name : stale) EXPECT_EQ(FileType(root + name), FILETYPE_NONE) << name;
    EXPECT_NE(ReadWholeFile(root + "Files/Debug.txt").find("\tRemoved 6 temporary file(s) of an unfinished save\r\n"),
              std::string::npos);
}

// Names that no save makes stay, and so do folders: a player's hidden
// copies, whatever six letters or digits they end in, and temporaries of
// the earlier shape, which cost a few bytes where a wrong guess costs a
// player's file.
TEST_F(ProgramBody, StartUpKeepsWhatNoSaveMade) {
    const char* kept[] = {
        "Files/.Setup.ini.backup",
        "Files/088/.nuscores.dat.backup",
        "Files/.Setup.ini.abc123",
        "Files/.Setup.ini.before",
        "Files/088/.nuscores.dat.oldest",
        "Files/088/.nuscores.dat.copy01",
        "Files/088/.crash.dat.a1B2c3",                                            // the earlier shape
        "Files/.Zezoz Quorvane (Screenshot_14 Dec 2026_213817).png.Qw3rTy",
        "Files/.Setup.ini.zezoz-save-bak",                                        // not six characters
        "Files/.Setup.ini.zezoz-save-Ab3dE9x",                                    // seven
        "Files/Setup.ini.zezoz-save-Ab3dE9",                                      // not hidden
        "Files/.Setup.ini.zezoz-save-Ab-dE9",                                     // a character the writer never writes
        "Files/.Setup.ini.zezoz-Ab3dE9",                                          // not the whole mark
        "Files/088/.Setup.ini.zezoz-save-Ab3dE9",     // the settings file lives in Files/ only
        "Files/.nuscores.dat.zezoz-save-x1Y2z3",      // the score file lives in the game folder only
        "Files/.crash.dat.zezoz-save-Ab3dE9",         // the marker lives in the game folder only
        "Files/088/.other.dat.zezoz-save-Ab3dE9",     // no save of the game's
        "Files/088/.Zezoz Quorvane (Screenshot_14 Dec 2026_213817).png.zezoz-save-Ab3dE9",   // screenshots go in Files/
        "Files/.Zezoz Quorvane (Screenshot_my best run).png.zezoz-save-Ab3dE9",           // no time stamp
        "Files/.Zezoz Quorvane (Screenshot_14 Dec 2026_213817) (1).png.zezoz-save-Ab3dE9",   // numbers start at 2
        "Files/.Zezoz Quorvane (Screenshot_14 Dec 2026_213817) (02).png.zezoz-save-Ab3dE9",
        "Files/.Zezoz Quorvane (Screenshot_14 Dec 2026_213817).jpg.zezoz-save-Ab3dE9",
        "Files/Zezoz Quorvane (Screenshot_14 Dec 2026_213817).png",             // a screenshot itself
    };
    for (const char* name : kept) ASSERT_TRUE(WriteFileAtomic(root + name, "someone else's"));
    ASSERT_TRUE(CreateDir(root + "Files/088/.nuscores.dat.zezoz-save-Folder"));   // a folder is never removed
    Run();
    for (const char* name : kept) EXPECT_EQ(ReadWholeFile(root + name), "someone else's") << name;
    EXPECT_EQ(FileType(root + "Files/088/.nuscores.dat.zezoz-save-Folder"), FILETYPE_DIR);
    EXPECT_EQ(ReadWholeFile(root + "Files/Debug.txt").find("Removed"), std::string::npos);
}

// What stands in a saved file's place that the game cannot read: a file of
// another user's that the player may not read (left by one start with more
// rights), or something that is no regular file at all.
enum class Stand { AnotherUsersFile, Fifo, DeviceLink, Folder };

struct Unreadable {
    const SavedFile* saved;
    Stand stand;
};

void PrintTo(const Unreadable& u, std::ostream* os) {
    static const char* const stands[] = {"OfAnotherUser", "Fifo", "DeviceLink", "Folder"};
    *os << u.saved->label << stands[int(u.stand)];
}

// Whether what was made at path is still there as it was made.
::testing::AssertionResult StandsAsMade(Stand stand, const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return ::testing::AssertionFailure() << "gone";
    switch (stand) {
    case Stand::AnotherUsersFile: return ::testing::AssertionSuccess();    // checked by its bytes
    case Stand::Fifo:
        if (S_ISFIFO(st.st_mode)) return ::testing::AssertionSuccess();
        break;
    case Stand::DeviceLink:
        if (LinkTextOf(path) == "/dev/zero") return ::testing::AssertionSuccess();
        break;
    case Stand::Folder:
        if (S_ISDIR(st.st_mode) && std::filesystem::is_empty(path)) return ::testing::AssertionSuccess();
        break;
    }
    return ::testing::AssertionFailure() << "now of mode " << std::oct << st.st_mode;
}

class UnreadableFileAtStart : public ProgramBody, public ::testing::WithParamInterface<Unreadable> {};

// The start says so and goes on from the defaults and an empty history, and
// no save of the run writes over the file, takes it from its owner, or
// makes a file from a FIFO, a device or a folder. Nothing blocks on a FIFO.
TEST_P(UnreadableFileAtStart, IsToldAndNeverWrittenOver) {
    const SavedFile& u = *GetParam().saved;
    const Stand stand = GetParam().stand;
    const std::string file = root + u.file;
    const std::string theirs = "[Audio]\r\nMaster = 77\r\nforty scrambled records and an account\r\n";
    static std::set<std::string> told;
    told.clear();
    headless::OnFrame([](int) {
        for (const ment& line : comments) told.insert(line.txt);
    });
    std::optional<UnreadableFile> unreadable;
    switch (stand) {
    case Stand::AnotherUsersFile:
        ASSERT_TRUE(WriteFileAtomic(file, theirs));
        unreadable.emplace(file);
        if (!unreadable->Holds()) GTEST_SKIP() << "this process reads any file";
        break;
    case Stand::Fifo: ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); break;
    case Stand::DeviceLink: ASSERT_EQ(symlink("/dev/zero", file.c_str()), 0); break;
    case Stand::Folder: ASSERT_TRUE(CreateDir(file)); break;
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run(), 0);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    if (unreadable) {
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, unreadable->Owner());
        EXPECT_EQ(st.st_mode & 07777, 0u);
        unreadable.reset();
        EXPECT_EQ(ReadWholeFile(file), theirs);
    }
    EXPECT_TRUE(StandsAsMade(stand, file));
    EXPECT_EQ(HiddenBelow(file.substr(0, file.rfind('/') + 1)), std::vector<std::string>{}) << "a temporary was left";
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
    const std::string other = &u == &SettingsFile ? ScoreFile.file : SettingsFile.file;
    EXPECT_NE(ReadWholeFile(root + other), "");
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFileAtStart,
                         ::testing::Values(Unreadable{&SettingsFile, Stand::AnotherUsersFile},
                                           Unreadable{&SettingsFile, Stand::Fifo},
                                           Unreadable{&SettingsFile, Stand::DeviceLink},
                                           Unreadable{&SettingsFile, Stand::Folder},
                                           Unreadable{&ScoreFile, Stand::AnotherUsersFile},
                                           Unreadable{&ScoreFile, Stand::Fifo},
                                           Unreadable{&ScoreFile, Stand::DeviceLink},
                                           Unreadable{&ScoreFile, Stand::Folder}),
                         PrintedName());

// Where the last link of a chain points: at a file that is there, at none
// in a folder that is, or into a folder that is not there.
enum class Target { There, Dangling, InAMissingFolder };

// A settings or score file kept elsewhere through a link: the links in the
// order they are followed (the first is the saved file's own place; a text
// starting with '@' counts from the application folder), and the file the
// last one names, below the application folder. The run reads it, and its
// saves write it; every link stays.
struct Linked {
    const char* label;
    const SavedFile* saved;
    std::vector<std::pair<const char*, const char*>> links;
    const char* target;
    Target stands;
};

void PrintTo(const Linked& l, std::ostream* os) { *os << l.label; }

class LinkedFileAtStart : public ProgramBody, public ::testing::WithParamInterface<Linked> {};

TEST_P(LinkedFileAtStart, IsReadAndSavedWhereTheLinkPointsAndTheLinkStays) {
    const Linked& l = GetParam();
    const bool scores = l.saved == &ScoreFile;
    const std::string target = root + l.target;
    for (const char* folder : {"elsewhere", "hop"}) ASSERT_TRUE(CreateDir(root + folder));
    if (l.stands == Target::There) {
        ASSERT_TRUE(WriteFileAtomic(target, scores ? ScoreBytes(true) : SettingsBytes));
        ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    }
    std::vector<std::string> texts;
    for (const auto& [at, text] : l.links) {
        texts.push_back(text[0] == '@' ? root + (text + 1) : std::string(text));
        ASSERT_EQ(symlink(texts.back().c_str(), (root + at).c_str()), 0) << at;
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run(), 0);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    for (size_t i = 0; i < texts.size(); i++) EXPECT_EQ(LinkTextOf(root + l.links[i].first), texts[i]) << l.links[i].first;
    if (l.stands == Target::There) {
        EXPECT_EQ(errors, "");
        if (scores) {
            EXPECT_EQ(RegName, "me");
            EXPECT_EQ(Highscores.size(), 1u);
            EXPECT_EQ(ReadWholeFile(target), ScoreBytes(false));
        } else {
            EXPECT_EQ(Options[11], 77);
            const std::string saved = ReadWholeFile(target);
            EXPECT_EQ(saved.rfind("[Graphics]\r\n", 0), 0u) << saved;
            EXPECT_NE(saved.find("\r\nMaster = 77\r\n"), std::string::npos);
        }
        struct stat st {};
        ASSERT_EQ(lstat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    } else if (l.stands == Target::Dangling) {
        // A dangling link gets the file it names, as a new file of its kind.
        EXPECT_EQ(errors, "");
        const std::string saved = ReadWholeFile(target);
        EXPECT_EQ(saved.rfind(scores ? Scramble("|", RegKey) + "\r\n" : "[Graphics]\r\n", 0), 0u) << saved;
        struct stat st {};
        ASSERT_EQ(lstat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, scores ? 0600u : UsualNewMode());
    } else {
        // The folder the link names is not there: the save fails, as any
        // save that cannot make its temporary.
        EXPECT_EQ(errors, std::string(l.saved->savedMessage) + "\n");
        EXPECT_EQ(FileType(root + "nowhere"), FILETYPE_NONE);
    }
    EXPECT_EQ(HiddenBelow(root), std::vector<std::string>{}) << "a temporary was left";
}

INSTANTIATE_TEST_SUITE_P(
    Files, LinkedFileAtStart,
    ::testing::Values(
        Linked{"SettingsLink", &SettingsFile, {{"Files/Setup.ini", "../elsewhere/settings.ini"}}, "elsewhere/settings.ini",
               Target::There},
        Linked{"ScoresChain",
               &ScoreFile,
               {{"Files/088/nuscores.dat", "@hop/scores"}, {"hop/scores", "../elsewhere/nuscores.dat"}},
               "elsewhere/nuscores.dat",
               Target::There},
        Linked{"SettingsDangling", &SettingsFile, {{"Files/Setup.ini", "../elsewhere/made.ini"}}, "elsewhere/made.ini",
               Target::Dangling},
        Linked{"ScoresDangling", &ScoreFile, {{"Files/088/nuscores.dat", "@elsewhere/made.dat"}}, "elsewhere/made.dat",
               Target::Dangling},
        Linked{"SettingsIntoAMissingFolder", &SettingsFile, {{"Files/Setup.ini", "../nowhere/settings.ini"}},
               "nowhere/settings.ini", Target::InAMissingFolder},
        Linked{"ScoresIntoAMissingFolder", &ScoreFile, {{"Files/088/nuscores.dat", "../../nowhere/nuscores.dat"}},
               "nowhere/nuscores.dat", Target::InAMissingFolder}),
    PrintedName());

// A settings or score file that belongs to the player and the players'
// group, saved by a run of root's (the game started once with more rights)
// or of another member of the group that shares it; directly, or the file a
// link names.
struct Owned {
    const char* label;
    const SavedFile* saved;
    const Account* saver;    // none: root
    bool linked;
    mode_t mode;
};

void PrintTo(const Owned& o, std::ostream* os) { *os << o.label; }

class OwnedFileAtStart : public ProgramBody, public ::testing::WithParamInterface<Owned> {};

// The run reads the file and saves it as always, and the file stays the
// player's: root's save keeps its owner and group, a group member's its
// group; its mode stays as it was. Nothing is said: nothing failed.
TEST_P(OwnedFileAtStart, IsSavedAndStaysThePlayers) {
    const Owned& o = GetParam();
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another account needs root";
    const bool scores = o.saved == &ScoreFile;
    const std::string link = root + o.saved->file;
    std::string file = link;
    if (o.linked) {
        ASSERT_TRUE(CreateDir(root + "elsewhere"));
        file = root + (scores ? "elsewhere/nuscores.dat" : "elsewhere/settings.ini");
        ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    }
    ASSERT_TRUE(WriteFileAtomic(file, scores ? ScoreBytes(true) : SettingsBytes));
    if (o.saver) {    // the saver's application folder, the player's file in it
        ASSERT_TRUE(GiveTree(root, *o.saver));
    }
    ASSERT_EQ(chown(file.c_str(), ThePlayer.uid, PlayersGroup), 0);
    ASSERT_EQ(chmod(file.c_str(), o.mode), 0);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(o.saver ? RunAs(*o.saver, [this] { return Run(); }) : Run(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::string saved = ReadWholeFile(file);
    if (scores) {
        EXPECT_EQ(saved, ScoreBytes(false));
    } else {
        EXPECT_EQ(saved.rfind("[Graphics]\r\n", 0), 0u) << saved;
        EXPECT_NE(saved.find("\r\nMaster = 77\r\n"), std::string::npos) << saved;
    }
    if (o.linked) {
        EXPECT_EQ(LinkTextOf(link), file);
    }
    struct stat st {};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, o.saver ? o.saver->uid : ThePlayer.uid);
    EXPECT_EQ(st.st_gid, PlayersGroup);
    EXPECT_EQ(st.st_mode & 07777, o.mode);
    EXPECT_EQ(HiddenBelow(root), std::vector<std::string>{}) << "a temporary was left";
}

INSTANTIATE_TEST_SUITE_P(
    Files, OwnedFileAtStart,
    ::testing::Values(Owned{"SettingsSavedByRoot", &SettingsFile, nullptr, false, 0640},
                      Owned{"ScoresSavedByRoot", &ScoreFile, nullptr, false, 0600},
                      Owned{"LinkedSettingsSavedByRoot", &SettingsFile, nullptr, true, 0640},
                      Owned{"LinkedScoresSavedByRoot", &ScoreFile, nullptr, true, 0600},
                      Owned{"SharedSettingsSavedByAGroupMember", &SettingsFile, &AnotherPlayer, false, 0660},
                      Owned{"LinkedSharedScoresSavedByAGroupMember", &ScoreFile, &AnotherPlayer, true, 0660}),
    PrintedName());

class NewFileInAListedFolder : public ProgramBody, public ::testing::WithParamInterface<const SavedFile*> {};

// Files/ and the game folder carry a default access list that lets another
// player read and write what is made in them. The settings or score file
// that a run makes there comes out as a plain create of the same mode
// (0666, or 0600 for the score file) comes out beside it: the same mode
// and the same access list, so the named player may use what the list
// gives them.
TEST_P(NewFileInAListedFolder, GetsWhatAPlainCreateGets) {
    const bool scores = GetParam() == &ScoreFile;
    const std::string file = root + GetParam()->file;
    const std::string folder = file.substr(0, file.rfind('/') + 1), plain = folder + "plain";
    const std::string list = AccessList({{OwnerEntry, 7, NoOne},
                                         {UserEntry, 6, AnotherPlayer.uid},
                                         {GroupEntry, 5, NoOne},
                                         {MaskEntry, 7, NoOne},
                                         {OthersEntry, 5, NoOne}});
    if (setxattr(folder.c_str(), DefaultAccessListAttribute, list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "no access lists on this file system";
    const int made = open(plain.c_str(), O_CREAT | O_EXCL | O_WRONLY, scores ? 0600 : 0666);
    ASSERT_GE(made, 0);
    close(made);

    ASSERT_EQ(Run(), 0);
    struct stat st {}, plainSt {};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    ASSERT_EQ(lstat(plain.c_str(), &plainSt), 0);
    EXPECT_EQ(st.st_mode & 07777, plainSt.st_mode & 07777);
    EXPECT_NE(AccessListOfFile(plain), "") << "the folder's list gave the plain file none";
    EXPECT_EQ(AccessListOfFile(file), AccessListOfFile(plain));
}

INSTANTIATE_TEST_SUITE_P(Files, NewFileInAListedFolder, ::testing::Values(&SettingsFile, &ScoreFile),
                         SavedFileName);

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
