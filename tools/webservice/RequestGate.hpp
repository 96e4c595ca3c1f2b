#pragma once
// The front door of the web service: one thread accepts the connections and reads each request
// head (up to the blank line) on its own, without holding a worker; only a whole head goes on
// to a worker of the pool, which answers it. So slow or silent connections cost a socket each,
// never the workers that answer everyone else.
//
// - A head must arrive whole within its deadline, counted from the connect (not from the last
//   byte); a connection past it is answered 408 and closed.
// - A head larger than the cap is answered 431 and closed.
// - One peer address holds a bounded number of connections at once; a connection beyond
//   that is answered 503 and closed at once.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tools {

class RequestGate {
public:
    struct Limits {
        std::chrono::milliseconds headDeadline{5000};
        size_t maxHeadBytes = 64 * 1024;
        size_t connectionsPerPeer = 16;
        size_t workers = 8;
    };
    // Answers one connection whose head arrived: `received` holds every byte read so far (the
    // head and whatever followed it). The gate closes the socket afterwards.
    using Serve = std::function<void(int fd, std::string received)>;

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
        std::chrono::steady_clock::time_point deadline;
    };
    struct Ready {
        int fd;
        std::string peer;
        std::string received;
    };

    void gateLoop();
    void acceptAll();
    // Reads what the connection sent; true when it left the gate (handed on or closed).
    bool readHead(Waiting& w);
    void refuse(int fd, const std::string& peer, const char* status);
    void workerLoop();
    void release(const std::string& peer);

    Serve serve_;
    Limits limits_;
    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    std::vector<Waiting> waiting_;  // gate thread only
    std::thread gate_;
    std::vector<std::thread> workers_;

    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::deque<Ready> ready_;
    std::map<std::string, size_t> perPeer_;  // open connections by peer address
    bool stopping_ = false;
};

}  // namespace tools
