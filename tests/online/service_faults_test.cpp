// The Online tab against score services that misbehave: however the service
// fails, a login (with the refresh it starts) or a refresh (with its upload)
// holds the frame for at most the action's budget of 5 s, pumps window
// events meanwhile, tells a service that never answered from a wrong
// password, starts no request once the budget is spent, and leaves no
// socket open. Times are real: the sockets wait in real time whatever the
// headless game clock says.
#include <dirent.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tab_fixture.h"
#include "support/param_name.h"

namespace {

using Clock = std::chrono::steady_clock;

// The action budget and a margin for a loaded machine.
constexpr int BudgetMs = 5000, MarginMs = 500;

const std::string WrongPassword = "WRONG PASSWORD";

enum class Peer { NeverAccepts, Hangs, Drips, ClosesAtOnce, Resets, HugeReply, MalformedStatus };

struct Row {
    Peer peer;
    const char* name;
    std::string line;           // the failure line of a login
    bool slow;                  // waits until a limit runs out
};

const Row Rows[] = {
    {Peer::NeverAccepts, "NeverAccepts", NotReached, true},
    {Peer::Hangs, "AcceptsAndHangs", NotReached, true},
    {Peer::Drips, "DripsAByteASecond", NotReached, true},
    {Peer::ClosesAtOnce, "ClosesWithoutAByte", NotReached, false},
    {Peer::Resets, "Resets", NotReached, false},
    {Peer::HugeReply, "HundredMegabyteReply", NotReached, false},
    {Peer::MalformedStatus, "MalformedStatusLine", WrongPassword, false},
};

// A row is named by its service in failure messages.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Descriptors the process holds now (sockets among them).
int OpenDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) n++;
        closedir(d);
    }
    return n;
}

// Milliseconds that a call took on the real clock.
template <typename F>
int64_t RealMs(F&& call) {
    auto start = Clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class ServiceFaultTest : public TabTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        TabTest::SetUp();
        // The limits a player gets, not the fixture's short ones.
        HttpConnectTimeoutMs = 4000;
        HttpExchangeMs = 10000;
        HttpActionBudgetMs = BudgetMs;
        Scores best;
        best.Score = 500;
        best.Name = "Me";
        ThisIsHigh = best;
    }
    // Points the score host at a service that misbehaves in the row's way.
    void Start(Peer peer) {
        if (peer == Peer::NeverAccepts) {
            full = std::make_unique<Unaccepting>();
            RedirectHost(ScoreServiceHost, "127.0.0.1", full->port());
            return;
        }
        Serve([peer](const std::string&) {
            switch (peer) {
                case Peer::Hangs: return FakeReply{"", true};
                case Peer::Drips: return FakeReply{Ok("Welcome!|hi"), false, 1000};
                case Peer::Resets: return FakeReply{"", false, 0, true};
                case Peer::HugeReply: return FakeReply{Ok("Welcome!|" + std::string(100 << 20, 'x'))};
                case Peer::MalformedStatus: return FakeReply{"GARBAGE\r\n\r\nNope"};
                default: return FakeReply{""};
            }
        });
    }
    void Stop() {
        service.reset();
        full.reset();
    }
    // Checks the requests the service took during a refresh that began at
    // start and took refreshMs: the table's, then at most the upload's, and
    // none once the budget was spent. How many there are depends on how fast
    // the service answered, which a loaded machine decides, so the upload is
    // only required when the refresh ended with budget to spare.
    static void ExpectRefreshRequests(FakeService& s, Clock::time_point start, int64_t refreshMs, bool slow) {
        s.Stop();   // everything it took is kept now
        const std::vector<std::string> lines = s.RequestLines();
        const std::vector<Clock::time_point> arrivals = s.Arrivals();
        ASSERT_GE(lines.size(), 2u) << "the login's request and the table's";
        EXPECT_NE(lines[0].find("/login.php?"), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find("/tables/88/0.txt"), std::string::npos) << lines[1];
        if (lines.size() > 2) {
            EXPECT_NE(lines[2].find("/scores.php?"), std::string::npos) << lines[2];
        }
        EXPECT_LE(lines.size(), 3u) << "nothing after the upload";
        // The service takes a connection a scheduler's delay after the game
        // opened it: the margin allows for that.
        for (size_t k = 1; k < arrivals.size(); k++) {
            EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(arrivals[k] - start).count(),
                      BudgetMs + MarginMs)
                << lines[k] << " started after the budget was spent";
        }
        if (slow) {
            EXPECT_EQ(lines.size(), 2u) << "the table's request held the whole budget";
        } else if (lines.size() < 3) {
            // The budget counts whole milliseconds, a few of which the clock
            // readings of a request may round away.
            EXPECT_GE(refreshMs, BudgetMs - 10) << "the upload was left out with budget to spare";
        }
    }

    std::unique_ptr<Unaccepting> full;
};

}  // namespace

TEST_P(ServiceFaultTest, TheActionEndsWithinItsBudgetAndSaysWhatFailed) {
    const Row& row = GetParam();
    const int before = OpenDescriptors();
    Start(row.peer);

    const int pumpsBefore = headless::WindowPumps();
    const int64_t login = RealMs([&] { ClickLogin(); });
    EXPECT_LE(login, BudgetMs + MarginMs) << "login";
    EXPECT_EQ(LoggedIn, 0);
    const headless::DrawCall* line = FindText(row.line);
    ASSERT_NE(line, nullptr) << row.line;
    EXPECT_EQ(std::make_tuple(line->r, line->g, line->b), std::make_tuple(255, 0, 0));
    if (row.slow) {
        EXPECT_GE(login, 3500) << "gave up before any limit ran out";
        EXPECT_GE(headless::WindowPumps() - pumpsBefore, int(login / 100)) << "window events were pumped while waiting";
    }

    // Logged in after all, a refresh meets the same service.
    LoggedIn = 1;
    const Clock::time_point refreshStart = Clock::now();
    const int64_t refresh = RealMs([&] { ClickRefresh(); });
    EXPECT_LE(refresh, BudgetMs + MarginMs) << "refresh";
    EXPECT_EQ(RefreshState, 0);
    EXPECT_TRUE(AltScores.empty());
    EXPECT_EQ(FindText(NotReached) != nullptr, row.line == NotReached) << "the empty table says why";
    if (service) ExpectRefreshRequests(*service, refreshStart, refresh, row.slow);

    Stop();
    EXPECT_EQ(OpenDescriptors(), before) << "no socket is left open";
}

INSTANTIATE_TEST_SUITE_P(Rows, ServiceFaultTest, ::testing::ValuesIn(Rows), PrintedName());

namespace {

class ServiceBudgetTest : public TabTest {
protected:
    void SetUp() override {
        TabTest::SetUp();
        // The limits a player gets, so that the action's budget is the one to run out.
        HttpConnectTimeoutMs = 4000;
        HttpExchangeMs = 10000;
    }
    // A best local record to upload, and a service that logs in after
    // loginMs and then never sends a table.
    FakeService& ServeLoginThenSilence(int loginMs) {
        Scores best;
        best.Score = 500;
        ThisIsHigh = best;
        return Serve([loginMs](const std::string& r) {
            if (r.find("login.php") == std::string::npos) return FakeReply{"", true};
            std::this_thread::sleep_for(std::chrono::milliseconds(loginMs));
            return FakeReply{Ok("Welcome!|hi")};
        });
    }
};

}  // namespace

// The refresh after a login spends what the login left; when that runs out
// the upload is not tried. A click on "Refresh Scores" starts afresh.
TEST_F(ServiceBudgetTest, ALoginAndItsRefreshShareOneBudget) {
    GameMode = 1;
    FakeService& s = ServeLoginThenSilence(2000);
    Point(X + 60, VScrh - 20);
    headless::HoldMouse(1);
    const int64_t login = RealMs([&] { Frame(); });
    headless::HoldMouse(1, false);
    const int64_t refresh = RealMs([&] { Frame(); });
    EXPECT_EQ(LoggedIn, 1);
    EXPECT_GE(login, 1900);
    EXPECT_LE(login + refresh, BudgetMs + MarginMs);
    EXPECT_LE(refresh, BudgetMs - 1900 + MarginMs) << "the refresh had only what the login left";
    EXPECT_EQ(Count(s, "tables/88/1.txt"), 1);
    EXPECT_EQ(Count(s, "scores.php"), 0) << "no budget was left for the upload";

    service.reset();
    FakeService& fine = Serve(Always(Ok(Table(3, {900}))));
    ClickRefresh();
    EXPECT_EQ(AltScores.size(), 3u);
    EXPECT_EQ(Count(fine, "scores.php"), 1);
}

// The budget bounds how long an action holds the window, not how long its
// download waits for the Online tab: shown again after the login's budget
// has run out, the tab still downloads the table, with a budget of its own
// from its first request that the upload after it shares.
TEST_F(ServiceBudgetTest, ADownloadThatWaitedForTheTabHasABudgetOfItsOwn) {
    FakeService& s = ServeLoginThenSilence(0);
    Point(X + 60, VScrh - 20);
    headless::HoldMouse(1);
    Frame(1);
    ASSERT_EQ(LoggedIn, 1);
    headless::HoldMouse(1, false);
    Frame(0);                           // the player went to another tab
    while (OnlineActionLeftMs() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int64_t start = NetClock();
    Frame(1);
    const int64_t held = NetClock() - start;
    s.Stop();   // everything it took is kept now
    EXPECT_EQ(Count(s, "tables/88/0.txt"), 1) << "the download connected and sent its request";
    EXPECT_GE(held, BudgetMs) << "it waited for the table as long as a fresh budget allows";
    EXPECT_EQ(Count(s, "scores.php"), 0) << "the upload shares that budget, which the table spent";
}

TEST_F(ServiceBudgetTest, ANormalServiceStillLogsInRefreshesAndUploads) {
    Scores best;
    best.Score = 500;
    ThisIsHigh = best;
    FakeService& s = Serve([](const std::string& r) {
        return FakeReply{Ok(r.find("login.php") != std::string::npos ? "Welcome!|hi" : Table(3, {900}))};
    });
    const int64_t took = RealMs([&] { ClickLogin(); });
    EXPECT_LT(took, 1000);
    EXPECT_EQ(LoggedIn, 1);
    EXPECT_EQ(AltScores.size(), 3u);
    EXPECT_EQ(s.RequestLines().size(), 3u);
    EXPECT_EQ(Count(s, "login.php"), 1);
    EXPECT_EQ(Count(s, "tables/88/0.txt"), 1);
    EXPECT_EQ(Count(s, "scores.php"), 1);
}

// With the built-in host under .invalid nothing is ever reached.
TEST_F(ServiceBudgetTest, TheDefaultHostIsNotReached) {
    if (!ScoreServiceHost.ends_with(".invalid")) GTEST_SKIP() << "built with a real score host";
    RedirectHost(ScoreServiceHost, ScoreServiceHost, Thttp::Port);
    const int64_t took = RealMs([&] { ClickLogin(); });
    EXPECT_LT(took, 500);
    EXPECT_NE(FindText(NotReached), nullptr);
    EXPECT_EQ(FindText(WrongPassword), nullptr);
}

namespace {

// The game's fonts loaded (the headless metrics follow their sizes).
class FailureLineFontTest : public TabTest {
protected:
    bool CopyAssets() override { return true; }
    bool LoadAssets() override { return true; }
};

}  // namespace

// The long line steps down to the next size where the panel is too narrow
// for it; the short ones keep the hints' size.
TEST_F(FailureLineFontTest, TheLongestLineFitsThePanel) {
    // At 800 x 600 the hints' size is 24 x 1.2 = 28 pixels: 25 characters
    // take 350 pixels, more than a 335 panel holds inside its margins.
    struct Case {
        std::string line;
        int panelW, step;
    } cases[] = {{NotReached, W, 2}, {NotReached, 800, 3}, {WrongPassword, W, 3}};
    for (const Case& c : cases) {
        LoginFailed = 1;
        LoginUnreached = c.line == NotReached ? 1 : 0;
        headless::ClearDrawCalls();
        OnlineSection(X, c.panelW, 1);
        const headless::DrawCall* line = FindText(c.line);
        ASSERT_NE(line, nullptr) << c.line;
        EXPECT_EQ(line->font, Fontb[c.step]) << c.line << " in " << c.panelW;
        EXPECT_LE(line->w, c.panelW - 20) << c.line << " in " << c.panelW;
    }
}
