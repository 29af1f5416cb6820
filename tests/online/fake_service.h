// fake_service.h - a tiny HTTP service on 127.0.0.1 for the online tests.
//
// One thread takes at most a fixed number of connections, each as soon as it
// comes, and reads its request up to its empty line (and a declared body);
// the requests are kept for the test with the time they came, which a slow
// reply cannot delay. A second thread answers them one at a time with the
// test's handler and closes them. Both stop after a few seconds whatever
// happens, so no test can hang on the service. A reply can also be dripped
// a byte at a time or replaced by a reset, and Unaccepting stands for a
// service whose queue is full.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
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
    using Clock = std::chrono::steady_clock;
    using Handler = std::function<FakeReply(const std::string& request)>;

    explicit FakeService(Handler handler, int maxConnections = 8)
        : handler_(std::move(handler)), end_(Clock::now() + std::chrono::seconds(20)) {
        fd_ = LoopbackListener(8, port_);
        answerer_ = std::thread([this] { Answer(); });
        taker_ = std::thread([this, maxConnections] { Take(maxConnections); });
    }
    ~FakeService() {
        Stop();
        close(fd_);
    }
    int port() const { return port_; }
    // Set before any traffic: connections are closed without being read.
    std::atomic<bool> closeAtOnce{false};
    // Takes no more connections and drops those not yet answered; what was
    // kept stays readable.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        ready_.notify_all();
        if (taker_.joinable()) taker_.join();
        if (answerer_.joinable()) answerer_.join();
        for (const auto& [c, request] : waiting_) close(c);
        waiting_.clear();
    }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(m_);
        return requests_;
    }
    // When each request's connection was taken, in the order of Requests().
    std::vector<Clock::time_point> Arrivals() {
        std::lock_guard<std::mutex> lock(m_);
        return arrivals_;
    }
    // The first line of every request, without its line end.
    std::vector<std::string> RequestLines() {
        std::vector<std::string> out;
        for (const std::string& r : Requests()) out.push_back(r.substr(0, r.find("\r\n")));
        return out;
    }

private:
    // Takes each connection as it comes and keeps its request; the answerer
    // gets it from there.
    void Take(int maxConnections) {
        for (int taken = 0; taken < maxConnections && !stop_ && Clock::now() < end_;) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            taken++;
            const Clock::time_point at = Clock::now();
            if (closeAtOnce) {
                Keep("", at);
                close(c);
                continue;
            }
            std::string request = ReadRequest(c);
            Keep(request, at);
            {
                std::lock_guard<std::mutex> lock(m_);
                waiting_.emplace_back(c, std::move(request));
            }
            ready_.notify_all();
        }
    }
    // Answers the kept requests in the order they came.
    void Answer() {
        for (;;) {
            std::pair<int, std::string> next;
            {
                std::unique_lock<std::mutex> lock(m_);
                ready_.wait_until(lock, end_, [this] { return stop_ || !waiting_.empty(); });
                if (stop_ || waiting_.empty()) return;
                next = std::move(waiting_.front());
                waiting_.pop_front();
            }
            Serve(next.first, next.second);
            close(next.first);
        }
    }
    void Serve(int c, const std::string& request) {
        FakeReply reply = handler_(request);
        if (reply.reset) {
            linger hard{1, 0};
            setsockopt(c, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            return;
        }
        if (reply.dripMs > 0) {
            Drip(c, reply);
            return;
        }
        send(c, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL);
        if (!reply.holdOpen) return;
        char buf[256];
        while (!stop_ && Clock::now() < end_) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 20) > 0 && recv(c, buf, sizeof buf, 0) <= 0) return;
        }
    }
    // One byte per step until the bytes run out or the client leaves.
    void Drip(int c, const FakeReply& reply) {
        for (char b : reply.bytes) {
            if (stop_ || Clock::now() >= end_ || send(c, &b, 1, MSG_NOSIGNAL) != 1) return;
            for (auto next = Clock::now() + std::chrono::milliseconds(reply.dripMs); Clock::now() < next;) {
                if (stop_) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    std::string ReadRequest(int c) {
        std::string got;
        char buf[4096];
        while (!stop_ && Clock::now() < end_ && !Complete(got)) {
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
    void Keep(const std::string& request, Clock::time_point at) {
        std::lock_guard<std::mutex> lock(m_);
        requests_.push_back(request);
        arrivals_.push_back(at);
    }

    Handler handler_;
    const Clock::time_point end_;       // the service's own deadline
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::condition_variable ready_;
    std::deque<std::pair<int, std::string>> waiting_;  // taken, not yet answered
    std::vector<std::string> requests_;
    std::vector<Clock::time_point> arrivals_;
    std::thread answerer_, taker_;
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
