// Whose files a run writes: a link in a saved file's place is followed only
// when it belongs to the account running, to root, or to the owner of the
// file it leads to, and a save replaces a file only where the account
// running may write that file itself, as a write in place would need.
// Every case runs the whole program body, as root or as a player; the
// accounts are other_account.h's, so these tests need root to set them up.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/game_saves.h"
#include "support/in_order.h"
#include "support/other_account.h"
#include "support/param_name.h"
#include "support/program_body.h"
#include "support/saved_files.h"

namespace {

// An account's uid and gid; none is root.
uid_t UidOf(const Account* who) { return who ? who->uid : 0; }
gid_t GidOf(const Account* who) { return who ? who->gid : 0; }

class SaveRights : public ProgramBody {
protected:
    void SetUp() override {
        ProgramBody::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "files of other accounts need root to set up";
    }
    // Runs the program body as the account (root: in this process): 0 when
    // it ended well and held() agrees with what it read, 1 when it ended
    // badly, 2 when held() disagrees, 125 when the account was not taken.
    int RunBy(const Account* who, const std::function<bool()>& held) {
        auto body = [&] { return Run() != 0 ? 1 : held() ? 0 : 2; };
        return who ? RunAs(*who, body) : body();
    }
    // Whether the run read the file as written: its settings or its account
    // and record.
    static bool ReadIt(bool scores) { return scores ? RegName == "me" && Highscores.size() == 1 : Options[11] == 77; }
    // Whether the run started as with no such file: the defaults, no history.
    static bool StartedWithout(bool scores) {
        return scores ? RegName.empty() && Highscores.empty() : Options[11] == 50;
    }
};

// One link on the way to the saved file: where it stands and what it holds
// (a text starting with '@' counts from the application folder), and who
// made it (none: root).
struct Hop {
    const char* at;
    const char* text;
    const Account* owner;
};

// A settings or score file reached through links that the test gives to
// their makers; the file they lead to lies in "keep/", a folder of its
// keeper's alone (0700), beside what looks like a cut-off save's temporary
// of that file. Who runs the game, and whether the links are followed.
struct Linked {
    const char* label;
    const SavedFile* saved;
    const Account* runner;    // none: root
    std::vector<Hop> links;
    const char* target;       // in keep/
    const Account* keeper;    // none: root
    bool there;
    bool followed;
};

void PrintTo(const Linked& l, std::ostream* os) { *os << l.label; }

class LinkOfAnAccount : public SaveRights, public ::testing::WithParamInterface<Linked> {};

// A link that another account made into a file, or a folder, that is not
// that account's is not read or written through, and the start-up clean-up
// leaves what lies beside the file: the run says the file could not be read
// and its saves failed, and the link, the file and its neighbour stay as
// they were. A link that its maker made to their own file is followed in
// every account's run, as before: read, saved with its owner and mode kept,
// or made where it dangles; the temporary beside it goes.
TEST_P(LinkOfAnAccount, IsFollowedOnlyIntoItsMakersOwnFile) {
    const Linked& l = GetParam();
    const bool scores = l.saved == &ScoreFile;
    for (const char* folder : {"keep", "hop"}) ASSERT_TRUE(CreateDir(root + folder));
    if (l.runner) {
        ASSERT_TRUE(GiveTree(root, *l.runner));
    }
    const std::string keep = root + "keep/", target = keep + l.target;
    const std::string leftover = keep + "." + l.target + ".zezoz-save-Ab3dE9";
    const std::string bytes = scores ? ScoreBytes(true) : SettingsBytes;
    if (l.there) {
        ASSERT_TRUE(WriteFileAtomic(target, bytes));
    }
    ASSERT_TRUE(WriteFileAtomic(leftover, "cut off"));
    for (const std::string& made : {keep, target, leftover}) {
        if (made != target || l.there) {
            ASSERT_EQ(chown(made.c_str(), UidOf(l.keeper), GidOf(l.keeper)), 0) << made;
            ASSERT_EQ(chmod(made.c_str(), made == keep ? 0700 : 0600), 0) << made;
        }
    }
    std::vector<std::string> texts;
    for (const Hop& hop : l.links) {
        texts.push_back(hop.text[0] == '@' ? root + (hop.text + 1) : std::string(hop.text));
        ASSERT_EQ(symlink(texts.back().c_str(), (root + hop.at).c_str()), 0) << hop.at;
        ASSERT_EQ(lchown((root + hop.at).c_str(), UidOf(hop.owner), GidOf(hop.owner)), 0) << hop.at;
    }

    ::testing::internal::CaptureStderr();
    const int result = RunBy(l.runner, [&] { return l.followed && l.there ? ReadIt(scores) : StartedWithout(scores); });
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    for (size_t i = 0; i < l.links.size(); i++) {
        struct stat st {};
        ASSERT_EQ(lstat((root + l.links[i].at).c_str(), &st), 0) << l.links[i].at;
        EXPECT_EQ(LinkTextOf(root + l.links[i].at), texts[i]) << l.links[i].at;
        EXPECT_EQ(st.st_uid, UidOf(l.links[i].owner)) << l.links[i].at;
    }
    struct stat st {};
    if (!l.followed) {
        EXPECT_EQ(errors, std::string(l.saved->readMessage) + "\n" + l.saved->savedMessage + "\n");
        const std::string log = ReadWholeFile(root + "Files/Debug.txt");
        const std::string read = l.saved->readLine, kept = l.saved->keptLine;
        EXPECT_TRUE(HoldsInOrder(log, {read + "\r\n", kept + "\r\n"})) << log;
        EXPECT_EQ(ReadWholeFile(leftover), "cut off") << "the clean-up went past the link";
        if (l.there) {
            EXPECT_EQ(ReadWholeFile(target), bytes);
            ASSERT_EQ(lstat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, UidOf(l.keeper));
            EXPECT_EQ(st.st_mode & 07777, 0600u);
        } else {
            EXPECT_NE(lstat(target.c_str(), &st), 0) << "a file was made where the link points";
        }
        EXPECT_EQ(HiddenBelow(root), std::vector<std::string>{leftover}) << "a temporary was left";
        return;
    }
    EXPECT_EQ(errors, "");
    EXPECT_EQ(FileType(leftover), FILETYPE_NONE) << "the clean-up looks beside the file a followed link names";
    const std::string saved = ReadWholeFile(target);
    if (scores) {
        EXPECT_EQ(saved, l.there ? ScoreBytes(false) : Scramble("|", RegKey) + "\r\n");
    } else {
        EXPECT_EQ(saved.rfind("[Graphics]\r\n", 0), 0u) << saved;
        EXPECT_EQ(saved.find("\r\nMaster = 77\r\n") != std::string::npos, l.there) << saved;
    }
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    // A file that was there stays its keeper's; one made new is the runner's.
    EXPECT_EQ(st.st_uid, l.there ? UidOf(l.keeper) : UidOf(l.runner));
    EXPECT_EQ(st.st_mode & 07777, l.there || scores ? 0600u : UsualNewMode());
    EXPECT_EQ(HiddenBelow(root), std::vector<std::string>{}) << "a temporary was left";
}

INSTANTIATE_TEST_SUITE_P(
    Files, LinkOfAnAccount,
    ::testing::Values(
        // A player's links lead root's run to root's own file, or to where
        // one would be made in root's folder: not followed.
        Linked{"SettingsLinkOfAPlayerToRootsFile", &SettingsFile, nullptr,
               {{"Files/Setup.ini", "../keep/settings.ini", &ThePlayer}}, "settings.ini", nullptr, true, false},
        Linked{"ScoresChainOfAPlayerToRootsFile",
               &ScoreFile,
               nullptr,
               {{"Files/088/nuscores.dat", "@hop/scores", &ThePlayer},
                {"hop/scores", "../keep/nuscores.dat", &ThePlayer}},
               "nuscores.dat",
               nullptr,
               true,
               false},
        // A link of root's further on does not vouch for the player's.
        Linked{"ScoresChainOfAPlayerThroughRootsLink",
               &ScoreFile,
               nullptr,
               {{"Files/088/nuscores.dat", "@hop/scores", &ThePlayer}, {"hop/scores", "../keep/nuscores.dat", nullptr}},
               "nuscores.dat",
               nullptr,
               true,
               false},
        Linked{"SettingsDanglingLinkOfAPlayerIntoRootsFolder", &SettingsFile, nullptr,
               {{"Files/Setup.ini", "../keep/made.ini", &ThePlayer}}, "made.ini", nullptr, false, false},
        // In a game folder that players share, one player's link leads
        // another's run to that player's own file: not followed.
        Linked{"ScoresLinkOfAPlayerToAnotherPlayersFile", &ScoreFile, &AnotherPlayer,
               {{"Files/088/nuscores.dat", "@keep/nuscores.dat", &ThePlayer}}, "nuscores.dat", &AnotherPlayer, true,
               false},
        // A player's own links to the player's own file or folder, in
        // root's run: followed, as before.
        Linked{"SettingsLinkOfThePlayerToTheirOwnFile", &SettingsFile, nullptr,
               {{"Files/Setup.ini", "../keep/settings.ini", &ThePlayer}}, "settings.ini", &ThePlayer, true, true},
        Linked{"ScoresChainOfThePlayerToTheirOwnFile",
               &ScoreFile,
               nullptr,
               {{"Files/088/nuscores.dat", "@hop/scores", &ThePlayer},
                {"hop/scores", "../keep/nuscores.dat", &ThePlayer}},
               "nuscores.dat",
               &ThePlayer,
               true,
               true},
        Linked{"ScoresDanglingLinkOfThePlayerIntoTheirOwnFolder", &ScoreFile, nullptr,
               {{"Files/088/nuscores.dat", "@keep/made.dat", &ThePlayer}}, "made.dat", &ThePlayer, false, true}),
    PrintedName());

// A settings or score file in the player's own application folder that the
// player may not write: made read-only by the player, or root's.
struct Locked {
    const char* label;
    const SavedFile* saved;
    const Account* owner;    // none: root
    mode_t mode;
};

void PrintTo(const Locked& l, std::ostream* os) { *os << l.label; }

class FileThePlayerMayNotWrite : public SaveRights, public ::testing::WithParamInterface<Locked> {};

// The player's run reads it as always, but its saves fail as a write in
// place would: the file stays byte for byte with its owner and mode, no
// temporary is left beside it, and the run says the save failed.
TEST_P(FileThePlayerMayNotWrite, IsReadButNeverReplaced) {
    const Locked& l = GetParam();
    const bool scores = l.saved == &ScoreFile;
    const std::string file = root + l.saved->file;
    const std::string bytes = scores ? ScoreBytes(true) : SettingsBytes;
    ASSERT_TRUE(WriteFileAtomic(file, bytes));
    ASSERT_TRUE(GiveTree(root, ThePlayer));
    ASSERT_EQ(chown(file.c_str(), UidOf(l.owner), GidOf(l.owner)), 0);
    ASSERT_EQ(chmod(file.c_str(), l.mode), 0);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunBy(&ThePlayer, [&] { return ReadIt(scores); }), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(l.saved->savedMessage) + "\n");
    EXPECT_EQ(ReadWholeFile(file), bytes);
    struct stat st {};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, UidOf(l.owner));
    EXPECT_EQ(st.st_mode & 07777, l.mode);
    EXPECT_EQ(HiddenBelow(root), std::vector<std::string>{}) << "a temporary was left";
    const std::string failed = scores ? "\tCould not write the score file nuscores.dat" : "\tCould not write Setup.ini";
    EXPECT_NE(ReadWholeFile(root + "Files/Debug.txt").find(failed + "\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, FileThePlayerMayNotWrite,
                         ::testing::Values(Locked{"SettingsMadeReadOnly", &SettingsFile, &ThePlayer, 0444},
                                           Locked{"ScoresMadeReadOnly", &ScoreFile, &ThePlayer, 0400},
                                           Locked{"RootsSettings", &SettingsFile, nullptr, 0644},
                                           Locked{"RootsScores", &ScoreFile, nullptr, 0644}),
                         PrintedName());

}  // namespace
