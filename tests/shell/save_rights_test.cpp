// Whose files a run writes: a link in a written file's place, or in a
// folder's on the way, is followed only when it belongs to the account
// running, to root, or to the owner of what it leads to; a save replaces a
// file only where the account running may write that file itself, as a
// write in place would need, and keeps its access list; a folder swapped
// during a save does not move it.
// Every case runs the whole program body, as root or as a player; the
// accounts are other_account.h's, so these tests need root to set them up.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/access_list.h"
#include "support/game_saves.h"
#include "support/held_save.h"
#include "support/in_order.h"
#include "support/other_account.h"
#include "support/param_name.h"
#include "support/program_body.h"
#include "support/saved_files.h"

namespace {

// An account's uid and gid; none is root.
uid_t UidOf(const Account* who) { return who ? who->uid : 0; }
gid_t GidOf(const Account* who) { return who ? who->gid : 0; }

// One link on the way to the saved file: where it stands and what it holds
// (a text starting with '@' counts from the application folder), and who
// made it (none: root).
struct Hop {
    const char* at;
    const char* text;
    const Account* owner;
};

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
    // Makes each link and gives it to its maker; the texts they hold.
    std::vector<std::string> MakeLinks(const std::vector<Hop>& hops) {
        std::vector<std::string> texts;
        for (const Hop& hop : hops) {
            texts.push_back(hop.text[0] == '@' ? root + (hop.text + 1) : std::string(hop.text));
            EXPECT_EQ(symlink(texts.back().c_str(), (root + hop.at).c_str()), 0) << hop.at;
            EXPECT_EQ(lchown((root + hop.at).c_str(), UidOf(hop.owner), GidOf(hop.owner)), 0) << hop.at;
        }
        return texts;
    }
    // Whether every link still stands as made: its text and its maker.
    void ExpectLinksAsMade(const std::vector<Hop>& hops, const std::vector<std::string>& texts) {
        for (size_t i = 0; i < hops.size(); i++) {
            struct stat st {};
            ASSERT_EQ(lstat((root + hops[i].at).c_str(), &st), 0) << hops[i].at;
            EXPECT_EQ(LinkTextOf(root + hops[i].at), texts[i]) << hops[i].at;
            EXPECT_EQ(st.st_uid, UidOf(hops[i].owner)) << hops[i].at;
        }
    }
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
    const std::vector<std::string> texts = MakeLinks(l.links);
    if (HasFailure()) return;

    ::testing::internal::CaptureStderr();
    const int result = RunBy(l.runner, [&] { return l.followed && l.there ? ReadIt(scores) : StartedWithout(scores); });
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    ExpectLinksAsMade(l.links, texts);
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

// The log behind a link in its place, which a player made: to a file in
// keep/, a folder of its keeper's alone, or to where one would be made
// there. Who runs the game, and whether the log goes through the link.
struct LoggedThrough {
    const char* label;
    const Account* runner;    // none: root
    const char* target;       // in keep/
    const Account* keeper;    // none: root
    bool there;
    bool followed;
};

void PrintTo(const LoggedThrough& l, std::ostream* os) { *os << l.label; }

class LogBehindALink : public SaveRights, public ::testing::WithParamInterface<LoggedThrough> {};

// Through the player's link to the player's own file the log is emptied and
// written in place, so that file keeps its owner and mode. Through a link
// into what is not the player's, the run writes no log at all: the file
// stays byte for byte and nothing is made where the link dangles. The link
// stays either way.
TEST_P(LogBehindALink, IsWrittenOnlyIntoTheLinkMakersOwnFile) {
    const LoggedThrough& l = GetParam();
    ASSERT_TRUE(CreateDir(root + "keep"));
    if (l.runner) {
        ASSERT_TRUE(GiveTree(root, *l.runner));
    }
    const std::string keep = root + "keep/", target = keep + l.target;
    const std::string before = "what the file held\r\n";
    struct stat st {};
    if (l.there) {
        ASSERT_TRUE(WriteFileAtomic(target, before));
        ASSERT_EQ(chown(target.c_str(), UidOf(l.keeper), GidOf(l.keeper)), 0);
        ASSERT_EQ(chmod(target.c_str(), 0600), 0);
        ASSERT_EQ(stat(target.c_str(), &st), 0);
    }
    const ino_t inode = st.st_ino;
    ASSERT_EQ(chown(keep.c_str(), UidOf(l.keeper), GidOf(l.keeper)), 0);
    ASSERT_EQ(chmod(keep.c_str(), 0700), 0);
    const std::string text = std::string("@keep/") + l.target;
    const std::vector<Hop> links = {{"Files/Debug.txt", text.c_str(), &ThePlayer}};
    const std::vector<std::string> texts = MakeLinks(links);
    if (HasFailure()) return;

    EXPECT_EQ(RunBy(l.runner, [] { return true; }), 0);
    ExpectLinksAsMade(links, texts);
    if (!l.followed) {
        if (l.there) {
            EXPECT_EQ(ReadWholeFile(target), before);
            ASSERT_EQ(lstat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_ino, inode);
            EXPECT_EQ(st.st_uid, UidOf(l.keeper));
            EXPECT_EQ(st.st_mode & 07777, 0600u);
        } else {
            EXPECT_NE(lstat(target.c_str(), &st), 0) << "a log was made where the link points";
        }
        return;
    }
    const std::string log = ReadWholeFile(target);
    EXPECT_EQ(log.rfind("Tobrenn's Wyndrel Engine\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("Play again, soon!!\r\n"), std::string::npos) << log;
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, inode) << "written in place";
    EXPECT_EQ(st.st_uid, UidOf(l.keeper));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LogBehindALink,
    ::testing::Values(LoggedThrough{"LinkOfAPlayerToRootsFile", nullptr, "secret.txt", nullptr, true, false},
                      LoggedThrough{"DanglingLinkOfAPlayerIntoRootsFolder", nullptr, "made.txt", nullptr, false, false},
                      // In a folder that players share, run by the other player.
                      LoggedThrough{"LinkOfAPlayerToAnotherPlayersFile", &AnotherPlayer, "log.txt", &AnotherPlayer,
                                    true, false},
                      LoggedThrough{"LinkOfThePlayerToTheirOwnFile", nullptr, "log.txt", &ThePlayer, true, true}),
    PrintedName());

// The names in a folder, links and hidden entries too.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

class GameFolderLinkOfAPlayer : public SaveRights, public ::testing::WithParamInterface<bool> {};

// A player who may write Files/ has put a link of their own in the game
// folder's place. Root's run goes through it only into the player's own
// folder: into a folder of root's alone, it neither reads nor writes the
// score file there, nor makes or deletes a crash marker there; it says the
// scores could not be read or saved, and the game still runs. Into the
// player's own folder, the scores are read and saved there and the marker
// goes, as before.
TEST_P(GameFolderLinkOfAPlayer, IsFollowedOnlyIntoTheirOwnFolder) {
    const bool theirs = GetParam();
    const Account* keeper = theirs ? &ThePlayer : nullptr;
    ASSERT_TRUE(GiveTree(root, ThePlayer));
    const std::string kept = root + "kept/", scores = kept + "nuscores.dat", marker = kept + "crash.dat";
    ASSERT_TRUE(CreateDir(kept));
    ASSERT_TRUE(WriteFileAtomic(scores, ScoreBytes(true)));
    ASSERT_TRUE(WriteFileAtomic(marker, ""));
    for (const std::string& made : {kept, scores, marker}) {
        ASSERT_EQ(chown(made.c_str(), UidOf(keeper), GidOf(keeper)), 0) << made;
        ASSERT_EQ(chmod(made.c_str(), made == kept ? 0700 : 0600), 0) << made;
    }
    struct stat st {}, markerBefore {}, scoresBefore {};
    ASSERT_EQ(stat(marker.c_str(), &markerBefore), 0);
    ASSERT_EQ(stat(scores.c_str(), &scoresBefore), 0);
    ASSERT_EQ(rename((root + "Files/088").c_str(), (root + "Files/088.old").c_str()), 0);
    const std::vector<Hop> links = {{"Files/088", "@kept", &ThePlayer}};
    const std::vector<std::string> texts = MakeLinks(links);
    if (HasFailure()) return;

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunBy(nullptr, [&] { return theirs ? ReadIt(true) : StartedWithout(true); }), 0);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ExpectLinksAsMade(links, texts);
    ASSERT_EQ(lstat(scores.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, UidOf(keeper));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (theirs) {
        EXPECT_EQ(errors, "");
        EXPECT_EQ(ReadWholeFile(scores), ScoreBytes(false));
        EXPECT_EQ(NamesIn(kept), std::set<std::string>{"nuscores.dat"});
        return;
    }
    EXPECT_EQ(errors, std::string(ScoreFile.readMessage) + "\n" + ScoreFile.savedMessage + "\n");
    const std::string log = ReadWholeFile(root + "Files/Debug.txt");
    EXPECT_TRUE(HoldsInOrder(log, {std::string(ScoreFile.readLine) + "\r\n", std::string(ScoreFile.keptLine) + "\r\n"}))
        << log;
    EXPECT_EQ(ReadWholeFile(scores), ScoreBytes(true));
    EXPECT_EQ(st.st_ino, scoresBefore.st_ino);
    ASSERT_EQ(lstat(marker.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, markerBefore.st_ino) << "the marker was made again";
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(NamesIn(kept), (std::set<std::string>{"crash.dat", "nuscores.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Files, GameFolderLinkOfAPlayer, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ToTheirOwnFolder" : "ToRootsFolder";
                         });

// A player who may write the application folder has put a link of their
// own in the place of Files/, to a folder of root's alone with no game
// folder in it. Root's run makes no folder there, nor anything else, and
// runs as with a folder it may not write: it says the settings and the
// scores could not be read or saved, and ends well.
TEST_F(SaveRights, NoFolderIsMadeThroughAPlayersLinkIntoRootsFolder) {
    ASSERT_TRUE(GiveTree(root, ThePlayer));
    const std::string vault = root + "vault";
    ASSERT_TRUE(CreateDir(vault));
    ASSERT_EQ(chmod(vault.c_str(), 0700), 0);
    ASSERT_EQ(rename((root + "Files").c_str(), (root + "Files.old").c_str()), 0);
    const std::vector<Hop> links = {{"Files", "@vault", &ThePlayer}};
    const std::vector<std::string> texts = MakeLinks(links);
    if (HasFailure()) return;

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunBy(nullptr, [] { return StartedWithout(false) && StartedWithout(true); }), 0);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ExpectLinksAsMade(links, texts);
    EXPECT_EQ(NamesIn(vault), std::set<std::string>{}) << "something was made in root's folder";
    EXPECT_TRUE(HoldsInOrder(errors, {"Settings could not be read\n", "Scores could not be read\n"})) << errors;
}

// The crash marker behind the player's own link, in root's run: where it
// dangles into the player's own folder, the marker is made there and
// deleted again, so a run that ends well leaves none; to the player's own
// file in a folder of root's, which the player could not delete, the
// marker is neither made nor deleted, and the file stays as it was.
class MarkerLinkOfThePlayer : public SaveRights, public ::testing::WithParamInterface<bool> {};

TEST_P(MarkerLinkOfThePlayer, LeavesNoMarkerAndNothingElseGone) {
    const bool inTheirFolder = GetParam();
    ASSERT_TRUE(GiveTree(root, ThePlayer));
    const std::string kept = root + "kept/", marker = kept + "crash.dat";
    ASSERT_TRUE(CreateDir(kept));
    if (inTheirFolder) {
        ASSERT_EQ(chown(kept.c_str(), ThePlayer.uid, ThePlayer.gid), 0);
    } else {
        ASSERT_TRUE(WriteFileAtomic(marker, "the player's file"));
        ASSERT_EQ(chown(marker.c_str(), ThePlayer.uid, ThePlayer.gid), 0);
    }
    struct stat before {};
    if (!inTheirFolder) {
        ASSERT_EQ(lstat(marker.c_str(), &before), 0);
    }
    const std::vector<Hop> links = {{"Files/088/crash.dat", "@kept/crash.dat", &ThePlayer}};
    const std::vector<std::string> texts = MakeLinks(links);
    if (HasFailure()) return;

    EXPECT_EQ(RunBy(nullptr, [] { return true; }), 0);
    ExpectLinksAsMade(links, texts);
    if (inTheirFolder) {
        EXPECT_EQ(NamesIn(kept), std::set<std::string>{}) << "a marker was left";
        return;
    }
    struct stat st {};
    ASSERT_EQ(lstat(marker.c_str(), &st), 0) << "the player's file was deleted";
    EXPECT_EQ(st.st_ino, before.st_ino) << "the marker was made there";
    EXPECT_EQ(ReadWholeFile(marker), "the player's file");
    EXPECT_EQ(NamesIn(kept), std::set<std::string>{"crash.dat"});
}

INSTANTIATE_TEST_SUITE_P(Files, MarkerLinkOfThePlayer, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "DanglingIntoTheirOwnFolder" : "ToTheirOwnFileInRootsFolder";
                         });

// Root's run saves the score file that the player keeps in a folder of
// their own through their own link. While the save is held between its walk
// and its write, the player swaps that folder for a link to a folder of
// root's alone that holds root's score file. The save goes on in the
// folder it walked, which now has another name, and keeps the player's
// file theirs; root's folder is left as it was.
TEST_F(SaveRights, AFolderSwappedDuringASaveDoesNotMoveIt) {
    ASSERT_TRUE(GiveTree(root, ThePlayer));
    const std::string mine = root + "mine", walked = root + "mine.walked", vault = root + "vault";
    ASSERT_TRUE(CreateDir(mine));
    ASSERT_TRUE(CreateDir(vault));
    ASSERT_TRUE(WriteFileAtomic(mine + "/nuscores.dat", ScoreBytes(true)));
    ASSERT_TRUE(WriteFileAtomic(vault + "/nuscores.dat", "root's scores"));
    for (const std::string& made : {mine, mine + "/nuscores.dat"})
        ASSERT_EQ(chown(made.c_str(), ThePlayer.uid, ThePlayer.gid), 0) << made;
    for (const std::string& made : {mine, vault})
        ASSERT_EQ(chmod(made.c_str(), 0700), 0) << made;
    for (const std::string& made : {mine + "/nuscores.dat", vault + "/nuscores.dat"})
        ASSERT_EQ(chmod(made.c_str(), 0600), 0) << made;
    const std::vector<Hop> links = {{"Files/088/nuscores.dat", "@mine/nuscores.dat", &ThePlayer}};
    const std::vector<std::string> texts = MakeLinks(links);
    if (HasFailure()) return;

    const Held held = HoldSave(StartUp, [] { SaveScores(); }, [&] {
        if (rename(mine.c_str(), walked.c_str()) == 0 && symlink(vault.c_str(), mine.c_str()) == 0)
            lchown(mine.c_str(), ThePlayer.uid, ThePlayer.gid);
    });
    if (held == Held::Unsupported) GTEST_SKIP() << "no way to hold a save here";
    ASSERT_EQ(held, Held::AndWentOn);
    ASSERT_EQ(LinkTextOf(mine), vault) << "the swap was not made";
    ExpectLinksAsMade(links, texts);
    struct stat st {};
    EXPECT_EQ(ReadWholeFile(vault + "/nuscores.dat"), "root's scores");
    ASSERT_EQ(lstat((vault + "/nuscores.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(NamesIn(vault), std::set<std::string>{"nuscores.dat"});
    EXPECT_EQ(ReadWholeFile(walked + "/nuscores.dat"), ScoreBytes(false));
    ASSERT_EQ(lstat((walked + "/nuscores.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ThePlayer.uid);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(NamesIn(walked), std::set<std::string>{"nuscores.dat"});
}

// What a walk does once it has reached its file, each as the program does it.
enum class Act { Read, Save, Log, Delete };

// A link of root's that a walk holds while the player renames their own
// link over it: the file's own link, or the link in the place of Files/.
struct Swapped {
    const char* label;
    Act act;
    bool folderLink;
};

void PrintTo(const Swapped& s, std::ostream* os) { *os << s.label; }

class LinkSwappedAsItIsRead : public SaveRights, public ::testing::WithParamInterface<Swapped> {};

// The player's application folder holds root's own link (as root may make
// one to share a file) to root's copy of a Files/ tree in "shared/". While
// root's run holds that link in its walk and is about to read its text,
// the player renames their own link over it, into "vault/", a folder of
// root's alone holding root's files of the same names. The walk goes on
// along the link it looked at: the settings read are the shared ones, the
// save, the log and the deletion land in "shared/", and "vault/" is left
// byte for byte, nothing made or deleted there.
TEST_P(LinkSwappedAsItIsRead, LeadsWhereTheLinkLookedAtLeads) {
    const Swapped& s = GetParam();
    const std::map<Act, std::string> fileOf = {{Act::Read, "Setup.ini"},
                                               {Act::Save, "088/nuscores.dat"},
                                               {Act::Log, "Debug.txt"},
                                               {Act::Delete, "088/crash.dat"}};
    const std::string file = fileOf.at(s.act), shared = root + "shared/", vault = root + "vault/";
    const std::map<std::string, std::string> sharedBytes = {{"Setup.ini", SettingsBytes},
                                                            {"Debug.txt", "the shared log\r\n"},
                                                            {"088/nuscores.dat", ScoreBytes(true)},
                                                            {"088/crash.dat", ""}};
    const std::map<std::string, std::string> vaultBytes = {{"Setup.ini", "[Audio]\r\nMaster = 66\r\n"},
                                                           {"Debug.txt", "root's secret\r\n"},
                                                           {"088/nuscores.dat", "root's scores"},
                                                           {"088/crash.dat", "root's marker"}};
    ASSERT_TRUE(GiveTree(root, ThePlayer));
    for (const std::string& folder : {shared, vault}) ASSERT_TRUE(CreateDir(folder + "088"));
    for (const auto& [name, bytes] : sharedBytes) ASSERT_TRUE(WriteFileAtomic(shared + name, bytes));
    for (const auto& [name, bytes] : vaultBytes) {
        ASSERT_TRUE(WriteFileAtomic(vault + name, bytes));
        ASSERT_EQ(chmod((vault + name).c_str(), 0600), 0);
    }
    ASSERT_EQ(chmod(vault.c_str(), 0700), 0);
    std::map<std::string, ino_t> vaultInodes;
    for (const auto& [name, bytes] : vaultBytes) {
        struct stat st {};
        ASSERT_EQ(lstat((vault + name).c_str(), &st), 0);
        vaultInodes[name] = st.st_ino;
    }
    // Root's link, and the player's beside it under another name.
    std::string linkAt = root + "Files", swapIn = root + ".swap-in";
    if (s.folderLink) {
        ASSERT_EQ(rename(linkAt.c_str(), (root + "Files.old").c_str()), 0);
        ASSERT_EQ(symlink(shared.c_str(), linkAt.c_str()), 0);
        ASSERT_EQ(symlink(vault.c_str(), swapIn.c_str()), 0);
    } else {
        linkAt = root + "Files/" + file;
        swapIn = root + "Files/.swap-in";
        ASSERT_EQ(symlink((shared + file).c_str(), linkAt.c_str()), 0);
        ASSERT_EQ(symlink((vault + file).c_str(), swapIn.c_str()), 0);
    }
    ASSERT_EQ(lchown(swapIn.c_str(), ThePlayer.uid, ThePlayer.gid), 0);

    // Start-up reads and writes through root's link itself; what is looked
    // at afterwards is the one act, held at its first look at a link.
    auto setUp = [&] {
        StartUp();
        Options[11] = 50;
        WriteFileAtomic(shared + "088/crash.dat", "");
    };
    auto act = [&] {
        switch (s.act) {
        case Act::Read: ReadSetupFile(); return Options[11] == 77 ? 0 : Options[11] == 66 ? 3 : 4;
        case Act::Save: SaveScores(); return 0;
        case Act::Log: EnterFilesFolder(); return 0;
        case Act::Delete: DeleteFile(GamePath + CrashMarker); return 0;
        }
        return 5;
    };
    const HeldRun run = HoldAt(HeldCall::LinkRead, setUp, act, [&] { rename(swapIn.c_str(), linkAt.c_str()); });
    if (run.held == Held::Unsupported) GTEST_SKIP() << "no way to hold a walk here";
    ASSERT_EQ(run.held, Held::AndWentOn);
    ASSERT_EQ(LinkTextOf(linkAt), (s.folderLink ? vault : vault + file)) << "the swap was not made";
    EXPECT_EQ(run.answer, 0) << "3: the settings read were root's in the vault";
    for (const auto& [name, bytes] : vaultBytes) {
        struct stat st {};
        ASSERT_EQ(lstat((vault + name).c_str(), &st), 0) << name;
        EXPECT_EQ(ReadWholeFile(vault + name), bytes) << name;
        EXPECT_EQ(st.st_ino, vaultInodes[name]) << name;
    }
    EXPECT_EQ(NamesIn(vault), (std::set<std::string>{"088", "Debug.txt", "Setup.ini"}));
    EXPECT_EQ(NamesIn(vault + "088"), (std::set<std::string>{"crash.dat", "nuscores.dat"}));
    switch (s.act) {
    case Act::Read: break;
    case Act::Save: EXPECT_EQ(ReadWholeFile(shared + file), ScoreBytes(false)); break;
    case Act::Log: EXPECT_EQ(ReadWholeFile(shared + file).rfind("Tobrenn's Wyndrel Engine\r\n", 0), 0u); break;
    case Act::Delete: EXPECT_FALSE(std::filesystem::exists(shared + file)); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LinkSwappedAsItIsRead,
                         ::testing::Values(Swapped{"ReadThroughTheFileLink", Act::Read, false},
                                           Swapped{"SaveThroughTheFileLink", Act::Save, false},
                                           Swapped{"LogThroughTheFileLink", Act::Log, false},
                                           Swapped{"DeleteThroughTheFileLink", Act::Delete, false},
                                           Swapped{"ReadThroughTheFolderLink", Act::Read, true},
                                           Swapped{"SaveThroughTheFolderLink", Act::Save, true},
                                           Swapped{"LogThroughTheFolderLink", Act::Log, true},
                                           Swapped{"DeleteThroughTheFolderLink", Act::Delete, true}),
                         PrintedName());

class AccessListedFile : public SaveRights, public ::testing::WithParamInterface<const SavedFile*> {};

// Root's settings or score file in the player's folder, 0644, with an
// access list that lets the player write it and another player read it:
// the player's save goes through, and the new file keeps that list, so the
// other player keeps their access and the group its read-only bits. The
// file becomes the player's, who may not give it to root.
TEST_P(AccessListedFile, KeepsItsListWhenSaved) {
    const bool scores = GetParam() == &ScoreFile;
    const std::string file = root + GetParam()->file;
    ASSERT_TRUE(WriteFileAtomic(file, scores ? ScoreBytes(true) : SettingsBytes));
    ASSERT_TRUE(GiveTree(root, ThePlayer));
    ASSERT_EQ(chown(file.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    const std::string list = AccessList({{OwnerEntry, 6, NoOne},
                                         {UserEntry, 6, ThePlayer.uid},
                                         {UserEntry, 4, AnotherPlayer.uid},
                                         {GroupEntry, 4, NoOne},
                                         {MaskEntry, 6, NoOne},
                                         {OthersEntry, 4, NoOne}});
    if (setxattr(file.c_str(), AccessListAttribute, list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "no access lists on this file system";

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunBy(&ThePlayer, [&] { return ReadIt(scores); }), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::string saved = ReadWholeFile(file);
    if (scores) {
        EXPECT_EQ(saved, ScoreBytes(false));
    } else {
        EXPECT_EQ(saved.rfind("[Graphics]\r\n", 0), 0u) << saved;
    }
    EXPECT_EQ(AccessListOfFile(file), list);
    struct stat st {};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ThePlayer.uid);
    // The owner's entry, the mask in the group's place, the others' entry.
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(HiddenBelow(root), std::vector<std::string>{}) << "a temporary was left";
}

INSTANTIATE_TEST_SUITE_P(Files, AccessListedFile, ::testing::Values(&SettingsFile, &ScoreFile),
                         SavedFileName);

}  // namespace
