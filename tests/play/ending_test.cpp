// ending_test.cpp - the test key, the name entry and whole games played on
// the headless back-end from the first frame to the record.
#include <algorithm>
#include <functional>
#include <map>

#include "play_fixture.h"
#include "support/param_name.h"
#include "support/shell_fixture.h"

using playtest::PlayTest;

namespace {

// Input scripted by frame boundary: the action runs at that boundary.
using Script = std::map<int, std::function<void()>>;

void RunScript(const Script& script) {
    headless::OnFrame([script](int frame) {
        auto it = script.find(frame);
        if (it != script.end()) it->second();
    });
}

int Count(const std::vector<std::string>& texts, const std::string& text) {
    return int(std::count(texts.begin(), texts.end(), text));
}

}  // namespace

TEST_F(PlayTest, TestKeyQueuesAMessageLine) {
    GameSetUp();
    ClearCourse();
    headless::Hit(49);
    PollEvents();
    GameFrame();
    ASSERT_FALSE(comments.empty());
    EXPECT_EQ(comments.back().txt, "This is a Test Comment");
}

struct NameCase {
    const char* name;
    std::string start;
    Script script;
    std::string result;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NameEntry : public PlayTest, public ::testing::WithParamInterface<NameCase> {};

// Characters arrive one per frame; the entry ends on Return, a click or Esc,
// each keeping the name as typed.
TEST_P(NameEntry, EditsTheName) {
    const NameCase& c = GetParam();
    MyName = c.start;
    InGame = 0;
    RunScript(c.script);
    GetPlayerName();
    EXPECT_EQ(MyName, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameEntry,
    ::testing::Values(
        NameCase{"typeThenBackspaceThrice", "Player",
                 Script{{1, [] { headless::Type("ab"); }},
                        {3, [] { headless::Hit(8); }},
                        {4, [] { headless::Hit(8); }},
                        {5, [] { headless::Hit(8); }},
                        {6, [] { headless::Hit(13); }}},
                 "Playe"},
        NameCase{"backspaceOnOneLetter", "P",
                 Script{{1, [] { headless::Hit(8); }}, {2, [] { headless::Hit(8); }}, {3, [] { headless::Hit(13); }}},
                 ""},
        NameCase{"emptyReturn", "", Script{{1, [] { headless::Hit(13); }}}, ""},
        NameCase{"clickKeepsName", "Jo",
                 Script{{1, [] { headless::Type("e"); }}, {3, [] { headless::HoldMouse(1); }},
                        {4, [] { headless::HoldMouse(1, false); }}},
                 "Joe"},
        NameCase{"escKeepsName", "Jo",
                 Script{{1, [] { headless::Type("y"); }}, {3, [] { headless::Hold(27); }},
                        {4, [] { headless::Hold(27, false); }}},
                 "Joy"},
        NameCase{"barAndControls", "",
                 Script{{1, [] { headless::Type("a|b\t\x7f\xe9"); }}, {9, [] { headless::Hit(13); }}},
                 "a_b\xe9"},
        // Delete and the C1 controls are invisible and never stored; the
        // printable ends of both ranges are.
        NameCase{"printableRangesOnly", "",
                 Script{{1, [] { headless::Type(" ~\x7f\x80\x9f\xa0\xff"); }}, {10, [] { headless::Hit(13); }}},
                 " ~\xa0\xff"}),
    PrintedName());

// Opened with Return still held, the entry draws nothing until it is up.
TEST_F(PlayTest, NameEntryWaitsForReleasedKeys) {
    MyName = "Ann";
    InGame = 0;
    headless::Hold(13);
    int presentedAtRelease = -1;
    int32_t clockAtReturn = 0;
    int start = headless::FramesPresented();
    RunScript(Script{{6,
                      [&] {
                          presentedAtRelease = headless::FramesPresented() - start;
                          headless::Hold(13, false);
                      }},
                     {9,
                      [&] {
                          headless::Hit(13);
                          clockAtReturn = Millisecs();
                      }}});
    GetPlayerName();
    EXPECT_EQ(presentedAtRelease, 0);
    EXPECT_EQ(MyName, "Ann");
    EXPECT_GE(Count(headless::TextsDrawn(), "Enter Your Name"), 1);
    // Afterwards the generator runs from the clock of the entry's end.
    EXPECT_GE(RndSeed(), clockAtReturn);
    EXPECT_LE(RndSeed(), Millisecs());
}

namespace {

// The scripted game: Right held from the start; six far-up spikes passed
// in one hold; a shot; a stop with a spike under the ball.
struct ScriptedGame {
    bool coursePlaced = false, fired = false, stopped = false, named = false;
    int typedAt = 0;

    void Frame(int frame) {
        if (frame == 1) headless::Hold(39);
        if (InGame == 1 && !coursePlaced) {
            coursePlaced = true;
            for (int n = 2; n <= 100; n++) grid[n] = 0;
            for (int n = 6; n <= 36; n += 6) grid[n] = 45;
        }
        // Fire once a shot is held, on a frame that puts the ball on the
        // floor, at a level-1 spike placed far ahead, with a second one
        // behind it to stop on.
        if (InGame == 1 && !fired && game.ammo >= 1 && game.bouncePhase == 177.5f) {
            fired = true;
            grid[12] = 1;
            grid[20] = 1;
            headless::Hold(90);
        } else {
            headless::Hold(90, false);
        }
        if (InGame == 1 && fired && !stopped && grid[2] == 1) {
            stopped = true;
            headless::Hold(39, false);
        }
        if (InGame == 0 && !named) {
            named = true;
            typedAt = frame;
            headless::Type("Ace");
        }
        if (named && frame == typedAt + 5) headless::Hit(13);
    }
};

}  // namespace

// The record follows from the rules: six passes in one hold score 1, 4, 9,
// 16, 25 and 36 (no CLOSE far up), the charge of 91 gives one shot, the
// forward shot scores 100 GOOD; the game ends by the crash.
TEST_F(PlayTest, ScriptedGameEndsWithItsRecord) {
    MyName = "";
    GameMode = 0;
    Highscores.clear();
    Scores older;
    older.Timestamp = 1;
    older.Name = "Old";
    Highscores.push_back(older);
    ScriptedGame script;
    headless::OnFrame([&](int frame) { script.Frame(frame); });
    PlayGame();

    EXPECT_TRUE(script.fired);
    EXPECT_TRUE(script.stopped);
    EXPECT_EQ(InGame, 0);
    ASSERT_EQ(Highscores.size(), 2u);
    const Scores& rec = Highscores.front();   // newest first
    EXPECT_EQ(rec.Score, 191);
    EXPECT_EQ(rec.Name, "Ace");
    EXPECT_EQ(rec.GameMode, 0);
    EXPECT_EQ(rec.Quit, 0);
    EXPECT_EQ(rec.Best[2], 6);
    EXPECT_EQ(rec.Best[3], 6);
    EXPECT_EQ(rec.Best[4], 1);
    EXPECT_EQ(rec.Best[6], 6);
    EXPECT_EQ(rec.Best[0], 0);
    EXPECT_EQ(Highscores.back().Name, "Old");
    // The history is on disk at once.
    EXPECT_EQ(FileType("nuscores.dat"), FILETYPE_FILE);

    // "Game Over": white, dark, then yellow copies over the last picture.
    auto calls = headless::DrawCalls();
    std::vector<headless::DrawCall> over;
    for (const auto& c : calls)
        if (c.op == headless::OP_TEXT && c.text == "Game Over") over.push_back(c);
    ASSERT_EQ(over.size(), 49u + 25 + 1);
    // Under the words lies the copy of the game's last frame, screen-filling.
    auto first = std::find_if(calls.begin(), calls.end(),
                              [](const auto& c) { return c.op == headless::OP_TEXT && c.text == "Game Over"; });
    ASSERT_NE(first, calls.begin());
    const auto& picture = *(first - 1);
    EXPECT_EQ(picture.op, headless::OP_IMAGE);
    EXPECT_FLOAT_EQ(picture.x, 640);
    EXPECT_FLOAT_EQ(picture.y, 480);
    EXPECT_EQ(over.front().r, 255);
    EXPECT_EQ(over[49].r, 8);
    EXPECT_EQ(over.back().b, 0);
    EXPECT_EQ(over.back().g, 255);
}

// Quit on the pause screen ends the game with the same end, Quit 1.
TEST_F(PlayTest, QuitFromThePauseScreen) {
    MyName = "Q";
    GameMode = 2;
    Highscores.clear();
    enum { PLAY, ESC_DOWN, ESC_UP, MENU_DOWN, MENU_UP, CHOOSE, CHOSEN, NAMING } step = PLAY;
    int at = 0;
    headless::OnFrame([&](int frame) {
        switch (step) {
            case PLAY:
                if (frame == 3) headless::Hold(27), step = ESC_DOWN, at = frame;
                break;
            case ESC_DOWN:
                if (frame > at + 2) headless::Hold(27, false), step = ESC_UP, at = frame;
                break;
            case ESC_UP:
                if (frame > at + 3) headless::Hold(40), step = MENU_DOWN, at = frame;
                break;
            case MENU_DOWN:
                if (frame > at + 2) headless::Hold(40, false), step = MENU_UP, at = frame;
                break;
            case MENU_UP:
                if (frame > at + 2) headless::Hold(32), step = CHOOSE, at = frame;
                break;
            case CHOOSE:
                if (frame > at + 2) headless::Hold(32, false), step = CHOSEN;
                break;
            case CHOSEN:
                if (InGame == 0) headless::Hit(13), step = NAMING;
                break;
            case NAMING:
                break;
        }
    });
    PlayGame();
    EXPECT_EQ(game.endState, END_QUIT);
    ASSERT_EQ(Highscores.size(), 1u);
    EXPECT_EQ(Highscores.front().Quit, 1);
    EXPECT_EQ(Highscores.front().GameMode, 2);
    EXPECT_EQ(Highscores.front().Name, "Q");
    EXPECT_EQ(Count(headless::TextsDrawn(), "Game Over"), 75);
}

// A stop from the system (logout, shutdown, Ctrl+C) after the game has
// ended but before its name is confirmed, during the "Game Over" pause or on
// the name screen: the program ends at once and the game is not recorded,
// as with Alt+F4. A game joins the history only when its name is confirmed.
struct StopPoint {
    const char* label;
    bool onNameScreen;
};

void PrintTo(const StopPoint& p, std::ostream* os) { *os << p.label; }

class StopBeforeTheName : public PlayTest, public ::testing::WithParamInterface<StopPoint> {};

TEST_P(StopBeforeTheName, EndsAtOnceAndDropsTheGame) {
    Highscores.clear();
    Highscores.push_back(Scores{});
    Highscores.back().Name = "Earlier";
    const bool onNameScreen = GetParam().onNameScreen;
    // Esc, Down, Space: Quit on the pause screen ends the game at once.
    Script script = {{3, [] { headless::Hold(27); }},       {6, [] { headless::Hold(27, false); }},
                     {10, [] { headless::Hold(40); }},      {13, [] { headless::Hold(40, false); }},
                     {16, [] { headless::Hold(32); }},      {19, [] { headless::Hold(32, false); }}};
    bool stopped = false, overSeen = false, nameSeen = false;
    int presentedAtStop = 0;
    headless::OnFrame([&](int frame) {
        if (auto it = script.find(frame); it != script.end()) it->second();
        for (const std::string& text : headless::TextsDrawn()) {
            overSeen = overSeen || text == "Game Over";
            nameSeen = nameSeen || text == "Enter Your Name";
        }
        headless::ClearDrawCalls();
        bool due = onNameScreen ? InGame == 0 && nameSeen : overSeen && InGame == 1;
        if (due && !stopped) {
            headless::Type("Dropped");
            headless::RequestStop();
            stopped = true;
            presentedAtStop = headless::FramesPresented();
        }
    });
    EXPECT_EQ(ExitStatusOf(PlayGame), 0);
    ASSERT_TRUE(stopped);
    EXPECT_LE(headless::FramesPresented() - presentedAtStop, 1) << "the frame that sees the stop ends the program";
    ASSERT_EQ(Highscores.size(), 1u);
    EXPECT_EQ(Highscores.front().Name, "Earlier");
    std::string saved;
    ASSERT_TRUE(ReadFileBytes("nuscores.dat", saved));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 2) << "the account and the earlier record";
}

INSTANTIATE_TEST_SUITE_P(Ending, StopBeforeTheName,
                         ::testing::Values(StopPoint{"DuringGameOver", false}, StopPoint{"OnTheNameScreen", true}),
                         PrintedName());

// With frameskip on, an undrawn last frame has no picture of its own; the
// copy then comes from the picture presented before it, so the words never
// go over an undefined buffer in either phase.
TEST_F(PlayTest, EndPictureFollowsTheFrameskipPhase) {
    for (int skipDraw : {0, 1}) {
        GameSetUp();
        Options[7] = 1;
        SkipDraw = skipDraw;
        game.endState = END_CRASH;
        KeepLastPicture();
        headless::ClearDrawCalls();
        int before = headless::FramesPresented();
        GameOverPicture();
        EXPECT_EQ(headless::FramesPresented() - before, 1) << skipDraw;
        ASSERT_FALSE(headless::DrawCalls().empty());
        EXPECT_EQ(headless::DrawCalls().front().op, headless::OP_IMAGE) << skipDraw;
    }
}
