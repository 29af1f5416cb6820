// Files: the kept current folder, line files read and written byte for byte,
// atomic writes that keep the old file on failure, and the log's line writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>

#include "fixtures.h"
#include "platform/headless.h"
#include "support/file_modes.h"
#include "support/full_disk.h"
#include "support/lines_of.h"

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
    EXPECT_EQ(ReadSavedFile(dir.path(), out), READ_MISSING);     // a folder is no file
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
