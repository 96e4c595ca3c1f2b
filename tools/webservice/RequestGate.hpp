#pragma once
// The front door of the web service: one thread accepts the connections and reads each request
// head (up to the blank line) on its own, without holding a worker; only a whole head goes on
// to a worker of the pool, which answers it. So slow or silent connections cost a socket each,
// never the workers that answer everyone else.
//
// - A head must arrive whole within its deadline, counted from the connect (not from the last
//   byte); a connection past it is answered 408 and closed. The whole request, the answer
//   included, has a deadline of its own from the connect, which the worker's reads and writes
//   keep to.
// - A head larger than the cap is answered 431 and closed.
// - The service answers GET and HEAD only, without a body: any other method is answered 405 as
//   soon as its request line is in, a head announcing a body 413, neither reaching a worker.
// - One peer address holds a bounded number of connections at once. At the cap a new
//   connection from it takes the place of that peer's oldest unfinished head (answered 408 and
//   closed); only when every one of them is already with a worker is the new one answered 503.
// - While the process has no descriptor free, the listener is not polled (an accept would fail
//   at once, again and again) until the gate closes one or a short pause has passed.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tools {

class RequestGate {
public:
    struct Limits {
        std::chrono::milliseconds headDeadline{5000};
        std::chrono::milliseconds requestDeadline{15000};
        size_t maxHeadBytes = 64 * 1024;
        size_t connectionsPerPeer = 16;
        size_t workers = 8;
    };
    // Answers one connection whose head arrived: `received` holds every byte read so far (the
    // head and whatever followed it); no read or write may wait past `deadline`. The gate closes
    // the socket afterwards.
    using Serve =
        std::function<void(int fd, std::string received, std::chrono::steady_clock::time_point deadline)>;

    RequestGate(Serve serve, Limits limits);
    ~RequestGate();
    RequestGate(const RequestGate&) = delete;
    RequestGate& operator=(const RequestGate&) = delete;

    // Takes over a bound, listening socket and starts the threads.
    void start(int listenFd);
    // Stops accepting, closes every connection and joins the threads; the socket is closed.
    void stop();

private:
    struct Waiting {
        int fd;
        std::string peer;
        std::string received;
        std::chrono::steady_clock::time_point connected;
    };
    struct Ready {
        int fd;
        std::string peer;
        std::string received;
        std::chrono::steady_clock::time_point deadline;
    };

    void gateLoop();
    void acceptAll();
    // Reads what the connection sent; true when it left the gate (handed on or closed).
    bool readHead(Waiting& w);
    // The status a head is refused with at the gate (its request line or its announced body),
    // or null while it may go on. `whole`: the head's blank line has arrived.
    static const char* refusalOf(const std::string& head, bool whole);
    // Makes room for one more connection of `peer` at its cap by closing its oldest unfinished
    // head; false when none of its connections waits at the gate.
    bool evictOldestHead(const std::string& peer);
    void refuse(int fd, const std::string& peer, const char* status);
    void workerLoop();
    void release(const std::string& peer);

    Serve serve_;
    Limits limits_;
    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    std::vector<Waiting> waiting_;  // gate thread only, oldest first
    // While set, the descriptor table was full at the last accept: the listener waits (gate
    // thread only).
    std::optional<std::chrono::steady_clock::time_point> acceptPausedUntil_;
    bool acceptStarved_ = false;  // the last accept found no descriptor (logged once)
    std::thread gate_;
    std::vector<std::thread> workers_;

    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::deque<Ready> ready_;
    std::map<std::string, size_t> perPeer_;  // open connections by peer address
    bool stopping_ = false;
};

}  // namespace tools
