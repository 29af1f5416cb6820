// fake_service.h - a tiny HTTP service on 127.0.0.1 for the online tests.
//
// A thread accepts at most a fixed number of connections and stops after a
// few seconds whatever happens, so no test can hang on it. Each connection's
// request is read up to its empty line (and a declared body), answered by
// the test's handler, and closed; the requests are kept for the test.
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

struct FakeReply {
    std::string bytes;
    bool holdOpen = false;      // keep the connection open until the client leaves
};

class FakeService {
public:
    using Handler = std::function<FakeReply(const std::string& request)>;

    explicit FakeService(Handler handler, int maxConnections = 8) : handler_(std::move(handler)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 8);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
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
        send(c, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL);
        if (!reply.holdOpen) return;
        char buf[256];
        while (!stop_ && Clock::now() < end) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 20) > 0 && recv(c, buf, sizeof buf, 0) <= 0) return;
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
