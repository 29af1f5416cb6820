// Files: the kept current folder, line files read and written byte for byte,
// atomic writes that keep the old file on failure, and the log's line writer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <ostream>

#include "fixtures.h"
#include "platform/headless.h"
#include "support/cut_at_rename.h"
#include "support/file_modes.h"
#include "support/full_disk.h"
#include "support/held_save.h"
#include "support/lines_of.h"
#include "support/other_account.h"
#include "support/param_name.h"
#include "support/saved_files.h"

using fixtures::ReadBytes;
using fixtures::TempDir;
using fixtures::WriteBytes;

TEST(LineReader, EndsLinesAtLfZeroOrEndAndDropsEveryCr) {
    using V = std::vector<std::string>;
    EXPECT_EQ(LinesOf(""), V{});
    EXPECT_EQ(LinesOf("abc"), V{"abc"});
    EXPECT_EQ(LinesOf("abc\n"), V{"abc"});
    EXPECT_EQ(LinesOf("abc\r\n"), V{"abc"});
    EXPECT_EQ(LinesOf("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(LinesOf("a\n\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(LinesOf("\n"), V{""});
    EXPECT_EQ(LinesOf("a\rb\r\rc"), V{"abc"});
    EXPECT_EQ(LinesOf(std::string("a\0b", 3)), (V{"a", "b"}));
    EXPECT_EQ(LinesOf(std::string("a\0", 2)), V{"a"});
    EXPECT_EQ(LinesOf("\r"), V{""});
    EXPECT_EQ(LinesOf("x\xA3y\n"), V{"x\xA3y"});    // 8-bit characters pass
}

TEST(LineFiles, WriteThenReadByteForByte) {
    TempDir dir;
    std::vector<std::string> lines = {"[Graphics]", "Width = 800", "", "Name = \xA3\xFF", "last"};
    std::string bytes = JoinLinesCRLF(lines);
    EXPECT_EQ(bytes, "[Graphics]\r\nWidth = 800\r\n\r\nName = \xA3\xFF\r\nlast\r\n");
    ASSERT_TRUE(WriteFileAtomic(dir / "Setup.ini", bytes));
    EXPECT_EQ(ReadBytes(dir / "Setup.ini"), bytes);
    std::string back;
    ASSERT_TRUE(ReadFileBytes(dir / "Setup.ini", back));
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(LinesOf(back), lines);
}

TEST(LineFiles, ReadingAMissingFileFails) {
    TempDir dir;
    std::string out = "junk";
    EXPECT_FALSE(ReadFileBytes(dir / "nothing.txt", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ReadFileBytes(dir.path(), out));   // a folder is not a file
}

// A saved file that is not there is told apart from one that is there but
// cannot be read: only the first may be written anew.
TEST(LineFiles, AMissingFileIsToldApartFromAnUnreadableOne) {
    TempDir dir;
    WriteBytes(dir / "plain", "I am a file");
    WriteBytes(dir / "theirs", "kept");
    std::string out = "junk";
    EXPECT_EQ(ReadSavedFile(dir / "nothing", out), READ_MISSING);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ReadSavedFile(dir / "plain/below", out), READ_MISSING);
    {
        UnreadableFile unreadable(dir / "theirs");
        if (unreadable.Holds()) {
            EXPECT_EQ(ReadSavedFile(dir / "theirs", out), READ_FAILED);
            EXPECT_TRUE(out.empty());
            EXPECT_FALSE(ReadFileBytes(dir / "theirs", out));
        }
    }
    EXPECT_EQ(ReadSavedFile(dir / "theirs", out), READ_OK);
    EXPECT_EQ(out, "kept");
}

TEST(LineFiles, ALargeFileIsReadWhole) {
    // Longer than one read's buffer, and not a multiple of it.
    TempDir dir;
    std::string bytes;
    for (int i = 0; bytes.size() < 200000; i++) bytes += char('a' + i % 26);
    WriteBytes(dir / "big", bytes);
    std::string out;
    ASSERT_TRUE(ReadFileBytes(dir / "big", out));
    EXPECT_EQ(out, bytes);
}

TEST(AtomicWrite, ReplacesTheOldFileAndLeavesNoTemporary) {
    TempDir dir;
    WriteBytes(dir / "nuscores.dat", "old contents");
    ASSERT_TRUE(WriteFileAtomic(dir / "nuscores.dat", "new"));
    EXPECT_EQ(ReadBytes(dir / "nuscores.dat"), "new");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        files++;
    }
    EXPECT_EQ(files, 1);
}

TEST(AtomicWrite, FailsWhenTheParentIsAFile) {
    TempDir dir;
    WriteBytes(dir / "plain", "I am a file");
    EXPECT_FALSE(WriteFileAtomic(dir / "plain/Setup.ini", "x"));
    EXPECT_EQ(ReadBytes(dir / "plain"), "I am a file");
}

TEST(AtomicWrite, KeepsTheOldFileWhenTheTemporaryCannotBeMade) {
    // A name so long that the temporary's longer name exceeds the file
    // system's limit: the write fails even for root, the old file stays.
    TempDir dir;
    std::string name(250, 'n');
    WriteBytes(dir / name, "old");
    EXPECT_FALSE(WriteFileAtomic(dir / name, "new"));
    EXPECT_EQ(ReadBytes(dir / name), "old");
}

TEST(AtomicWrite, KeepsTheOldFileWhenTheDiskFillsUp) {
    // A file size limit stands in for a full disk; it binds root as well.
    // The platform starts as in the program: its signal set-up is what
    // turns the over-limit write into a failed save instead of SIGXFSZ.
    headless::UseHeadless();
    PlatformInit();
    TempDir dir;
    WriteBytes(dir / "nuscores.dat", "old score lines");
    bool ok = true;
    {
        FullDisk full;
        ASSERT_TRUE(full.Active());
        ok = WriteFileAtomic(dir / "nuscores.dat", std::string(1000, 'x'));
    }
    PlatformShutdown();
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadBytes(dir / "nuscores.dat"), "old score lines");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        files++;
    }
    EXPECT_EQ(files, 1) << "the temporary file is removed";
}

TEST(AtomicWrite, KeepsTheOldFileInAFolderThatIsNotWritable) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    CreateDir(dir / "ro");
    WriteBytes(dir / "ro/Setup.ini", "old");
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(WriteFileAtomic(dir / "ro/Setup.ini", "new"));
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(dir / "ro/Setup.ini"), "old");
}

// An existing file keeps its mode whether or not the write is owner-only.
TEST(AtomicWrite, KeepsTheFileMode) {
    TempDir dir;
    for (bool ownerOnly : {false, true}) {
        WriteBytes(dir / "f", "a");
        std::filesystem::permissions(dir / "f", std::filesystem::perms(0640));
        ASSERT_TRUE(WriteFileAtomic(dir / "f", "b", ownerOnly));
        EXPECT_EQ(std::filesystem::status(dir / "f").permissions(), std::filesystem::perms(0640)) << ownerOnly;
    }
}

// Whether path is a link holding text, as it was made.
::testing::AssertionResult IsLinkTo(const std::string& path, const std::string& text) {
    const std::string now = LinkTextOf(path);
    if (now.empty()) return ::testing::AssertionFailure() << path << " is no longer a link";
    if (now != text) return ::testing::AssertionFailure() << path << " now names " << now;
    return ::testing::AssertionSuccess();
}

// A saved file reached through links: the links in the order they are
// followed (the first is the path saved to; a text starting with '/' counts
// from the test's folder), the file the last one names, and whether it is
// there before the save.
struct LinkedSave {
    const char* label;
    std::vector<std::pair<const char*, const char*>> links;
    const char* target;
    bool there;
    bool ownerOnly;
};

void PrintTo(const LinkedSave& c, std::ostream* os) { *os << c.label; }

class SaveThroughLinks : public ::testing::TestWithParam<LinkedSave> {};

// The save writes the file the last link names, with its temporary beside
// it, and keeps that file's mode; every link stays as it was. A dangling
// link gets the file it names, as a plain write through it would make it.
TEST_P(SaveThroughLinks, WritesTheFileTheLinkNamesAndKeepsTheLink) {
    const LinkedSave& c = GetParam();
    TempDir dir;
    for (const char* folder : {"conf", "hop", "deep/er"}) ASSERT_TRUE(CreateDir(dir / folder));
    ASSERT_EQ(symlink("deep/er", (dir / "linked").c_str()), 0);
    if (c.there) {
        WriteBytes(dir / c.target, "old settings");
        ASSERT_EQ(chmod((dir / c.target).c_str(), 0640), 0);
    }
    std::vector<std::string> texts;
    for (const auto& [at, text] : c.links) {
        texts.push_back(text[0] == '/' ? dir.path() + (text + 1) : std::string(text));
        ASSERT_EQ(symlink(texts.back().c_str(), (dir / at).c_str()), 0) << at;
    }
    std::string out;
    if (c.there) {
        ASSERT_EQ(ReadSavedFile(dir / c.links[0].first, out), READ_OK);    // reading goes through already
        EXPECT_EQ(out, "old settings");
    }
    ASSERT_TRUE(WriteFileAtomic(dir / c.links[0].first, "new settings", c.ownerOnly));
    for (size_t i = 0; i < texts.size(); i++) EXPECT_TRUE(IsLinkTo(dir / c.links[i].first, texts[i]));
    EXPECT_EQ(ReadBytes(dir / c.target), "new settings");
    struct stat st {};
    ASSERT_EQ(lstat((dir / c.target).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    const mode_t mode = c.there ? 0640 : c.ownerOnly ? 0600 : UsualNewMode();
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(HiddenBelow(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveThroughLinks,
    ::testing::Values(
        LinkedSave{"Link", {{"Setup.ini", "conf/settings.ini"}}, "conf/settings.ini", true, false},
        LinkedSave{"AbsoluteLink", {{"Setup.ini", "/conf/settings.ini"}}, "conf/settings.ini", true, true},
        LinkedSave{"Chain",
                   {{"Setup.ini", "hop/one"}, {"hop/one", "/hop/two"}, {"hop/two", "../conf/settings.ini"}},
                   "conf/settings.ini", true, false},
        // ".." after a linked folder leaves the folder it names, not the link's.
        LinkedSave{"ThroughALinkedFolder", {{"Setup.ini", "linked/../settings.ini"}}, "deep/settings.ini", true, false},
        LinkedSave{"Dangling", {{"Setup.ini", "conf/new.ini"}}, "conf/new.ini", false, false},
        LinkedSave{"DanglingOwnerOnly", {{"nuscores.dat", "hop/one"}, {"hop/one", "../conf/new.dat"}}, "conf/new.dat",
                   false, true}),
    PrintedName());

// A file that belongs to the player and the players' group, and who saves it.
struct OwnedSave {
    const char* label;
    const Account* saver;    // none: root
    bool linked;             // saved through a link, as a settings file kept elsewhere
    mode_t mode;
};

void PrintTo(const OwnedSave& c, std::ostream* os) { *os << c.label; }

class SaveOfAnotherAccountsFile : public ::testing::TestWithParam<OwnedSave> {};

// The file stays the player's: root gives the new file the player's owner
// and group, a member of the group the group (an owner it may not give).
// One who may set neither saves as before, with its own. The mode stays as
// it was, set-id bits too, which a change of owner clears.
TEST_P(SaveOfAnotherAccountsFile, KeepsItsOwnerGroupAndMode) {
    const OwnedSave& c = GetParam();
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another account needs root";
    TempDir dir;
    ASSERT_TRUE(CreateDir(dir / "conf"));
    const std::string file = dir / (c.linked ? "conf/settings.ini" : "Setup.ini");
    if (c.linked) {
        ASSERT_EQ(symlink("conf/settings.ini", (dir / "Setup.ini").c_str()), 0);
    }
    WriteBytes(file, "old");
    ASSERT_EQ(chown(file.c_str(), ThePlayer.uid, PlayersGroup), 0);
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    if (c.saver) {    // the saver's folders, so that only the file is another's
        for (const std::string& folder : {dir.path(), dir / "conf"})
            ASSERT_EQ(chown(folder.c_str(), c.saver->uid, c.saver->gid), 0);
    }

    auto save = [&] { return WriteFileAtomic(dir / "Setup.ini", "new") ? 0 : 1; };
    ASSERT_EQ(c.saver ? RunAs(*c.saver, save) : save(), 0);
    EXPECT_EQ(ReadBytes(file), "new");
    if (c.linked) {
        EXPECT_TRUE(IsLinkTo(dir / "Setup.ini", "conf/settings.ini"));
    }
    struct stat st {};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.saver ? c.saver->uid : ThePlayer.uid);
    EXPECT_EQ(st.st_gid, c.saver == &AStranger ? AStranger.gid : PlayersGroup);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(HiddenBelow(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Files, SaveOfAnotherAccountsFile,
                         ::testing::Values(OwnedSave{"ByRoot", nullptr, false, 0640},
                                           OwnedSave{"ByRootThroughALink", nullptr, true, 0600},
                                           OwnedSave{"ByRootWithSetIdBits", nullptr, false, 06750},
                                           OwnedSave{"ByAGroupMember", &AnotherPlayer, false, 0660},
                                           OwnedSave{"ByAGroupMemberThroughALink", &AnotherPlayer, true, 02770},
                                           OwnedSave{"ByAStranger", &AStranger, false, 0666}),
                         PrintedName());

// A link into a folder that is not there fails like any save that cannot
// make its temporary; the link stays and no folder is made.
TEST(AtomicWrite, ALinkIntoAMissingFolderFails) {
    TempDir dir;
    ASSERT_EQ(symlink("nowhere/settings.ini", (dir / "Setup.ini").c_str()), 0);
    EXPECT_FALSE(WriteFileAtomic(dir / "Setup.ini", "new"));
    EXPECT_TRUE(IsLinkTo(dir / "Setup.ini", "nowhere/settings.ini"));
    EXPECT_EQ(FileType(dir / "nowhere"), FILETYPE_NONE);
}

// Links that lead round in a loop, in the file's own place or in a folder's
// on the way, are no way through: the file is there but not readable, a
// save and the log fail, nothing is deleted, and the links stay.
TEST(AtomicWrite, ALoopOfLinksIsNoWayThrough) {
    TempDir dir;
    ASSERT_EQ(symlink("two", (dir / "one").c_str()), 0);
    ASSERT_EQ(symlink("one", (dir / "two").c_str()), 0);
    ASSERT_EQ(symlink("ring/x", (dir / "ring").c_str()), 0);
    for (const std::string& path : {dir / "one", dir / "ring/x/Setup.ini"}) {
        std::string out = "stale";
        EXPECT_EQ(ReadSavedFile(path, out), READ_FAILED) << path;
        EXPECT_EQ(out, "");
        EXPECT_FALSE(WriteFileAtomic(path, "new")) << path;
        EXPECT_EQ(OpenLineWriter(path), 0) << path;
        EXPECT_FALSE(DeleteFile(path)) << path;
    }
    EXPECT_TRUE(IsLinkTo(dir / "one", "two"));
    EXPECT_TRUE(IsLinkTo(dir / "two", "one"));
    EXPECT_TRUE(IsLinkTo(dir / "ring", "ring/x"));
    EXPECT_EQ(HiddenBelow(dir.path()), std::vector<std::string>{});
}

// What may stand in a saved file's place and is no regular file: made in
// the test's folder at the name given.
struct NotAFile {
    const char* label;
    bool (*make)(const std::string& path);
    bool (*stands)(const std::string& path);    // still there as it was made
};

void PrintTo(const NotAFile& c, std::ostream* os) { *os << c.label; }

bool IsKind(const std::string& path, mode_t kind) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

bool MakeSocket(const std::string& path) {
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    bool made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0) close(fd);
    return made;
}

class NotARegularFile : public ::testing::TestWithParam<NotAFile> {};

// A FIFO, socket, device or folder in a saved file's place, directly or
// through a link, counts as a file that cannot be read: reading it says so
// at once (a FIFO is never opened, so nothing blocks), and a save refuses
// to replace it or to take its mode.
TEST_P(NotARegularFile, CannotBeReadAndIsNeverReplaced) {
    TempDir dir;
    const std::string path = dir / "nuscores.dat";
    ASSERT_TRUE(GetParam().make(path));
    std::string out = "junk";
    EXPECT_EQ(ReadSavedFile(path, out), READ_FAILED);
    EXPECT_TRUE(out.empty());
    for (bool ownerOnly : {false, true}) EXPECT_FALSE(WriteFileAtomic(path, "account|secret\r\n", ownerOnly));
    EXPECT_TRUE(GetParam().stands(path));
    EXPECT_EQ(HiddenBelow(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotARegularFile,
    ::testing::Values(
        NotAFile{"Fifo", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; },
                 [](const std::string& p) { return IsKind(p, S_IFIFO); }},
        NotAFile{"Socket", MakeSocket, [](const std::string& p) { return IsKind(p, S_IFSOCK); }},
        NotAFile{"Folder", [](const std::string& p) { return CreateDir(p); },
                 [](const std::string& p) { return IsKind(p, S_IFDIR) && std::filesystem::is_empty(p); }},
        NotAFile{"DeviceLink", [](const std::string& p) { return symlink("/dev/zero", p.c_str()) == 0; },
                 [](const std::string& p) { return bool(IsLinkTo(p, "/dev/zero")); }},
        NotAFile{"LinkToAFifo",
                 [](const std::string& p) {
                     return mkfifo((p + ".pipe").c_str(), 0600) == 0 && symlink("nuscores.dat.pipe", p.c_str()) == 0;
                 },
                 [](const std::string& p) { return IsLinkTo(p, "nuscores.dat.pipe") && IsKind(p + ".pipe", S_IFIFO); }}),
    PrintedName());

// The same things in the log's place are no log: the writer does not open
// them, with a reader waiting on the FIFO or without (then it would wait
// for one), and writes nothing into them.
TEST_P(NotARegularFile, IsNoLogAndIsLeftAsItWas) {
    TempDir dir;
    const std::string path = dir / "nuscores.dat";
    ASSERT_TRUE(GetParam().make(path));
    struct stat st {};
    const bool fifo = stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    const int reader = fifo ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    EXPECT_EQ(OpenLineWriter(path), 0);
    if (reader >= 0) {
        char byte;
        EXPECT_LE(read(reader, &byte, 1), 0) << "something was written into it";
        close(reader);
    }
    EXPECT_TRUE(GetParam().stands(path));
    EXPECT_EQ(HiddenBelow(dir.path()), std::vector<std::string>{});
}

// An image, sound or font is looked at before it is opened. A FIFO put in
// its place in between is not waited on: the read fails at once.
TEST(AssetRead, AFifoPutInItsPlaceAfterTheLookIsNotWaitedOn) {
    TempDir dir;
    const std::string path = dir / "001.wav";
    WriteBytes(path, "RIFF");
    const HeldRun run = HoldAt(
        HeldCall::Open, [] {},
        [&] {
            alarm(10);    // a read that waits for a writer ends here
            std::string bytes;
            return ReadFileBytes(path, bytes) ? 3 : 0;
        },
        [&] {
            if (unlink(path.c_str()) == 0) mkfifo(path.c_str(), 0644);
        });
    if (run.held == Held::Unsupported) GTEST_SKIP() << "no way to hold an open here";
    ASSERT_EQ(run.held, Held::AndWentOn);
    ASSERT_TRUE(IsKind(path, S_IFIFO)) << "the swap was not made";
    EXPECT_EQ(run.answer, 0) << "-1: it waited on the FIFO until it was ended";
}

// The start-up clean-up takes what a cut-off save left and nothing a
// player named: hidden copies whose names merely look like a temporary's,
// and temporaries of the earlier shape, stay.
TEST(AtomicWrite, TheCleanUpTakesOnlyTheWritersTemporaries) {
    TempDir dir;
    CutOff cut = CutOffAtRename([] {}, [&] { WriteFileAtomic(dir / "Setup.ini", "cut off"); });
    if (cut == CutOff::Unsupported) GTEST_SKIP() << "no way to stop a process at its rename here";
    ASSERT_EQ(cut, CutOff::AtRename);
    std::vector<std::string> left = HiddenBelow(dir.path());
    ASSERT_EQ(left.size(), 1u);
    const char* players[] = {".Setup.ini.backup", ".Setup.ini.before", ".Setup.ini.copy01", ".Setup.ini.abc123",
                             ".Setup.ini.a1B2c3"};
    for (const char* name : players) WriteBytes(dir / name, "the player's");
    EXPECT_EQ(RemoveSaveLeftovers(dir.path(), [](const std::string& name) { return name == "Setup.ini"; }), 1);
    EXPECT_EQ(FileType(left[0]), FILETYPE_NONE);
    for (const char* name : players) EXPECT_EQ(ReadBytes(dir / name), "the player's") << name;
}

TEST(LineWriter, WritesCrLfAndFlushesEveryLine) {
    TempDir dir;
    WriteBytes(dir / "Debug.txt", "an old log");
    int w = OpenLineWriter(dir / "Debug.txt");
    ASSERT_NE(w, 0);
    EXPECT_EQ(ReadBytes(dir / "Debug.txt"), "");    // truncated
    WriteLine(w, "Tobrenn's Wyndrel Engine");
    EXPECT_EQ(ReadBytes(dir / "Debug.txt"), "Tobrenn's Wyndrel Engine\r\n");
    WriteLine(w, "\tScreenshot");
    WriteLine(w, "");
    EXPECT_EQ(ReadBytes(dir / "Debug.txt"), "Tobrenn's Wyndrel Engine\r\n\tScreenshot\r\n\r\n");
    CloseLineWriter(w);
    WriteLine(w, "after close");        // ignored
    EXPECT_EQ(ReadBytes(dir / "Debug.txt"), "Tobrenn's Wyndrel Engine\r\n\tScreenshot\r\n\r\n");
}

TEST(LineWriter, FailsInAMissingFolder) {
    TempDir dir;
    EXPECT_EQ(OpenLineWriter(dir / "no/such/Debug.txt"), 0);
}

TEST(Folders, StartAtTheExecutablesFolder) {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    std::string path(exe, size_t(n));
    std::string folder = path.substr(0, path.rfind('/') + 1);
    EXPECT_EQ(AppFolder(), folder);
    EXPECT_EQ(CurrentDir(), folder);
}

TEST(Folders, ChangeDirKeepsAValueAndNeverCallsChdir) {
    TempDir dir;
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    SetAppFolder(dir.path());
    EXPECT_EQ(CurrentDir(), dir.path());
    EXPECT_FALSE(ChangeDir("Files/"));              // missing
    EXPECT_EQ(CurrentDir(), dir.path());
    EXPECT_TRUE(CreateDir("Files/088"));             // with its parent
    EXPECT_EQ(FileType("Files"), FILETYPE_DIR);
    EXPECT_TRUE(ChangeDir("Files/"));
    EXPECT_EQ(CurrentDir(), dir / "Files/");
    EXPECT_TRUE(ChangeDir("088"));
    EXPECT_EQ(CurrentDir(), dir / "Files/088/");
    EXPECT_TRUE(ChangeDir("../"));
    EXPECT_FALSE(ChangeDir("Common"));
    EXPECT_EQ(CurrentDir(), dir / "Files/");
    EXPECT_EQ(ResolvePath("088/./x/../nuscores.dat"), dir / "Files/088/nuscores.dat");
    EXPECT_EQ(ResolvePath("..\\Setup.ini"), dir / "Setup.ini");
    char after[PATH_MAX];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(cwd, after);
}

TEST(Folders, DotDotStopsAtTheRoot) {
    SetAppFolder("/tmp/");
    EXPECT_TRUE(ChangeDir("../../../../.."));
    EXPECT_EQ(CurrentDir(), "/");
    EXPECT_EQ(ResolvePath("../a"), "/a");
}

TEST(Files, TypesCreateAndDelete) {
    TempDir dir;
    SetAppFolder(dir.path());
    EXPECT_EQ(FileType("crash.dat"), FILETYPE_NONE);
    ASSERT_TRUE(WriteFileAtomic("crash.dat", ""));
    EXPECT_EQ(FileType("crash.dat"), FILETYPE_FILE);
    EXPECT_EQ(FileType(dir.path()), FILETYPE_DIR);
    EXPECT_TRUE(CreateDir("sub"));
    EXPECT_TRUE(CreateDir("sub"));                   // already there
    EXPECT_FALSE(CreateDir("crash.dat/x"));          // under a file
    EXPECT_FALSE(DeleteFile("sub"));                 // folders are not files
    EXPECT_TRUE(DeleteFile("crash.dat"));
    EXPECT_FALSE(DeleteFile("crash.dat"));
    EXPECT_EQ(FileType("crash.dat"), FILETYPE_NONE);
}
