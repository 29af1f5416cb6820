// The HTTP client against a loopback service: the bytes it sends, how it
// hands back the reply, the percent coders, and the limits that turn a bad
// peer into a failed connection.
#include <chrono>
#include <string>
#include <thread>

#include "online_fixture.h"

namespace {

class HttpTest : public OnlineTest {};

// One GET through a fresh client to the redirected score host.
std::string GetOnce(const std::string& path, int autoClose = 0) {
    Thttp http;
    std::string reply;
    if (http.Open(ScoreServiceHost, autoClose) == 1) reply = http.Get(path);
    http.Close();
    return reply;
}

}  // namespace

TEST_F(HttpTest, ANewClientHasTheDefaultAgentAndNoHost) {
    Thttp http;
    EXPECT_EQ(http.agent, "ZephryThttp/1.0");
    EXPECT_EQ(http.host, "");
    EXPECT_EQ(http.autoClose, 0);
    EXPECT_EQ(http.Close(), 0);
}

TEST_F(HttpTest, GetSendsTheRequestLineHostAndAgent) {
    FakeService& s = Serve(Always(Ok("x")));
    Thttp http;
    ASSERT_EQ(http.Open(ScoreServiceHost, 0), 1);
    EXPECT_EQ(http.host, ScoreServiceHost);
    http.Get("/tallymoor/a.txt");
    http.Close();
    ASSERT_EQ(s.Requests().size(), 1u);
    EXPECT_EQ(s.Requests()[0], "GET //tallymoor/a.txt HTTP/1.0\r\nHost: " + ScoreServiceHost +
                                   "\r\nUser-Agent: ZephryThttp/1.0\r\n\r\n");
}

TEST_F(HttpTest, APathCannotAddHeaderLines) {
    FakeService& s = Serve(Always(Ok("x")));
    GetOnce("a b\r\nX-Evil: 1\n\tz");
    ASSERT_EQ(s.Requests().size(), 1u);
    const std::string r = s.Requests()[0];
    EXPECT_EQ(r.substr(0, r.find("\r\n")), "GET /a%20b%0D%0AX-Evil:%201%0A%09z HTTP/1.0");
    EXPECT_EQ(r.find("\r\nX-Evil"), std::string::npos);
}

TEST_F(HttpTest, RepliesComeBackWithBareLineFeeds) {
    struct Case {
        std::string sent, expected;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nA: b\r\n\r\nline 1\r\nline 2\r\n", "HTTP/1.0 200 OK\nA: b\n\nline 1\nline 2"},
        {"HTTP/1.0 200 OK\n\nbody", "HTTP/1.0 200 OK\n\nbody"},
        {"", ""},
        {"\r\n", ""},
        {std::string("a\0b\0", 4), "a\nb"},
        {"x\n\n", "x\n"},
        {"caf\xE9\r", "caf\xE9"},
    };
    for (const Case& c : cases) {
        Serve(Always(c.sent));
        EXPECT_EQ(GetOnce("t"), c.expected) << "sent: " << c.sent;
        service.reset();
    }
}

TEST_F(HttpTest, AutoCloseClosesAfterTheReply) {
    Serve(Always(Ok("one")));
    Thttp http;
    ASSERT_EQ(http.Open(ScoreServiceHost, 1), 1);
    EXPECT_EQ(http.Get("a"), "HTTP/1.0 200 OK\nContent-Type: text/plain\n\none");
    EXPECT_EQ(http.Get("b"), "") << "the connection is gone";
    EXPECT_EQ(http.Close(), 0);
    EXPECT_EQ(http.Close(), 0);
}

TEST_F(HttpTest, UrlCoding) {
    const std::pair<std::string, std::string> encoded[] = {
        {"a b", "a%20b"},
        {"+-._", "+-._"},
        {"AZaz09", "AZaz09"},
        {"&=?/%", "%26%3D%3F%2F%25"},
        {"\r\n", "%0D%0A"},
        {"\xFF", "%FF"},
        {"", ""},
    };
    for (const auto& [plain, coded] : encoded) EXPECT_EQ(Thttp::UrlEncode(plain), coded) << plain;
    const std::pair<std::string, std::string> decoded[] = {
        {"%41", "A"},
        {"a+b", "a+b"},
        {"%20%7E", " ~"},
        {"%4", "%4"},
        {"%", "%"},
        {"%4g1", "%4g1"},
        {"%e9", "%e9"},
        {"100%", "100%"},
    };
    for (const auto& [coded, plain] : decoded) EXPECT_EQ(Thttp::UrlDecode(coded), plain) << coded;
}

TEST_F(HttpTest, PostSendsAFormWithItsLength) {
    FakeService& s = Serve(Always(Ok("posted")));
    Thttp http;
    ASSERT_EQ(http.Open(ScoreServiceHost, 0), 1);
    EXPECT_EQ(http.Post("form.php", {"a", "b"}, {"1", "2"}), "HTTP/1.0 200 OK\nContent-Type: text/plain\n\nposted");
    http.Close();
    ASSERT_EQ(s.Requests().size(), 1u);
    EXPECT_EQ(s.Requests()[0], "POST /form.php HTTP/1.0\r\nHost: " + ScoreServiceHost +
                                   "\r\nUser-Agent: ZephryThttp/1.0\r\nContent-Length: 7\r\n"
                                   "Content-Type: application/x-www-form-urlencoded\r\n\r\na=1&b=2");
}

TEST_F(HttpTest, PostCodesNamesAndValues) {
    FakeService& s = Serve(Always(Ok("")));
    Thttp http;
    ASSERT_EQ(http.Open(ScoreServiceHost, 1), 1);
    http.Post("f", {"n&m", "x"}, {"a=b c"});
    ASSERT_EQ(s.Requests().size(), 1u);
    const std::string r = s.Requests()[0];
    EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), "n%26m=a%3Db%20c&x=");
    EXPECT_NE(r.find("Content-Length: 18\r\n"), std::string::npos);
}

TEST_F(HttpTest, OpenFailsForARefusedPortAndAnUnknownHost) {
    Unreachable();
    Thttp refused;
    EXPECT_EQ(refused.Open(ScoreServiceHost, 0), 0);
    EXPECT_EQ(refused.host, "") << "a failed Open keeps the fields";
    EXPECT_EQ(refused.Get("x"), "");
    EXPECT_EQ(refused.Close(), 0);
    Thttp unknown;
    EXPECT_EQ(unknown.Open("nowhere.zezoz.invalid", 0), 0);
    unknown.Close();
}

TEST_F(HttpTest, AServiceThatNeverClosesEndsAsAFailedConnection) {
    Serve([](const std::string&) { return FakeReply{Ok("partial"), true}; });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(GetOnce("slow"), "");
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(HttpExchangeMs + 1000));
}

TEST_F(HttpTest, AReplyOverTheCapEndsAsAFailedConnection) {
    HttpMaxReplyBytes = 1000;
    Serve(Always(Ok(std::string(2000, 'x'))));
    EXPECT_EQ(GetOnce("big"), "");
    service.reset();
    Serve(Always(std::string(1000, 'y')));
    EXPECT_EQ(GetOnce("fits"), std::string(1000, 'y'));
}

TEST_F(HttpTest, APeerThatHangsUpDoesNotEndTheProgram) {
    FakeService& s = Serve(Always(""));
    s.closeAtOnce = true;
    Thttp http;
    ASSERT_EQ(http.Open(ScoreServiceHost, 0), 1);
    std::string big(4 << 20, 'v');
    EXPECT_EQ(http.Post("f", {"v"}, {big}), "");
    http.Close();
}

// An action's budget is spent by all the time from its first request on:
// the pause between connecting and sending, the pause between requests, and
// the whole of a wait that ran into the action's end. Once it is spent the
// next request of the action opens no connection.
TEST_F(HttpTest, AnActionWhoseBudgetRanOutOpensNoFurtherConnection) {
    using std::chrono::milliseconds;
    const int budgetMs = 1000;      // ample for a loopback reply on a loaded machine
    struct Case {
        const char* what;
        bool hangs;             // the first request runs into the action's end
        int beforeMs, afterMs;  // pauses before its request and after it
    } cases[] = {
        {"ran to its end", true, 0, 0},
        {"paused before its request", true, 100, 0},
        {"paused after its request", true, 0, 20},
        {"answered, then paused past the budget", false, 0, budgetMs + 50},
    };
    for (const Case& c : cases) {
        HttpExchangeMs = 10000;     // the action's end is the limit that counts
        HttpActionBudgetMs = budgetMs;
        FakeService& s = Serve([&](const std::string&) { return FakeReply{Ok("x"), c.hangs}; });
        BeginOnlineAction();
        Thttp first;
        ASSERT_EQ(first.Open(ScoreServiceHost, 0), 1) << c.what;
        std::this_thread::sleep_for(milliseconds(c.beforeMs));
        EXPECT_EQ(first.Get("a").empty(), c.hangs) << c.what;
        first.Close();
        std::this_thread::sleep_for(milliseconds(c.afterMs));
        EXPECT_EQ(OnlineActionLeftMs(), 0) << c.what;
        Thttp next;
        EXPECT_EQ(next.Open(ScoreServiceHost, 0), 0) << c.what;
        next.Close();
        s.Stop();
        EXPECT_EQ(s.Requests().size(), 1u) << c.what;
        service.reset();
    }
}

// The budget starts with the action's first request, not with the click that
// begins it: a refresh clicked in one frame sends its request in the next.
TEST_F(HttpTest, AnActionSpendsNothingBeforeItsFirstRequest) {
    HttpActionBudgetMs = 1000;
    Serve(Always(Ok("x")));
    BeginOnlineAction();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(GetOnce("a"), "HTTP/1.0 200 OK\nContent-Type: text/plain\n\nx");
}
