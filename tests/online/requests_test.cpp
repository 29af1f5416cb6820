// The three score service requests: their paths, the account clean-up and
// length test, picking the body out of a reply, and an unreachable service.
#include <string>

#include "online_fixture.h"

namespace {

// Drives the three score requests (login, upload and table fetch) through the client against a
// loopback FakeService. Each test checks the request lines the service received, the account
// clean-up and length rule, how the body is picked out of a reply, and the ServiceUnreached flag.
// Every request runs through Thttp, so the client's CRLF-to-LF rewriting and percent coding show
// up in these results too.
class RequestsTest : public OnlineTest {};

}  // namespace

// The doubled slash comes from the client putting "/" before a path that already starts with one,
// as HttpTest shows.
TEST_F(RequestsTest, EachRequestAsksForItsOwnPath) {
    FakeService& s = Serve(Always(Ok("fine")));
    EXPECT_EQ(ServerSend2("0A1B"), "fine");
    EXPECT_EQ(ServerSend("C2D3"), "fine");
    EXPECT_EQ(ServerGet("2"), "fine");
    EXPECT_EQ(s.RequestLines(), (std::vector<std::string>{
                                    "GET //tallymoor/login.php?week=88&input=0A1B HTTP/1.0",
                                    "GET //tallymoor/scores.php?Week=88&Input=C2D3 HTTP/1.0",
                                    "GET //tallymoor/tables/88/2.txt HTTP/1.0",
                                }));
}

// Every argument is percent coded, so "&", "=", spaces and CR LF cannot start a new parameter or
// header line. A "/" in a table name becomes %2F, so "../1" stays one file name under tables/88.
TEST_F(RequestsTest, AnArgumentCannotAddParameters) {
    FakeService& s = Serve(Always(Ok("")));
    ServerSend2("AB&week=1 HTTP/1.0\r\nX: y");
    ServerGet("../1");
    EXPECT_EQ(s.RequestLines(), (std::vector<std::string>{
                                    "GET //tallymoor/login.php?week=88&input=AB%26week%3D1%20HTTP%2F1.0%0D%0AX%3A%20y "
                                    "HTTP/1.0",
                                    "GET //tallymoor/tables/88/..%2F1.txt HTTP/1.0",
                                }));
}

// Each case is a three-character or empty name or password. Login and upload answer "WRONG
// PASSWORD" without any connection, so the service sees only the table request. A fresh service
// per case keeps the request lists apart.
TEST_F(RequestsTest, AShortAccountSendsNoLoginOrUploadButStillGetsTables) {
    struct Case {
        std::string name, pass;
    } cases[] = {{"abc", "secret"}, {"Player", "abc"}, {"", ""}};
    for (const Case& c : cases) {
        FakeService& s = Serve(Always(Ok("Welcome!")));
        RegName = c.name;
        RegPass = c.pass;
        EXPECT_EQ(ServerSend2("00"), "WRONG PASSWORD");
        EXPECT_EQ(ServerSend("00"), "WRONG PASSWORD");
        EXPECT_EQ(ServerGet("0"), "Welcome!");
        EXPECT_EQ(s.RequestLines(), std::vector<std::string>{"GET //tallymoor/tables/88/0.txt HTTP/1.0"});
        service.reset();
    }
}

// The clean-up rewrites RegName and RegPass in place, one underscore per character, so the
// 21-character name stays 21 characters long.
TEST_F(RequestsTest, UnsafeAccountCharactersBecomeUnderscores) {
    FakeService& s = Serve(Always(Ok("ok")));
    RegName = "a-b/c*\"'+&?{}[]~#\\:;d";
    RegPass = "p-w/d";
    ServerSend2("00");
    EXPECT_EQ(RegName, "a_b_c_______________d");
    EXPECT_EQ(RegPass, "p_w_d");
    EXPECT_EQ(s.Requests().size(), 1u);
    RegName = "x-yz";
    RegPass = "a/b";
    EXPECT_EQ(ServerGet("1"), "ok");
    EXPECT_EQ(RegName, "x_yz") << "the table request cleans the account too";
    EXPECT_EQ(RegPass, "a_b");
}

// Splitting at each "\n\n", the first part is the headers and the later parts are kept and dropped
// in turn. For example, "H", "before", "hidden" and "after" give "beforeafter".
TEST_F(RequestsTest, TheBodyIsPickedOutOfTheReply) {
    const std::pair<std::string, std::string> cases[] = {
        {"HTTP/1.0 200 OK\nA: b\n\nline 1\nline 2", "line 1\nline 2"},
        {"HTTP/1.0 200 OK\nA: b", ""},
        {"H\n\nbefore\n\nhidden\n\nafter", "beforeafter"},
        {"H\n\nbefore\n\nhidden", "before"},
        {"H\n\n\nB", "\nB"},
        {"H\n\n", ""},
        {"", ""},
        {"\n\nX", "X"},
    };
    for (const auto& [raw, body] : cases) EXPECT_EQ(ReplyBody(raw), body) << raw;
}

// The client first turns CRLF into LF, then the alternate blocks are dropped and the kept ones
// joined.
TEST_F(RequestsTest, ABodyTravelsThroughTheWholeRequest) {
    Serve(Always("HTTP/1.0 200 OK\r\nServer: x\r\n\r\nPassword Correct|Hi\r\n\r\ndropped\r\n\r\n again"));
    EXPECT_EQ(ServerSend2("00"), "Password Correct|Hi again");
}

// After the first failed request the flag stays at 1 rather than counting each failure.
TEST_F(RequestsTest, AnUnreachableServiceGivesEmptyReplies) {
    Serve(Always(Ok("earlier")));
    EXPECT_EQ(ServerGet("0"), "earlier");
    EXPECT_EQ(ServiceUnreached, 0);
    service.reset();
    Unreachable();
    EXPECT_EQ(ServerSend2("00"), "");
    EXPECT_EQ(ServiceUnreached, 1);
    EXPECT_EQ(ServerSend("00"), "");
    EXPECT_EQ(ServiceUnreached, 1);
    EXPECT_EQ(ServerGet("0"), "");
    EXPECT_EQ(ServiceUnreached, 1);
}

// An empty body is still a reply; no bytes at all, or a request that could
// not be made, is not. A short account makes no request and reaches nothing.
TEST_F(RequestsTest, ARequestTellsAnAnswerFromNone) {
    struct Case {
        std::string what, sent;
        int budgetMs, unreached;
    } cases[] = {
        {"headers only", "HTTP/1.0 200 OK\r\n\r\n", 5000, 0},
        {"two bytes", "\r\n", 5000, 0},
        {"no bytes", "", 5000, 1},
        {"no budget left", Ok("fine"), 0, 1},
    };
    for (const Case& c : cases) {
        FakeService& s = Serve(Always(c.sent));
        HttpActionBudgetMs = c.budgetMs;
        BeginOnlineAction();
        ServerSend2("00");
        EXPECT_EQ(ServiceUnreached, c.unreached) << c.what;
        // With a budget of 0 no connection is opened, so the service records nothing.
        EXPECT_EQ(s.Requests().size(), c.budgetMs > 0 ? 1u : 0u) << c.what;
        service.reset();
    }
    // ServiceUnreached is preset to 1 so the check shows that a short account, which makes no
    // request, clears it.
    HttpActionBudgetMs = 5000;
    ServiceUnreached = 1;
    RegName = "abc";
    EXPECT_EQ(ServerSend2("00"), "WRONG PASSWORD");
    EXPECT_EQ(ServiceUnreached, 0);
}
