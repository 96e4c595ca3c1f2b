#pragma once
// The plain reference: a server of the same framing on one thread, one poll over its links,
// answering each login request, join and ping with one frame of the type the load waits for and
// dropping moves. What the game server does beyond this is its own work.
#include <atomic>
#include <thread>

namespace gameload {

class EchoServer {
public:
    // Listens on a free loopback port; its thread runs on `cpu` (-1: anywhere).
    explicit EchoServer(int cpu);
    ~EchoServer();
    int port() const { return port_; }

private:
    void run();
    int listenFd_ = -1;
    int port_ = -1;
    int cpu_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace gameload
