#include "tools/webservice/RequestGate.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/native/LogText.hpp"
#include "platform/native/LoopbackListener.hpp"

namespace tools {
namespace {

using Clock = std::chrono::steady_clock;

void closeSocket(int fd) {
    // Half-close and drain a little first: closing with unread input resets the link and may
    // take the answer just written with it.
    ::shutdown(fd, SHUT_WR);
    char sink[4096];
    while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
    ::close(fd);
}

void logLine(const std::string& line) {
    korin::writeLogLine("WebService", line);
}

}  // namespace

RequestGate::RequestGate(Serve serve, Limits limits) : serve_(std::move(serve)), limits_(limits) {}

RequestGate::~RequestGate() {
    stop();
}

void RequestGate::start(int listenFd) {
    listenFd_ = listenFd;
    ::fcntl(listenFd_, F_SETFL, ::fcntl(listenFd_, F_GETFL) | O_NONBLOCK);
    if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    stopping_ = false;
    for (size_t i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { workerLoop(); });
    gate_ = std::thread([this] { gateLoop(); });
}

void RequestGate::stop() {
    if (!gate_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    readyChanged_.notify_all();
    const char byte = 1;
    if (wake_[1] >= 0) (void)!::write(wake_[1], &byte, 1);
    gate_.join();
    for (auto& w : workers_) w.join();
    workers_.clear();
    for (auto& w : waiting_) ::close(w.fd);
    waiting_.clear();
    for (auto& r : ready_) ::close(r.fd);
    ready_.clear();
    perPeer_.clear();
    for (int& fd : wake_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ::close(listenFd_);
    listenFd_ = -1;
}

void RequestGate::gateLoop() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
        }
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        auto next = Clock::now() + std::chrono::seconds(1);
        for (const auto& w : waiting_) {
            fds.push_back({w.fd, POLLIN, 0});
            next = std::min(next, w.deadline);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        if (::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, wait) + 1)) < 0)
            for (auto& f : fds) f.revents = 0;
        if (fds[0].revents & POLLIN) continue;  // stop() woke the gate

        // The waiting list is changed below, so the polled entries are looked at by fd.
        const auto now = Clock::now();
        std::vector<int> readable;
        for (size_t i = 2; i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readable.push_back(fds[i].fd);
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            const bool gone =
                std::find(readable.begin(), readable.end(), it->fd) != readable.end() && readHead(*it);
            if (gone) {
                it = waiting_.erase(it);
            } else if (now >= it->deadline) {
                logLine("request head from " + it->peer + " not whole in time; closed");
                refuse(it->fd, it->peer, "408 Request Timeout");
                it = waiting_.erase(it);
            } else {
                ++it;
            }
        }
        if (fds[1].revents & POLLIN) acceptAll();
    }
}

void RequestGate::acceptAll() {
    for (;;) {
        std::string peer;
        const int fd = korin::acceptLink(listenFd_, peer);
        if (fd < 0) return;
        bool over = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            size_t& open = perPeer_[peer];
            over = open >= limits_.connectionsPerPeer;
            if (!over) ++open;
        }
        if (over) {
            logLine("more than " + std::to_string(limits_.connectionsPerPeer) + " connections from " + peer +
                    "; refused");
            // Not counted, so not released either.
            const std::string status =
                "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
            (void)!::send(fd, status.data(), status.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            closeSocket(fd);
            continue;
        }
        waiting_.push_back(Waiting{fd, peer, {}, Clock::now() + limits_.headDeadline});
    }
}

bool RequestGate::readHead(Waiting& w) {
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::recv(w.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            // Look for the blank line from a little before the new bytes (it may straddle them).
            const size_t from = w.received.size() >= 3 ? w.received.size() - 3 : 0;
            w.received.append(buffer, static_cast<size_t>(n));
            const size_t end = w.received.find("\r\n\r\n", from);
            if (end != std::string::npos && end + 4 <= limits_.maxHeadBytes) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    ready_.push_back(Ready{w.fd, w.peer, std::move(w.received)});
                }
                readyChanged_.notify_one();
                return true;
            }
            if (w.received.size() > limits_.maxHeadBytes) {
                logLine("request head from " + w.peer + " above " + std::to_string(limits_.maxHeadBytes) +
                        " bytes; refused");
                refuse(w.fd, w.peer, "431 Request Header Fields Too Large");
                return true;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        ::close(w.fd);  // the peer went before its head was whole
        release(w.peer);
        return true;
    }
}

void RequestGate::refuse(int fd, const std::string& peer, const char* status) {
    const std::string answer =
        std::string("HTTP/1.1 ") + status + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    (void)!::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    closeSocket(fd);
    release(peer);
}

void RequestGate::workerLoop() {
    for (;;) {
        Ready job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            readyChanged_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
            if (stopping_) return;
            job = std::move(ready_.front());
            ready_.pop_front();
        }
        serve_(job.fd, std::move(job.received));
        closeSocket(job.fd);
        release(job.peer);
    }
}

void RequestGate::release(const std::string& peer) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = perPeer_.find(peer);
    if (it == perPeer_.end()) return;
    if (--it->second == 0) perPeer_.erase(it);
}

}  // namespace tools
