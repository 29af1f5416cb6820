// Network: a loopback server stands in for the score service; the host
// name is redirected to it as the online tests do.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "online/fake_service.h"
#include "platform/platform.h"

namespace {

// A listening socket on 127.0.0.1 at a free port.
class Server {
public:
    Server() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 4);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~Server() {
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    int port() const { return port_; }
    // True when a client's connection waits to be accepted.
    bool Pending() const {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, 0) == 1;
    }
    // Accepts one client and runs the handler on it in a thread.
    template <typename F>
    void Serve(F handler) {
        thread_ = std::thread([this, handler] {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            handler(c);
            close(c);
        });
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

std::string ReadRequest(int c) {
    std::string got;
    char buf[1024];
    while (got.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    return got;
}

// Everything the client sends until it closes.
std::string ReadToEnd(int c) {
    std::string got;
    char buf[1024];
    for (ssize_t n; (n = recv(c, buf, sizeof buf, 0)) > 0;) got.append(buf, size_t(n));
    return got;
}

}  // namespace

TEST(Net, ExchangeThroughARedirectedHost) {
    Server server;
    std::string request;
    server.Serve([&](int c) {
        request = ReadRequest(c);
        std::string reply = "HTTP/1.0 200 OK\r\n\r\nPassword Correct\r\nHello";
        send(c, reply.data(), reply.size(), 0);
    });
    RedirectHost("scores.zezoz.invalid", "127.0.0.1", server.port());
    int s = TcpOpen("scores.zezoz.invalid", 80, NetClock() + 2000);
    ASSERT_NE(s, 0);
    ASSERT_TRUE(TcpWrite(s, "GET /login.php HTTP/1.0\r\nHost: scores.zezoz.invalid\r\n\r\n", NetClock() + 2000));
    std::string reply;
    EXPECT_TRUE(TcpReadAll(s, reply, NetClock() + 5000, 100000));
    EXPECT_EQ(reply, "HTTP/1.0 200 OK\r\n\r\nPassword Correct\r\nHello");
    TcpClose(s);
    EXPECT_EQ(request.rfind("GET /login.php HTTP/1.0\r\n", 0), 0u);
}

TEST(Net, SilentServerEndsAtTheDeadline) {
    Server server;
    server.Serve([](int c) {
        ReadRequest(c);
        usleep(1500 * 1000);
    });
    int s = TcpOpen("127.0.0.1", server.port(), NetClock() + 2000);
    ASSERT_NE(s, 0);
    TcpWrite(s, "GET / HTTP/1.0\r\n\r\n", NetClock() + 2000);
    std::string reply;
    int64_t start = NetClock();
    EXPECT_FALSE(TcpReadAll(s, reply, start + 200, 1000));
    int64_t took = NetClock() - start;
    EXPECT_GE(took, 190);
    EXPECT_LT(took, 1200);
    TcpClose(s);
}

TEST(Net, ReplyOverTheCapFails) {
    Server server;
    server.Serve([](int c) {
        ReadRequest(c);
        std::string big(100000, 'x');
        send(c, big.data(), big.size(), MSG_NOSIGNAL);
    });
    int s = TcpOpen("127.0.0.1", server.port(), NetClock() + 2000);
    ASSERT_NE(s, 0);
    TcpWrite(s, "GET / HTTP/1.0\r\n\r\n", NetClock() + 2000);
    std::string reply;
    EXPECT_FALSE(TcpReadAll(s, reply, NetClock() + 5000, 1000));
    EXPECT_EQ(reply.size(), 1000u);
    TcpClose(s);
}

TEST(Net, RefusedConnectionGivesZero) {
    int port;
    {
        Server closed;      // a port that was free a moment ago
        port = closed.port();
    }
    EXPECT_EQ(TcpOpen("127.0.0.1", port, NetClock() + 1000), 0);
    EXPECT_EQ(TcpOpen("127.0.0.1", 0, NetClock() + 1000), 0);
    EXPECT_EQ(TcpOpen("", 80, NetClock() + 1000), 0);
}

TEST(Net, WritingToAClosedPeerDoesNotRaiseSigpipe) {
    Server server;
    server.Serve([](int) {});   // accepts and closes at once
    int s = TcpOpen("127.0.0.1", server.port(), NetClock() + 2000);
    ASSERT_NE(s, 0);
    usleep(100 * 1000);
    bool ok = true;
    for (int i = 0; i < 50 && ok; i++) ok = TcpWrite(s, std::string(65536, 'y'), NetClock() + 2000);
    EXPECT_FALSE(ok);           // and the process is still here
    TcpClose(s);
    EXPECT_FALSE(TcpWrite(s, "after close", NetClock() + 2000));
    std::string out;
    EXPECT_FALSE(TcpReadAll(s, out, NetClock() + 100, 10));
}

TEST(Net, InvalidNamesFailAtOnce) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TcpOpen("scores.zezoz.invalid", 80, NetClock() + 5000), 0);
    EXPECT_EQ(TcpOpen("INVALID.", 80, NetClock() + 5000), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST(Net, RedirectedNamesAreNotLookedUp) {
    Server server;
    server.Serve([](int c) { send(c, "ok", 2, 0); });
    RedirectHost("example.invalid", "localhost", server.port());
    int s = TcpOpen("example.invalid", 80, NetClock() + 2000);
    ASSERT_NE(s, 0);
    std::string reply;
    EXPECT_TRUE(TcpReadAll(s, reply, NetClock() + 2000, 100));
    EXPECT_EQ(reply, "ok");
    TcpClose(s);
}

// A caller that charges a request up to the moment a wait gave up must find
// the whole deadline spent: no wait may give up while a fraction of a
// millisecond is left. Where in a millisecond a wait's last slice ends is
// chance, so each wait runs a few times.
TEST(Net, AWaitThatTimesOutEndsNoSoonerThanItsDeadline) {
    std::atomic<bool> done{false};
    Server server;
    server.Serve([&](int) {    // takes the client and never reads
        for (int i = 0; i < 1000 && !done; i++) usleep(10 * 1000);
    });
    int s = TcpOpen("127.0.0.1", server.port(), NetClock() + 2000);
    ASSERT_NE(s, 0);
    Unaccepting full;
    const std::string tooMuch(64 << 20, 'w');     // more than the socket buffers hold
    std::string out;
    const std::pair<const char*, std::function<bool(int64_t)>> waits[] = {
        {"connect", [&](int64_t d) {
             int t = TcpOpen("127.0.0.1", full.port(), d);
             TcpClose(t);
             return t != 0;
         }},
        {"write", [&](int64_t d) { return TcpWrite(s, tooMuch, d); }},
        {"read", [&](int64_t d) { return TcpReadAll(s, out, d, 100); }},
    };
    for (const auto& [what, wait] : waits) {
        for (int round = 0; round < 5; round++) {
            const int64_t deadline = NetClock() + 30;
            EXPECT_FALSE(wait(deadline)) << what;
            EXPECT_GE(NetClock(), deadline) << what << " gave up early, round " << round;
        }
    }
    TcpClose(s);
    done = true;
}

// Once its deadline has passed nothing is done at all: no connection is
// opened and no byte is sent, not even one the socket would take at once.
TEST(Net, NothingIsOpenedOrSentOnceTheDeadlineHasPassed) {
    std::string got = "unread";
    {
        Server server;
        EXPECT_EQ(TcpOpen("127.0.0.1", server.port(), NetClock() - 1), 0);
        EXPECT_FALSE(server.Pending()) << "a connection was opened";
        server.Serve([&](int c) { got = ReadToEnd(c); });
        int s = TcpOpen("127.0.0.1", server.port(), NetClock() + 2000);
        ASSERT_NE(s, 0);
        EXPECT_FALSE(TcpWrite(s, "GET / HTTP/1.0\r\n\r\n", NetClock() - 1));
        TcpClose(s);
    }
    EXPECT_EQ(got, "");
}
