// net.cpp - TCP streams for the HTTP client: look up and connect within a
// timeout, write without SIGPIPE, read to the end under a deadline and a size
// cap, and a host redirection table for tests. Every wait is cut into short
// slices with the window's events pumped between them, so the desktop never
// takes a frame held by a request for a hung program.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/internal.h"

namespace platform {

namespace {

struct Redirect {
    std::string host;
    int port;
};

std::map<std::string, Redirect> g_redirects;
std::map<int, int> g_streams;   // handle -> socket
int g_nextStream = 1;

using Clock = std::chrono::steady_clock;

// How long one wait may last before the window's events are pumped.
constexpr int PumpSliceMs = 50;

// Whole milliseconds until the end, rounded up: a wait that finds none left
// has really reached its end, so a NetClock reading after a timed-out wait
// is never short of the deadline it was given.
int MsLeft(Clock::time_point end) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    return left < 0 ? 0 : int(std::min<long long>(left, 1 << 30));
}

// A NetClock reading as a point of the steady clock.
Clock::time_point NetPoint(int64_t ms) { return Clock::time_point(std::chrono::milliseconds(ms)); }

// Waits until the socket is ready for the events or the end passes, pumping
// window events between slices: 1 ready, 0 timed out, -1 on an error.
int WaitFor(int fd, short events, Clock::time_point end) {
    for (;;) {
        int left = MsLeft(end);
        if (left <= 0) return 0;
        pollfd p{fd, events, 0};
        int r = ::poll(&p, 1, std::min(left, PumpSliceMs));
        if (r > 0) return 1;
        if (r < 0 && errno != EINTR) return -1;
        PumpWindowEvents();
    }
}

// Connects one address within the time left; the socket stays non-blocking.
int ConnectOne(const addrinfo* ai, Clock::time_point end) {
    int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) return -1;
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) return fd;
    if (errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    int err = 0;
    socklen_t len = sizeof err;
    if (WaitFor(fd, POLLOUT, end) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0)
        return fd;
    ::close(fd);
    return -1;
}

// Looks a name up within the time left. The lookup runs on a thread of its
// own so that a silent name server cannot hold the frame longer than the
// connect timeout; a late answer is dropped. Names under .invalid fail at
// once (RFC 6761), so a default build never waits for one.
addrinfo* Resolve(const std::string& host, int port, Clock::time_point end) {
    std::string lower;
    for (char c : host) lower += char(std::tolower(uint8_t(c)));
    while (!lower.empty() && lower.back() == '.') lower.pop_back();
    if (lower == "invalid" || lower.ends_with(".invalid")) return nullptr;
    struct Lookup {
        std::mutex m;
        std::condition_variable cv;
        bool done = false, abandoned = false;
        addrinfo* result = nullptr;
    };
    auto job = std::make_shared<Lookup>();
    std::string service = std::to_string(port);
    std::thread([job, host, service] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0) list = nullptr;
        std::lock_guard<std::mutex> lock(job->m);
        if (job->abandoned) {
            if (list) ::freeaddrinfo(list);
        } else {
            job->result = list;
        }
        job->done = true;
        job->cv.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(job->m);
    while (!job->done && Clock::now() < end) {
        job->cv.wait_until(lock, std::min(end, Clock::now() + std::chrono::milliseconds(PumpSliceMs)));
        if (job->done) break;
        lock.unlock();
        PumpWindowEvents();
        lock.lock();
    }
    if (!job->done) {
        job->abandoned = true;
        return nullptr;
    }
    return job->result;
}

int Socket(int stream) {
    auto it = g_streams.find(stream);
    return it == g_streams.end() ? -1 : it->second;
}

}  // namespace

}  // namespace platform

using namespace platform;

// Gives up at the deadline, not a timeout from now, so a caller whose own
// time runs out then never has a connection opened after it.
int TcpOpen(const std::string& host, int port, int64_t deadline) {
    std::string h = host;
    auto r = g_redirects.find(host);
    if (r != g_redirects.end()) {
        h = r->second.host;
        port = r->second.port;
    }
    if (h.empty() || port <= 0 || port > 65535) return 0;
    auto end = NetPoint(deadline);
    addrinfo* list = Resolve(h, port, end);
    if (!list) return 0;
    int fd = -1;
    for (addrinfo* ai = list; ai && fd < 0 && MsLeft(end) > 0; ai = ai->ai_next) fd = ConnectOne(ai, end);
    ::freeaddrinfo(list);
    if (fd < 0) return 0;
    int handle = g_nextStream++;
    g_streams[handle] = fd;
    return handle;
}

// The steady clock in milliseconds; the game clock may be fake, sockets are not.
int64_t NetClock() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Sends everything before the deadline; MSG_NOSIGNAL keeps a closed peer
// from raising SIGPIPE. The socket would take a first chunk at once, so the
// deadline is looked at before every send, not only when a send must wait.
bool TcpWrite(int stream, const std::string& bytes, int64_t deadline) {
    int fd = Socket(stream);
    if (fd < 0) return false;
    auto end = NetPoint(deadline);
    for (size_t at = 0; at < bytes.size();) {
        if (MsLeft(end) <= 0) return false;
        ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n > 0) {
            at += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (WaitFor(fd, POLLOUT, end) != 1) return false;
            continue;
        }
        return false;
    }
    return true;
}

// True only when the peer closed the stream: false on an error, when the
// deadline passes first, or when more than maxBytes arrive (out then holds
// the first maxBytes).
bool TcpReadAll(int stream, std::string& out, int64_t deadline, size_t maxBytes) {
    out.clear();
    int fd = Socket(stream);
    if (fd < 0) return false;
    auto end = NetPoint(deadline);
    char buf[16384];
    for (;;) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n == 0) return true;
        if (n > 0) {
            if (out.size() + size_t(n) > maxBytes) {
                out.append(buf, maxBytes - out.size());
                return false;
            }
            out.append(buf, size_t(n));
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (WaitFor(fd, POLLIN, end) != 1) return false;
    }
}

void TcpClose(int stream) {
    auto it = g_streams.find(stream);
    if (it == g_streams.end()) return;
    ::close(it->second);
    g_streams.erase(it);
}

void RedirectHost(const std::string& host, const std::string& toHost, int toPort) {
    g_redirects[host] = Redirect{toHost, toPort};
}
