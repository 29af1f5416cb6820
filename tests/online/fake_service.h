// fake_service.h - a tiny HTTP service on 127.0.0.1 for the online tests.
//
// A thread accepts at most a fixed number of connections and stops after a
// few seconds whatever happens, so no test can hang on it. Each connection's
// request is read up to its empty line (and a declared body), answered by
// the test's handler, and closed; the requests are kept for the test. A
// reply can also be dripped a byte at a time or replaced by a reset, and
// Unaccepting stands for a service whose queue is full.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// 127.0.0.1 at a port (0: any free one).
inline sockaddr_in LoopbackAddress(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    return a;
}

// A socket listening on a free loopback port with this backlog; port gets
// the port.
inline int LoopbackListener(int backlog, int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = LoopbackAddress(0);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, backlog);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

struct FakeReply {
    std::string bytes;
    bool holdOpen = false;      // keep the connection open until the client leaves
    int dripMs = 0;             // > 0: send the bytes one at a time, this far apart
    bool reset = false;         // answer with a reset (RST) instead of the bytes
};

class FakeService {
public:
    using Handler = std::function<FakeReply(const std::string& request)>;

    explicit FakeService(Handler handler, int maxConnections = 8) : handler_(std::move(handler)) {
        fd_ = LoopbackListener(8, port_);
        thread_ = std::thread([this, maxConnections] { Run(maxConnections); });
    }
    ~FakeService() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    int port() const { return port_; }
    // Set before any traffic: connections are closed without being read.
    std::atomic<bool> closeAtOnce{false};
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(m_);
        return requests_;
    }
    // The first line of every request, without its line end.
    std::vector<std::string> RequestLines() {
        std::vector<std::string> out;
        for (const std::string& r : Requests()) out.push_back(r.substr(0, r.find("\r\n")));
        return out;
    }

private:
    using Clock = std::chrono::steady_clock;

    void Run(int maxConnections) {
        auto end = Clock::now() + std::chrono::seconds(20);
        for (int served = 0; served < maxConnections && !stop_ && Clock::now() < end;) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            served++;
            Serve(c, end);
            close(c);
        }
    }
    void Serve(int c, Clock::time_point end) {
        if (closeAtOnce) {
            Keep("");
            return;
        }
        std::string request = ReadRequest(c, end);
        Keep(request);
        FakeReply reply = handler_(request);
        if (reply.reset) {
            linger hard{1, 0};
            setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            return;
        }
        if (reply.dripMs > 0) {
            Drip(c, reply, end);
            return;
        }
        send(c, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL);
        if (!reply.holdOpen) return;
        char buf[256];
        while (!stop_ && Clock::now() < end) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 20) > 0 && recv(c, buf, sizeof buf, 0) <= 0) return;
        }
    }
    // One byte per step until the bytes run out or the client leaves.
    void Drip(int c, const FakeReply& reply, Clock::time_point end) {
        for (char b : reply.bytes) {
            if (stop_ || Clock::now() >= end || send(c, &b, 1, MSG_NOSIGNAL) != 1) return;
            for (auto next = Clock::now() + std::chrono::milliseconds(reply.dripMs); Clock::now() < next;) {
                if (stop_) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    std::string ReadRequest(int c, Clock::time_point end) {
        std::string got;
        char buf[4096];
        while (!stop_ && Clock::now() < end && !Complete(got)) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, size_t(n));
        }
        return got;
    }
    // Headers ended and, for a form, the declared body there.
    static bool Complete(const std::string& got) {
        size_t head = got.find("\r\n\r\n");
        if (head == std::string::npos) return false;
        size_t at = got.find("Content-Length: ");
        if (at == std::string::npos || at > head) return true;
        return got.size() >= head + 4 + std::stoul(got.substr(at + 16));
    }
    void Keep(const std::string& request) {
        std::lock_guard<std::mutex> lock(m_);
        requests_.push_back(request);
    }

    Handler handler_;
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// The same bytes to every request.
inline FakeService::Handler Always(const std::string& bytes) {
    return [bytes](const std::string&) { return FakeReply{bytes}; };
}

// A loopback listener that never accepts, its one-place queue already taken
// by a connection of its own: the kernel drops further connection attempts,
// so a client's connect waits for its timeout.
class Unaccepting {
public:
    Unaccepting() {
        fd_ = LoopbackListener(0, port_);
        sockaddr_in a = LoopbackAddress(port_);
        filler_ = socket(AF_INET, SOCK_STREAM, 0);
        connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~Unaccepting() {
        close(filler_);
        close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1, filler_ = -1, port_ = 0;
};
