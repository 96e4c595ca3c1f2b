/*
 * Moves a TCP connection through two stages: the gate thread polls the listener and the
 * connections in waiting_, then a whole head passes its descriptor and bytes into ready_, where a
 * pool worker picks them up for serve_. The waiting list and the accept pause belong to the gate
 * thread and need no lock, while ready_, perPeer_ and stopping_ are shared with the workers under
 * mutex_. A descriptor has one owner at a time, and closing a counted connection goes with a
 * release() of its peer, except in stop(), which clears the counts as a whole once the threads are
 * joined.
 */
#include "tools/webservice/RequestGate.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/native/LogText.hpp"
#include "platform/native/LoopbackListener.hpp"

namespace tools {
namespace {

using Clock = std::chrono::steady_clock;

// How long the listener rests after an accept found no descriptor free.
constexpr std::chrono::milliseconds kAcceptPause{100};

void closeSocket(int fd) {
    // Half-close and drain a little first: closing with unread input resets the link and may
    // take the answer just written with it.
    ::shutdown(fd, SHUT_WR);
    char sink[4096];
    // MSG_DONTWAIT limits the drain to bytes that have already arrived: the loop ends on end of
    // stream or as soon as nothing is queued, so closing does not wait for the peer.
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

// Must not be called while the gate runs, since assigning to a joinable std::thread ends the
// process. After stop() it may be called again with a new socket.
void RequestGate::start(int listenFd) {
    listenFd_ = listenFd;
    ::fcntl(listenFd_, F_SETFL, ::fcntl(listenFd_, F_GETFL) | O_NONBLOCK);
    // Without a pipe the gate still works: poll ignores a negative descriptor, and the loop's wait
    // of about a second at most lets it notice stopping_ a little later.
    if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    stopping_ = false;
    for (size_t i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { workerLoop(); });
    gate_ = std::thread([this] { gateLoop(); });
}

void RequestGate::stop() {
    // A gate that was not started, or is already stopped, has nothing to join, so the destructor
    // may follow an explicit stop().
    if (!gate_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that a worker between testing its wait condition and falling
        // asleep cannot miss the notification.
        stopping_ = true;
    }
    readyChanged_.notify_all();
    const char byte = 1;
    if (wake_[1] >= 0) (void)!::write(wake_[1], &byte, 1);
    gate_.join();
    // A worker inside serve_ finishes that connection first, so stop() can last as long as the
    // serve_ call does. With the threads gone, the containers below are touched without the lock.
    for (auto& w : workers_) w.join();
    workers_.clear();
    for (auto& w : waiting_) ::close(w.fd);
    waiting_.clear();
    // Whole heads that no worker had taken yet are closed without an answer.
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
        auto now = Clock::now();
        if (acceptPausedUntil_ && now >= *acceptPausedUntil_) acceptPausedUntil_.reset();
        // The listener's entry stays in place while accepting is paused, without events.
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0},
                                {listenFd_, acceptPausedUntil_ ? short(0) : short(POLLIN), 0}};
        auto next = acceptPausedUntil_.value_or(now + std::chrono::seconds(1));
        for (const auto& w : waiting_) {
            fds.push_back({w.fd, POLLIN, 0});
            // The earliest head deadline shortens the wait, so a silent connection is timed out
            // even when no descriptor becomes ready.
            next = std::min(next, w.connected + limits_.headDeadline);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
        // The cast to milliseconds rounds down, so one is added: with 2.7 ms left the poll waits 3
        // ms, not 2, and does not wake just short of the deadline to spin. A deadline already past
        // gives a negative wait, raised to 0. After a failed poll the results are cleared, and the
        // deadlines below are still checked.
        if (::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, wait) + 1)) < 0)
            for (auto& f : fds) f.revents = 0;
        // The byte is never read: stopping_ was set before it was written, so the check at the top
        // of the loop returns.
        if (fds[0].revents & POLLIN) continue;  // stop() woke the gate

        // The waiting list is changed below, so the polled entries are looked at by fd.
        now = Clock::now();
        const size_t before = waiting_.size();
        std::vector<int> readable;
        for (size_t i = 2; i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readable.push_back(fds[i].fd);
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            // Once readHead returns true the descriptor is closed or belongs to a worker, so the
            // entry is erased without touching it. Reading comes before the deadline test, so a
            // head completed in this same round still goes through.
            const bool gone =
                std::find(readable.begin(), readable.end(), it->fd) != readable.end() && readHead(*it);
            if (gone) {
                it = waiting_.erase(it);
            } else if (now >= it->connected + limits_.headDeadline) {
                logLine("request head from " + it->peer + " not whole in time; closed");
                refuse(it->fd, it->peer, "408 Request Timeout");
                it = waiting_.erase(it);
            } else {
                ++it;
            }
        }
        // A connection that left the gate gave back its descriptor, or handed it to a worker that
        // will: either way an accept may succeed again.
        if (waiting_.size() < before) acceptPausedUntil_.reset();
        // Accepting comes last because a new connection may reuse a descriptor number closed in
        // the sweep above, and would then match a stale entry in the polled results.
        if (fds[1].revents & POLLIN) acceptAll();
    }
}

void RequestGate::acceptAll() {
    for (;;) {
        std::string peer;
        const int fd = korin::acceptLink(listenFd_, peer);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The waiting connection stays queued and the listener readable: polling it now
                // would only spin. Try again once the gate frees a descriptor, or shortly.
                if (!acceptStarved_)
                    logLine(std::string("cannot accept (") + std::strerror(errno) + "); accepting paused");
                acceptStarved_ = true;
                acceptPausedUntil_ = Clock::now() + kAcceptPause;
            }
            return;
        }
        if (acceptStarved_) logLine("accepting again");
        acceptStarved_ = false;
        bool over = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The lock can be dropped after this test because only the gate thread raises a count
            // and workers only lower it. It has to be dropped before evicting, which reaches
            // release() and locks the same mutex.
            over = perPeer_[peer] >= limits_.connectionsPerPeer;
        }
        if (over && !evictOldestHead(peer)) {
            logLine("more than " + std::to_string(limits_.connectionsPerPeer) + " connections from " + peer +
                    " with a worker; refused");
            // Not counted, so not released either.
            const std::string status =
                "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
            (void)!::send(fd, status.data(), status.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            closeSocket(fd);
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++perPeer_[peer];
        }
        // Appending keeps waiting_ ordered by age, which evictOldestHead relies on. The deadlines
        // run from this moment, so time spent in the listener's queue does not count.
        waiting_.push_back(Waiting{fd, peer, {}, Clock::now()});
    }
}

bool RequestGate::evictOldestHead(const std::string& peer) {
    const auto oldest =
        std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.peer == peer; });
    if (oldest == waiting_.end()) return false;
    logLine(std::to_string(limits_.connectionsPerPeer) + " connections from " + peer +
            "; its oldest unfinished head closed for a new one");
    // Refusing comes before the erase because it uses the entry's peer by reference. It also
    // lowers the count, so at a cap of 16 the peer drops to 15 and the new connection brings it
    // back to 16.
    refuse(oldest->fd, oldest->peer, "408 Request Timeout");
    waiting_.erase(oldest);
    return true;
}

namespace {

// Compares text[at, end) with `name` ignoring case; `name` itself must be lower case, as only the
// text is converted.
bool sameName(const std::string& text, size_t at, size_t end, const char* name) {
    const size_t length = std::strlen(name);
    if (end - at != length) return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != name[i]) return false;
    return true;
}

}  // namespace

// Returns string literals, so the result outlives the temporary head that readHead passes in. A
// result may carry a further header line after its status, as the 405 does with Allow; refuse()
// sends both and the log line is cut at the '\r'.
const char* RequestGate::refusalOf(const std::string& head, bool whole) {
    const size_t lineEnd = head.find("\r\n");
    if (lineEnd == std::string::npos) return nullptr;  // the request line is not in yet
    const std::string method = head.substr(0, head.find(' '));
    if (method != "GET" && method != "HEAD") return "405 Method Not Allowed\r\nAllow: GET, HEAD";
    if (!whole) return nullptr;
    // Every header line of the head: a body announced by either header is refused.
    for (size_t at = lineEnd + 2;;) {
        const size_t end = head.find("\r\n", at);
        if (end == std::string::npos || end == at) return nullptr;
        const size_t colon = head.find(':', at);
        // The search for a colon runs over the rest of the head, so one found beyond this line's
        // end belongs to a later header.
        if (colon != std::string::npos && colon < end) {
            size_t value = colon + 1;
            while (value < end && (head[value] == ' ' || head[value] == '\t')) ++value;
            size_t valueEnd = end;
            while (valueEnd > value && (head[valueEnd - 1] == ' ' || head[valueEnd - 1] == '\t')) --valueEnd;
            if (sameName(head, at, colon, "transfer-encoding")) return "413 Content Too Large";
            if (sameName(head, at, colon, "content-length")) {
                if (value == valueEnd) return "400 Bad Request";
                // Digits are checked one by one without converting, so a length of any size cannot
                // overflow. "0" and "000" pass, "12" gives 413 at its first digit, and "0x" gives
                // 400 at the 'x'.
                for (size_t i = value; i < valueEnd; ++i) {
                    if (head[i] < '0' || head[i] > '9') return "400 Bad Request";
                    if (head[i] != '0') return "413 Content Too Large";
                }
            }
        }
        at = end + 2;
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
            // If 100 bytes ended in "\r\n\r", the search starts at 97 and finds the blank line
            // once the "\n" arrives, without scanning the whole head again.
            const size_t end = w.received.find("\r\n\r\n", from);
            // A blank line that ends beyond the cap does not count as whole; the bytes received
            // are then above the cap too, so the size check below answers 431.
            const bool whole = end != std::string::npos && end + 4 <= limits_.maxHeadBytes;
            if (const char* refusal = refusalOf(whole ? w.received.substr(0, end + 4) : w.received, whole)) {
                logLine("request from " + w.peer + " refused at the door: " +
                        std::string(refusal).substr(0, std::string(refusal).find('\r')));
                refuse(w.fd, w.peer, refusal);
                return true;
            }
            if (whole) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    // The peer's count stays raised, as the worker releases it after closing. The
                    // deadline still runs from the accept: a head that took 4 s leaves 11 s of the
                    // default 15 for queueing and answering.
                    ready_.push_back(
                        Ready{w.fd, w.peer, std::move(w.received), w.connected + limits_.requestDeadline});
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
        // Nothing more to read for now: the entry stays in waiting_ with its partial head until
        // the next poll.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        ::close(w.fd);  // the peer went before its head was whole
        release(w.peer);
        return true;
    }
}

// For counted connections only, since it releases the peer. The send does not wait, so a peer that
// reads nothing cannot hold up the gate thread.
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
            // Stopping goes before queued jobs; stop() closes those left in ready_.
            if (stopping_) return;
            job = std::move(ready_.front());
            ready_.pop_front();
        }
        // Runs without the lock, so several workers may be inside serve_ at once and it must allow
        // concurrent calls.
        serve_(job.fd, std::move(job.received), job.deadline);
        closeSocket(job.fd);
        release(job.peer);
    }
}

void RequestGate::release(const std::string& peer) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = perPeer_.find(peer);
    if (it == perPeer_.end()) return;
    // Dropping the entry at zero keeps the map from growing with each address ever seen.
    if (--it->second == 0) perPeer_.erase(it);
}

}  // namespace tools
