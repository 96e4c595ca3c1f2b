// The web service's front door on its own: whole heads only reach the workers, a head has one
// deadline as a whole, one peer holds a bounded number of connections.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "platform/native/LoopbackListener.hpp"
#include "tests/tools/HttpLink.hpp"
#include "tools/webservice/RequestGate.hpp"

namespace {

using kztest::HttpLink;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kRequest = "GET /x HTTP/1.1\r\nHost: here\r\n\r\n";

// A gate on a free port whose workers answer every head "200" with the head's first line.
class RequestGateTest : public ::testing::Test {
protected:
    void open(tools::RequestGate::Limits limits) {
        const int fd = korin::listenOnLoopback(0, 128, port);
        ASSERT_GE(fd, 0);
        gate = std::make_unique<tools::RequestGate>(
            [this](int client, std::string received) {
                ++served;
                const std::string line = received.substr(0, received.find("\r\n"));
                const std::string answer =
                    "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(line.size()) +
                    "\r\nConnection: close\r\n\r\n" + line;
                ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            },
            limits);
        gate->start(fd);
    }
    void TearDown() override {
        if (gate) gate->stop();
    }

    int port = 0;
    std::atomic<int> served{0};
    std::unique_ptr<tools::RequestGate> gate;
};

TEST_F(RequestGateTest, AHeadSentAByteAtATimeStillMeetsItsDeadlineAsAWhole) {
    tools::RequestGate::Limits limits;
    limits.headDeadline = 300ms;
    open(limits);
    // The gate's deadline runs from its accept, which may come before connect() returns here.
    const auto start = Clock::now();
    HttpLink slow(port);
    ASSERT_TRUE(slow.connected());
    // Every byte comes well within any per-read wait; the head never ends.
    std::string answer;
    const std::string endless = "GET /x HTTP/1.1\r\nX-Endless: " + std::string(200, 'a');
    for (char c : endless) {
        if (!slow.write(std::string(1, c))) break;
        answer = slow.readAll(20ms);
        if (!answer.empty() || !slow.stillWaiting()) break;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(HttpLink::statusOf(answer), 408) << answer;
    EXPECT_GE(ms, 300);
    EXPECT_LT(ms, 3000);
    EXPECT_EQ(served, 0) << "no worker saw it";
    std::cout << "[ figure ] a trickled head closed after " << ms << " ms (deadline 300 ms)\n";
}

TEST_F(RequestGateTest, APeerHoldsABoundedNumberOfConnectionsAndOthersAreServed) {
    tools::RequestGate::Limits limits;
    limits.connectionsPerPeer = 2;
    open(limits);
    std::vector<std::unique_ptr<HttpLink>> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(std::make_unique<HttpLink>(port, "127.0.0.2"));
        ASSERT_TRUE(held.back()->write("GET /"));
    }
    HttpLink third(port, "127.0.0.2");
    ASSERT_TRUE(third.connected());
    EXPECT_EQ(HttpLink::statusOf(third.readAll(2000ms)), 503) << "over the peer's share";
    HttpLink other(port, "127.0.0.1");
    ASSERT_TRUE(other.write(kRequest));
    EXPECT_EQ(other.readAll(2000ms),
              "HTTP/1.1 200 OK\r\nContent-Length: 15\r\nConnection: close\r\n\r\nGET /x HTTP/1.1");
    // A held connection that completes its head is served, and its place is free again.
    ASSERT_TRUE(held[0]->write(" HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(HttpLink::statusOf(held[0]->readAll(2000ms)), 200);
    std::string again;
    const auto until = Clock::now() + 5s;
    while (HttpLink::statusOf(again) != 200 && Clock::now() < until) {
        HttpLink next(port, "127.0.0.2");
        next.write(kRequest);
        again = next.readAll(2000ms);
    }
    EXPECT_EQ(HttpLink::statusOf(again), 200);
}

TEST_F(RequestGateTest, AHeadAboveTheCapIsRefused) {
    tools::RequestGate::Limits limits;
    limits.maxHeadBytes = 1024;
    open(limits);
    HttpLink big(port);
    big.write("GET /x HTTP/1.1\r\nX-Big: " + std::string(2000, 'b') + "\r\n\r\n");
    EXPECT_EQ(HttpLink::statusOf(big.readAll(2000ms)), 431);
    HttpLink fits(port);
    fits.write("GET /x HTTP/1.1\r\nX-Fits: " + std::string(900, 'f') + "\r\n\r\n");
    EXPECT_EQ(HttpLink::statusOf(fits.readAll(2000ms)), 200);
    EXPECT_EQ(served, 1);
}

// Slow links wait at the gate, not in a worker: with two workers, 64 of them (four peers of
// 16) leave a normal request answered at once.
TEST_F(RequestGateTest, SixtyFourSlowLinksHoldNoWorker) {
    tools::RequestGate::Limits limits;
    limits.workers = 2;
    open(limits);
    std::vector<std::unique_ptr<HttpLink>> slow;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"})
        for (int i = 0; i < 16; ++i) {
            slow.push_back(std::make_unique<HttpLink>(port, from));
            ASSERT_TRUE(slow.back()->write("GET /slow HTTP/1.1\r\nX-Slow: "));
        }
    HttpLink normal(port);
    const auto asked = Clock::now();
    ASSERT_TRUE(normal.write(kRequest));
    const std::string answer = normal.readAll(5000ms);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count();
    EXPECT_EQ(HttpLink::statusOf(answer), 200);
    size_t waiting = 0;
    for (auto& s : slow) waiting += s->stillWaiting();
    EXPECT_EQ(waiting, slow.size()) << "answered while every slow link was held open";
    EXPECT_LT(ms, 1000);
    std::cout << "[ figure ] a normal request answered in " << ms << " ms beside " << waiting
              << " slow links\n";
}

}  // namespace
