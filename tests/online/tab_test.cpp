// The Online tab frame by frame on the headless back-end, against a loopback
// score service: the login form and its failure lines, focus and typing, the
// message lines, the refresh with its table and the upload decision.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "tab_fixture.h"
#include "support/param_name.h"

// Each case fills the account fields and logs in against a service whose reply is no success. A
// name or password of three characters fails before any request is made. When both are short, the
// name's line is the one shown. Only the four-and-six-character account reaches the service and
// gets WRONG PASSWORD.
TEST_F(TabTest, AShortOrWrongAccountShowsARedLine) {
    struct Case {
        std::string name, pass, line;
        int requests;
    } cases[] = {{"abc", "secret", "USERNAME TOO SHORT", 0},
                 {"Player", "abc", "PASSWORD TOO SHORT", 0},
                 {"abc", "", "USERNAME TOO SHORT", 0},
                 {"Player", "secret", "WRONG PASSWORD", 1}};
    for (const Case& c : cases) {
        // Clears the previous case's failure, so the line found comes from this case's login
        // alone.
        LoginFailed = 0;
        RegName = c.name;
        RegPass = c.pass;
        FakeService& s = Serve(Always(Ok("Nope|x")));
        ClickLogin();
        const headless::DrawCall* line = FindText(c.line);
        ASSERT_NE(line, nullptr) << c.line;
        EXPECT_EQ(std::make_tuple(line->r, line->g, line->b), std::make_tuple(255, 0, 0));
        // Every failure line is drawn at the same place, 10 in from the panel's left edge and 242
        // above the bottom of the screen.
        EXPECT_EQ(int(line->x), X + 10);
        EXPECT_EQ(int(line->y), VScrh - 242);
        EXPECT_EQ(int(s.Requests().size()), c.requests) << c.line;
        EXPECT_EQ(LoggedIn, 0);
        // Drops the service so that the next case counts its requests on a fresh one.
        service.reset();
    }
}

// The failure line is worked out from the fields in each frame, not kept from the login. Once the
// name grows from three characters to four, the same failed login reads as a wrong password
// instead.
TEST_F(TabTest, TheFailureLineFollowsTheFieldsAsTheyAreNow) {
    RegName = "abc";
    Serve(Always(Ok("Nope")));
    ClickLogin();
    EXPECT_NE(FindText("USERNAME TOO SHORT"), nullptr);
    RegName = "abcd";
    Frame();
    EXPECT_EQ(FindText("USERNAME TOO SHORT"), nullptr);
    EXPECT_NE(FindText("WRONG PASSWORD"), nullptr);
}

// Only a reply that starts exactly with "Welcome!" or "Password Correct" logs in. A change of
// case, a shortened word or an empty body fails, and LoginFailed is always the opposite of
// LoggedIn.
TEST_F(TabTest, OnlyTheTwoSuccessRepliesLogIn) {
    const std::pair<std::string, int> cases[] = {
        {"Welcome!|hi", 1}, {"Password Correct|hi", 1}, {"welcome!|hi", 0},
        {"PASSWORD CORRECT|hi", 0}, {"Password Correc|hi", 0}, {"", 0},
    };
    for (const auto& [reply, in] : cases) {
        // All three flags are cleared so that each reply is judged from a logged-out start.
        LoggedIn = LoginFailed = RefreshState = 0;
        LogInWith(reply);
        EXPECT_EQ(LoggedIn, in) << reply;
        EXPECT_EQ(LoginFailed, 1 - in) << reply;
        service.reset();
    }
}

// The login message begins with the name in clear and a bar. The 7 characters of "Player|" are
// skipped, and the rest, unscrambled with RegKey, is the name and password joined by a bar.
TEST_F(TabTest, TheLoginMessageCarriesNameAndCredential) {
    FakeService& s = LogInWith("Nope");
    ASSERT_EQ(s.RequestLines().size(), 1u);
    std::string message = Message(s.RequestLines()[0]);
    ASSERT_TRUE(message.starts_with("Player|")) << message;
    EXPECT_EQ(Unscramble(message.substr(7), RegKey), "Player|secret");
}

// A login is sent on the frame the button goes down, not while it stays down. Five held frames
// give one request, and a release followed by a new press gives the second.
TEST_F(TabTest, HoldingLoginSendsOneRequestPerPress) {
    FakeService& s = Serve(Always(Ok("Nope")));
    Point(X + 60, VScrh - 20);
    headless::HoldMouse(1);
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_EQ(s.Requests().size(), 1u);
    headless::HoldMouse(1, false);
    Frame();
    headless::HoldMouse(1);
    Frame();
    EXPECT_EQ(s.Requests().size(), 2u);
}

// The text after the bar of a success reply becomes the message lines. Each line is trimmed, an
// empty line or "-+-" ends the message, and a line of spaces is kept as an empty line. A reply of
// one line, or one with no bar, is expected twice.
TEST_F(TabTest, MessageLinesOfASuccessfulLogin) {
    std::string many;
    for (int k = 1; k <= 25; k++) many += "line " + std::to_string(k) + "\n";
    struct Case {
        std::string reply;
        std::vector<std::string> lines;
    } cases[] = {
        {"Welcome!|" + many, {}},
        {"Welcome!|one\n  two  \n\nlost", {"one", "two"}},
        {"Welcome!|one\n   \nthree", {"one", "", "three"}},
        {"Welcome!|one\n-+-\nlost", {"one"}},
        {"Welcome!|Hello", {"Hello", "Hello"}},
        {"Welcome! to all", {"Welcome! to all", "Welcome! to all"}},
    };
    // Of the 25 lines sent, the first 19 are expected to be kept.
    for (int k = 1; k <= 19; k++) cases[0].lines.push_back("line " + std::to_string(k));
    for (const Case& c : cases) {
        LoggedIn = 0;
        // The message count and every slot are cleared, so lines left from the previous case
        // cannot pass for this one's.
        motds = 0;
        for (std::string& m : MOTD) m = "";
        LogInWith(c.reply);
        ASSERT_EQ(LoggedIn, 1);
        // MOTD is read from slot 1, and motds is the number of filled slots.
        std::vector<std::string> got(MOTD + 1, MOTD + 1 + motds);
        EXPECT_EQ(got, c.lines) << c.reply;
        service.reset();
    }
}

// Logged in, "Refresh Scores" takes the place of "Login". The message lines start at y 170, 20
// apart, so the third line sits at 210 with the blank second line between them, and it is drawn
// grey.
TEST_F(TabTest, TheLoggedInViewShowsRefreshAndTheMessages) {
    LogInWith("Welcome!|first\n   \nthird");
    Frame();
    const headless::DrawCall* refresh = FindText("Refresh Scores");
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(FindText("Login"), nullptr);
    const headless::DrawCall* first = FindText("first");
    const headless::DrawCall* third = FindText("third");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(std::make_pair(int(first->x), int(first->y)), std::make_pair(X + 10, 170));
    EXPECT_EQ(std::make_pair(int(third->x), int(third->y)), std::make_pair(X + 10, 210));
    EXPECT_EQ(std::make_tuple(third->r, third->g, third->b), std::make_tuple(180, 180, 180));
}

// With an empty password this login fails before a request, so it needs no service.
TEST_F(TabTest, ThePasswordIsMaskedAndNeverLogged) {
    RegPass = "";
    ClickLogin();   // no service: the request cannot be sent with a short account
    Click(X + 30, VScrh - 50);
    ASSERT_EQ(intextedit, 2);
    // Releases the button and keys held by the click, so the typing frames see only the typed
    // characters.
    headless::ReleaseAll();
    for (char ch : std::string("hunter22")) {
        headless::Type(std::string(1, ch));
        Frame();
    }
    Frame();
    EXPECT_EQ(RegPass, "hunter22");
    // This second login does send a request, to a host nothing answers, so the password goes
    // through the whole login path.
    Unreachable();
    ClickLogin();
    bool masked = false;
    // No drawn text may contain the password, and one text must start with eight asterisks, one
    // for each of its characters.
    for (const std::string& t : headless::TextsDrawn()) {
        EXPECT_EQ(t.find("hunter"), std::string::npos) << t;
        masked = masked || t.starts_with("********");
    }
    EXPECT_TRUE(masked);
    EXPECT_EQ(LogText().find("hunter22"), std::string::npos);
}

// After a click on the name field, Tab and the arrow keys move the focus between the two fields.
// Return drops it, and only a Tab with no field focused opens the settings overlay.
TEST_F(TabTest, FocusMovesByClicksAndKeys) {
    ClickName();
    EXPECT_EQ(intextedit, 1);
    Frame();
    // Each key hit in its own frame, the focus after it and whether the
    // settings overlay is open (a Tab that moved the focus does not open it).
    const std::tuple<int, int, int> steps[] = {
        {KEY_TAB, 2, 0}, {KEY_TAB, 1, 0},    {KEY_DOWN, 2, 0},
        {KEY_UP, 1, 0},  {KEY_RETURN, 0, 0}, {KEY_TAB, 0, 1},
    };
    int n = 0;
    for (const auto& [key, focus, overlay] : steps) {
        headless::Hit(key);
        Frame();
        EXPECT_EQ(intextedit, focus) << "step " << n;
        EXPECT_EQ(OptionScreen, overlay) << "step " << n;
        n++;
    }
}

// The press moves the focus in its own frame, but the online cue plays only in the release frame.
// OnlineCues counts from the start of the latest frame, so each check sees that frame alone.
TEST_F(TabTest, AClickIntoTheOtherFieldMovesTheFocusAndSoundsNextFrame) {
    ClickName();
    Frame();
    ASSERT_EQ(intextedit, 1);
    Point(X + 30, VScrh - 50);
    headless::HoldMouse(1);
    Frame();
    EXPECT_EQ(intextedit, 2);
    EXPECT_EQ(OnlineCues(), 0);
    headless::HoldMouse(1, false);
    Frame();
    EXPECT_EQ(OnlineCues(), 1);
    Point(10, 10);
    headless::HoldMouse(1);
    Frame();
    // A press outside the fields clears the focus in the same frame.
    EXPECT_EQ(intextedit, 0) << "a click outside takes the focus away";
}

TEST_F(TabTest, TypingEditsTheFocusedFieldOnly) {
    RegName = "Pla";
    ClickName();
    headless::ReleaseAll();
    headless::Type("y");
    Frame();
    // The bell, delete and 0x9b codes are each typed in their own frame, and none of them changes
    // the name.
    for (const char* control : {"\x07", "\x7f", "\x9b"}) {
        headless::Type(control);
        Frame();
    }
    EXPECT_EQ(RegName, "Play") << "a control code is not taken";
    headless::Hit(KEY_BACKSPACE);
    Frame();
    EXPECT_EQ(RegName, "Pla");
    EXPECT_EQ(RegPass, "secret");
}

// In mode 2 the table requested is tables/88/2.txt. From the mixed lines three records come out,
// ordered by stamp, newest first: Bob 9, Cy 7, Ann 5. Ann's name is trimmed of its spaces.
TEST_F(TabTest, ALoginDownloadsTheSelectedTableInTheNextFrame) {
    GameMode = 2;
    std::string table = RecordLine(-70, "  Ann  ", 5) + "\n-1|2|-3\n" + "no bar here\nskipped|too\n" +
                        "900|Bob|-4|9|2|1|3|-1\nx\n" + RecordLine(50, "Cy", 7);
    FakeService& s = Serve([&](const std::string& r) {
        return FakeReply{Ok(r.find("login.php") != std::string::npos ? "Welcome!|hi" : table)};
    });
    ClickLogin();
    ASSERT_EQ(LoggedIn, 1);
    auto lines = s.RequestLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "GET //tallymoor/tables/88/2.txt HTTP/1.0");
    ASSERT_EQ(AltScores.size(), 3u);
    std::vector<std::string> names;
    for (const Scores& r : AltScores) names.push_back(r.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Bob", "Cy", "Ann"})) << "newest first";
    const Scores& bob = AltScores.front();
    // Bob's line is "900|Bob|-4|9|2|1|3|-1". Badges -4 is read as 4 and quit -1 as 1. The mode
    // field 1 is stored as -2, just as Ann's 0 is stored as -1.
    EXPECT_EQ(bob.Score, 900);
    EXPECT_EQ(bob.Badges, 4);
    EXPECT_EQ(bob.Timestamp, 9);
    EXPECT_EQ(bob.Level, 2);
    EXPECT_EQ(bob.GameMode, -2);
    EXPECT_EQ(bob.GameFlags, 3);
    EXPECT_EQ(bob.Quit, 1);
    EXPECT_EQ(bob.Best[1], 0) << "its statistics line cannot be read";
    const Scores& ann = AltScores.back();
    // Ann's score keeps its sign, while her statistics line "-1|2|-3" fills Best[1..3] with 1, 2
    // and 3, and Best[4] stays 0.
    EXPECT_EQ(ann.Score, -70);
    EXPECT_EQ(ann.GameMode, -1);
    EXPECT_EQ(ann.Best[1], 1);
    EXPECT_EQ(ann.Best[2], 2);
    EXPECT_EQ(ann.Best[3], 3);
    EXPECT_EQ(ann.Best[4], 0);
    EXPECT_EQ(AltScores.begin()->Best[1], 0) << "Cy has no statistics line";
    EXPECT_EQ(RefreshState, 0) << "done, and the button is already up";
}

// A best local record is uploaded when the reply has no table (an HTML head, whatever its case) or
// fewer than 30 records. From a full table of 30 it is uploaded only if some record is not higher
// than its 500. Without a local best nothing is uploaded.
TEST_F(TabTest, TheBestLocalRecordIsUploadedOnlyWhenItBelongs) {
    struct Case {
        std::string what, table;
        bool best;
        int uploads;
    } cases[] = {
        {"no table (lower-case tag)", "<html><head></head></html>", true, 1},
        {"full table, all higher", Table(30, {1000}), true, 0},
        {"full table, one equal", Table(30, {1000, 1000, 500, 1000}), true, 1},
        {"short table, all higher", Table(3, {1000}), true, 1},
        {"short table, nothing charted", Table(3, {1000}), false, 0},
        {"no table, nothing charted", "<HEAD>", false, 0},
    };
    for (const Case& c : cases) {
        // A refresh is requested (RefreshState 1) with no table yet. Frame(0) and then Frame(1)
        // let it run once the Online tab is shown.
        LoggedIn = 1;
        RefreshState = 1;
        UploadsSent = 0;
        AltScores.clear();
        ThisIsHigh.reset();
        if (c.best) {
            Scores best;
            best.Score = 500;
            best.Name = "Me";
            ThisIsHigh = best;
        }
        FakeService& s = Serve(Always(Ok(c.table)));
        Frame(0);
        Frame(1);
        EXPECT_EQ(Count(s, "scores.php"), c.uploads) << c.what;
        service.reset();
    }
}

// The upload goes out after the table's request. Its message holds the name, the scrambled
// credential, and the record's fields followed by BestsSeparator and Best[1..30], of which Best[2]
// is 9 and the 28 from 3 to 30 are 0.
TEST_F(TabTest, TheUploadCarriesTheAccountAndTheRecord) {
    LoggedIn = 1;
    RefreshState = 1;
    Scores best;
    best.Score = 500;
    best.Name = "Me";
    best.Badges = 3;
    best.Timestamp = 77;
    best.GameMode = 1;
    best.Best[2] = 9;
    ThisIsHigh = best;
    GameMode = 1;
    FakeService& s = Serve(Always(Ok("<HEAD>")));
    Frame();
    Frame();
    auto lines = s.RequestLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "GET //tallymoor/tables/88/1.txt HTTP/1.0");
    std::string bests = "0|9";
    for (int k = 3; k <= 30; k++) bests += "|0";
    std::string message = Message(lines[1]);
    std::string record = "500|Me|3|77|0|1|0|0|" + BestsSeparator + "|" + bests;
    ASSERT_TRUE(message.starts_with("Player|")) << message;
    ASSERT_TRUE(message.ends_with("|" + record)) << message;
    // The credential lies between the 7 characters of "Player|" and the bar before the record,
    // hence the 1 subtracted beside the record's length.
    std::string credential = message.substr(7, message.size() - 7 - record.size() - 1);
    EXPECT_EQ(Unscramble(credential, RegKey), "Player|secret");
}

// Holding Refresh sends one table request and keeps RefreshState at 3 until the release returns it
// to 0. A new press refreshes again.
TEST_F(TabTest, OneRefreshPerClickAndOnlyTheSelectedCategoryIsReplaced) {
    LogInWith("Welcome!|hi");
    Scores other;
    other.GameMode = -2;
    other.Name = "Other mode";
    AltScores.push_back(other);
    FakeService& s = Serve(Always(Ok(Table(2, {10}))));
    Point(X + 10, 140);
    headless::HoldMouse(1);
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_EQ(Count(s, "tables"), 1);
    EXPECT_EQ(RefreshState, 3);
    headless::HoldMouse(1, false);
    Frame();
    EXPECT_EQ(RefreshState, 0);
    headless::HoldMouse(1);
    Frame();
    Frame();
    EXPECT_EQ(Count(s, "tables"), 2);
    // The selected mode's records (GameMode -1) are counted apart from the rest. The second
    // refresh leaves 2 of them rather than 4, and the mode -2 record survives.
    int mode0 = 0, mode1 = 0;
    for (const Scores& r : AltScores) (r.GameMode == -1 ? mode0 : mode1) += 1;
    EXPECT_EQ(mode0, 2) << "the old table of the mode was replaced, not added to";
    EXPECT_EQ(mode1, 1);
}

// On another tab the requested refresh moves to state 2 and clears the old records at once. On tab
// 2 it keeps waiting, and on the Online tab it runs, fails against the unreachable host and ends
// in state 0 with the table still empty.
TEST_F(TabTest, ARequestedRefreshWaitsForTheTabAndAnUnreachableServiceEmptiesTheTable) {
    LoggedIn = 1;
    RefreshState = 1;
    Scores old;
    old.GameMode = -1;
    AltScores.push_back(old);
    Unreachable();
    Frame(0);
    EXPECT_EQ(RefreshState, 2);
    EXPECT_TRUE(AltScores.empty());
    Frame(2);
    EXPECT_EQ(RefreshState, 2) << "the download waits for the Online tab";
    Frame(1);
    EXPECT_EQ(RefreshState, 0);
    EXPECT_TRUE(AltScores.empty());
}

namespace {

// How the service meets a refresh's table request, and whether the player
// is then told that it was not reached.
struct RefreshCase {
    const char* name;
    bool listens;               // false: nothing listens on the port
    // The reply given to every request.
    FakeReply reply;
    // Whether NotReached is expected where the table would be.
    bool told;
};
void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

class RefreshOutcome : public TabTest, public ::testing::WithParamInterface<RefreshCase> {};

}  // namespace

// A refresh that got no reply says so where the table would be, so that it
// is not taken for a service without scores; a service that answers, even
// with no table, is no failure. The old records of the category go either way.
TEST_P(RefreshOutcome, SaysInTheTablesPlaceWhetherTheServiceWasReached) {
    const RefreshCase& c = GetParam();
    LoggedIn = 1;
    RefreshState = 1;
    Scores old;
    old.GameMode = -1;
    old.Name = "Old";
    AltScores.push_back(old);
    if (c.listens)
        Serve([reply = c.reply](const std::string&) { return reply; });
    else
        Unreachable();
    // Two frames with the Online tab shown are enough for the requested download to be made.
    Frame();
    Frame();
    ASSERT_EQ(RefreshState, 0) << "the download was made";
    const headless::DrawCall* line = FindText(NotReached);
    ASSERT_EQ(line != nullptr, c.told);
    // Whether the service answered or not, the category's old record is gone.
    for (const Scores& r : AltScores) EXPECT_NE(r.Name, "Old");
    if (!c.told) return;
    EXPECT_TRUE(AltScores.empty());
    EXPECT_EQ(std::make_tuple(line->r, line->g, line->b), std::make_tuple(255, 0, 0));
    // The online table's first row: 579 above the chart's base line, which
    // lies 10 above the bottom.
    EXPECT_EQ(std::make_pair(int(line->x), int(line->y)), std::make_pair(X + 9, VScrh - 10 - 579));
    EXPECT_LE(line->w, W - 20) << "inside the panel";
}

// The first four services give no reply, so the player is told. The last three answer with an
// empty body, an HTML head or a table, and are not counted as failures.
INSTANTIATE_TEST_SUITE_P(
    Services, RefreshOutcome,
    ::testing::Values(RefreshCase{"NothingListens", false, {}, true},
                      RefreshCase{"ClosesWithoutAByte", true, FakeReply{""}, true},
                      RefreshCase{"Resets", true, FakeReply{"", false, 0, true}, true},
                      RefreshCase{"HangsPastTheDeadline", true, FakeReply{"", true}, true},
                      RefreshCase{"AnswersAnEmptyTable", true, FakeReply{TabTest::Ok("")}, false},
                      RefreshCase{"AnswersHead", true, FakeReply{TabTest::Ok("<HEAD>")}, false},
                      RefreshCase{"AnswersATable", true, FakeReply{TabTest::Ok(Table(3, {900}))}, false}),
    PrintedName());

// The words belong to the category whose table failed, show only on the
// Online tab, and go with the next refresh that reads a reply.
TEST_F(TabTest, TheFailedTablesWordsStayWithItsCategory) {
    // With GameMode 0 the failed download leaves its words on the Online tab. They are not drawn
    // on tab 0 or for mode 1, they come back with mode 0, and an answered refresh removes them.
    LoggedIn = 1;
    RefreshState = 1;
    Unreachable();
    Frame();
    Frame();
    ASSERT_NE(FindText(NotReached), nullptr);
    Frame(0);
    EXPECT_EQ(FindText(NotReached), nullptr) << "another tab";
    GameMode = 1;
    Frame();
    EXPECT_EQ(FindText(NotReached), nullptr) << "another category";
    GameMode = 0;
    Frame();
    EXPECT_NE(FindText(NotReached), nullptr) << "its category again";
    Serve(Always(Ok("<HEAD>")));
    ClickRefresh();
    EXPECT_EQ(FindText(NotReached), nullptr) << "a refresh that was answered";
}

// The clock is set to readings on both sides of the cursor changes, and the expected texts show
// which field carries the underscore cursor at each. The two fields' positions do not move with
// it.
TEST_F(TabTest, TheCursorsBlinkByTheClock) {
    struct Case {
        int focus, clock;
        std::string name, pass;
    } cases[] = {
        {0, 324, "Player", "******_"}, {0, 325, "Player_", "******"}, {0, 1074, "Player", "******_"},
        {0, 749, "Player_", "******"}, {1, 249, "Player", "******_"}, {1, 250, "Player_", "******_"},
        {2, 760, "Player", "******"},  {2, 1010, "Player", "******_"},
    };
    for (const Case& c : cases) {
        intextedit = LastFocus = c.focus;
        // OnlineSection is called directly here instead of through Frame, so the draw calls are
        // cleared by hand.
        headless::ClearDrawCalls();
        headless::SetClock(c.clock);
        OnlineSection(X, W, 1);
        const headless::DrawCall* name = FindText(c.name);
        const headless::DrawCall* pass = FindText(c.pass);
        ASSERT_NE(name, nullptr) << c.focus << " " << c.clock;
        ASSERT_NE(pass, nullptr) << c.focus << " " << c.clock;
        EXPECT_EQ(std::make_pair(int(name->x), int(name->y)), std::make_pair(X + 20, VScrh - 120));
        EXPECT_EQ(std::make_pair(int(pass->x), int(pass->y)), std::make_pair(X + 20, VScrh - 60));
    }
}

// On tab 0 nothing of the tab is drawn. On tab 1 the "Online" header is centred on the panel at y
// 50, and the aim gradient is set to 0, 1, 0.2.
TEST_F(TabTest, TheTabDrawsOnlyWhileShown) {
    Frame(0);
    EXPECT_EQ(FindText("Online"), nullptr);
    EXPECT_EQ(FindText("Login"), nullptr);
    Frame(1);
    const headless::DrawCall* header = FindText("Online");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(int(header->x) + int(header->w) / 2, X + W / 2);
    EXPECT_EQ(int(header->y), 50);
    EXPECT_EQ(std::make_tuple(AimGradR, AimGradG, AimGradB), std::make_tuple(0.0f, 1.0f, 0.2f));
    EXPECT_NE(FindText("Login"), nullptr);
}

// A hyphen or slash in the name, and a colon or semicolon in the password, are sent as
// underscores, and RegName itself is left with them replaced.
TEST_F(TabTest, TheLoginSendsTheCleanedAccount) {
    RegName = "ab-c/d";
    RegPass = "p:ss;word";
    FakeService& s = LogInWith("Nope");
    ASSERT_EQ(s.RequestLines().size(), 1u);
    std::string message = Message(s.RequestLines()[0]);
    ASSERT_TRUE(message.starts_with("ab_c_d|")) << message;
    EXPECT_EQ(Unscramble(message.substr(7), RegKey), "ab_c_d|p_ss_word");
    EXPECT_EQ(RegName, "ab_c_d");
}

namespace {

// A login field: where a click gives it the focus, and the account text it
// edits beside the other one.
struct FieldCase {
    const char* name;
    // clickY is the distance above the bottom of the screen at which a click focuses the field.
    int focus, clickY;
    // Pointers to the account strings, so that one case tests the name and the other the password.
    std::string* text;
    std::string* other;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class BarKey : public TabTest, public ::testing::WithParamInterface<FieldCase> {};

}  // namespace

// The account is kept as name + "|" + password, so a typed "|" does nothing
// in either field, while the keys around it still type.
TEST_P(BarKey, DoesNothingInALoginField) {
    const FieldCase& c = GetParam();
    *c.text = "ab";
    // The other field is copied first, to check that typing never reaches it.
    const std::string other = *c.other;
    Click(X + 30, VScrh - c.clickY);
    ASSERT_EQ(intextedit, c.focus);
    headless::ReleaseAll();
    headless::Type("|");
    Frame();
    EXPECT_EQ(*c.text, "ab");
    // In "c|d|" the letters go in and both bars are dropped, leaving "abcd".
    for (char ch : std::string("c|d|")) {
        headless::Type(std::string(1, ch));
        Frame();
    }
    EXPECT_EQ(*c.text, "abcd");
    EXPECT_EQ(*c.other, other);
}

INSTANTIATE_TEST_SUITE_P(Fields, BarKey,
                         ::testing::Values(FieldCase{"Username", 1, 110, &RegName, &RegPass},
                                           FieldCase{"Password", 2, 50, &RegPass, &RegName}),
                         PrintedName());

// A name typed with a bar keeps its password through the score file.
TEST_F(TabTest, TheTypedAccountReadsBackAfterARestart) {
    RegName = RegPass = "";
    // Clicks the field clickY above the bottom of the screen and types the keys one per frame. The
    // bar in "ab|cd" is dropped, so the name saved is "abcd".
    auto type = [this](int clickY, const std::string& keys) {
        Click(X + 30, VScrh - clickY);
        headless::ReleaseAll();
        for (char ch : keys) {
            headless::Type(std::string(1, ch));
            Frame();
        }
    };
    type(110, "ab|cd");
    type(50, "pw");
    // After a save and a load the name and password come back unchanged, which a bar kept in the
    // name would not allow, since the account is stored as name and password joined by a bar.
    ASSERT_EQ(SaveScores(), 0);
    RegName = RegPass = "";
    LoadScores();
    EXPECT_EQ(RegName, "abcd");
    EXPECT_EQ(RegPass, "pw");
}
