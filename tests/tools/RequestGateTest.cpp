// The web service's front door on its own: whole heads only reach the workers, a head has one
// deadline as a whole, only bodiless GET and HEAD pass, one peer holds a bounded number of
// connections, and a full descriptor table does not spin the gate.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>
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

// A gate on a free port whose workers answer every head "200" with the head's first line. A
// request for "/hold" keeps its worker until release() is called.
class RequestGateTest : public ::testing::Test {
protected:
    void open(tools::RequestGate::Limits limits) {
        const int fd = korin::listenOnLoopback(0, 128, port);
        ASSERT_GE(fd, 0);
        gate = std::make_unique<tools::RequestGate>(
            [this](int client, std::string received, Clock::time_point deadline) {
                lastDeadline = deadline;
                if (received.compare(0, 10, "GET /hold ") == 0) {
                    std::unique_lock<std::mutex> lock(holdMutex);
                    ++holding;
                    holdChanged.notify_all();
                    holdChanged.wait(lock, [this] { return released; });
                }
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
        release();
        if (gate) gate->stop();
    }
    void release() {
        std::lock_guard<std::mutex> lock(holdMutex);
        released = true;
        holdChanged.notify_all();
    }
    bool waitForHolding(int count) {
        std::unique_lock<std::mutex> lock(holdMutex);
        return holdChanged.wait_for(lock, 5s, [&] { return holding >= count; });
    }

    int port = 0;
    std::atomic<int> served{0};
    std::atomic<Clock::time_point> lastDeadline{};
    std::mutex holdMutex;
    std::condition_variable holdChanged;
    int holding = 0;
    bool released = false;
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

TEST_F(RequestGateTest, APeerAtItsCapTradesItsOldestUnfinishedHeadForANewLink) {
    tools::RequestGate::Limits limits;
    limits.connectionsPerPeer = 2;
    open(limits);
    std::vector<std::unique_ptr<HttpLink>> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(std::make_unique<HttpLink>(port, "127.0.0.2"));
        ASSERT_TRUE(held.back()->write("GET /"));
        // The gate takes them in order: the first one is the oldest.
        ASSERT_TRUE(held.back()->readAll(50ms).empty());
    }
    // A third link from the same address (a client that reconnects when its links go quiet)
    // takes the oldest one's place instead of being turned away.
    HttpLink third(port, "127.0.0.2");
    ASSERT_TRUE(third.connected());
    EXPECT_EQ(HttpLink::statusOf(held[0]->readAll(2000ms)), 408) << "the oldest head makes room";
    EXPECT_TRUE(held[1]->stillWaiting());
    ASSERT_TRUE(third.write(kRequest));
    EXPECT_EQ(third.readAll(2000ms),
              "HTTP/1.1 200 OK\r\nContent-Length: 15\r\nConnection: close\r\n\r\nGET /x HTTP/1.1");
    HttpLink other(port, "127.0.0.1");
    ASSERT_TRUE(other.write(kRequest));
    EXPECT_EQ(HttpLink::statusOf(other.readAll(2000ms)), 200);
    ASSERT_TRUE(held[1]->write("x HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(HttpLink::statusOf(held[1]->readAll(2000ms)), 200);
}

TEST_F(RequestGateTest, APeerWhoseLinksAreAllWithWorkersIsRefusedBeyondItsCap) {
    tools::RequestGate::Limits limits;
    limits.connectionsPerPeer = 2;
    limits.workers = 3;
    open(limits);
    std::vector<std::unique_ptr<HttpLink>> busy;
    for (int i = 0; i < 2; ++i) {
        busy.push_back(std::make_unique<HttpLink>(port, "127.0.0.3"));
        ASSERT_TRUE(busy.back()->write("GET /hold HTTP/1.1\r\n\r\n"));
    }
    ASSERT_TRUE(waitForHolding(2));
    HttpLink third(port, "127.0.0.3");
    EXPECT_EQ(HttpLink::statusOf(third.readAll(2000ms)), 503) << "no unfinished head to trade";
    HttpLink other(port, "127.0.0.1");
    ASSERT_TRUE(other.write(kRequest));
    EXPECT_EQ(HttpLink::statusOf(other.readAll(2000ms)), 200) << "a worker is still free";
    release();
    for (auto& b : busy) EXPECT_EQ(HttpLink::statusOf(b->readAll(2000ms)), 200);
}

// Only GET and HEAD without a body reach a worker: another method is refused as soon as its
// request line is in (a POST's body is never read), a head announcing a body when it is whole.
TEST_F(RequestGateTest, OnlyBodilessGetAndHeadPassTheDoor) {
    open(tools::RequestGate::Limits{});
    struct Case {
        const char* sent;
        int status;
    };
    const Case cases[] = {
        {"GET /x HTTP/1.1\r\nHost: here\r\n\r\n", 200},
        {"HEAD /x HTTP/1.1\r\nHost: here\r\n\r\n", 200},
        {"GET /x HTTP/1.1\r\ncontent-length: 0\r\n\r\n", 200},
        {"GET /x HTTP/1.1\r\nX-Content-Length: 5\r\n\r\n", 200},
        {"POST /x HTTP/1.1\r\nContent-Length: 1073741824\r\n", 405},  // refused before its head ends
        {"PUT /x HTTP/1.1\r\n", 405},
        {"DELETE /x HTTP/1.1\r\n\r\n", 405},
        {"get /x HTTP/1.1\r\n\r\n", 405},
        {"GET /x HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 413},
        {"GET /x HTTP/1.1\r\nContent-Length:  007 \r\n\r\n", 413},
        {"GET /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 413},
        {"GET /x HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"GET /x HTTP/1.1\r\nContent-Length:\r\n\r\n", 400},
    };
    int passed = 0;
    for (const auto& c : cases) {
        HttpLink link(port);
        ASSERT_TRUE(link.write(c.sent));
        const std::string answer = link.readAll(2000ms);
        EXPECT_EQ(HttpLink::statusOf(answer), c.status) << c.sent;
        if (c.status == 405) EXPECT_NE(answer.find("Allow: GET, HEAD\r\n"), std::string::npos) << answer;
        passed += c.status == 200;
    }
    EXPECT_EQ(served, passed) << "a refused request reached a worker";
}

// The worker's deadline is the request's, counted from the connect: a head that took most of it
// leaves the answer only the rest.
TEST_F(RequestGateTest, TheWholeRequestHasOneDeadlineFromTheConnect) {
    tools::RequestGate::Limits limits;
    limits.requestDeadline = 1000ms;
    open(limits);
    const auto connecting = Clock::now();
    HttpLink link(port);
    ASSERT_TRUE(link.write("GET /x HTTP/1.1\r\n"));
    std::this_thread::sleep_for(600ms);
    ASSERT_TRUE(link.write("\r\n"));
    ASSERT_EQ(HttpLink::statusOf(link.readAll(2000ms)), 200);
    // The gate's accept comes a moment after the connect: well within the 600 ms the head took.
    const auto after =
        std::chrono::duration_cast<std::chrono::milliseconds>(lastDeadline.load() - connecting);
    EXPECT_GE(after.count(), 1000);
    EXPECT_LT(after.count(), 1300) << "the deadline restarted when the head was handed on";
}

// With no descriptor free, a queued connection keeps the listener readable while every accept
// fails: the gate rests instead of spinning, and takes the link once a descriptor is free.
TEST_F(RequestGateTest, AFullDescriptorTableDoesNotSpinTheGate) {
    tools::RequestGate::Limits limits;
    limits.workers = 1;
    open(limits);
    {
        // Both threads run before the table fills: the sanitizers' first look at a thread's
        // start needs a descriptor of its own.
        HttpLink first(port);
        ASSERT_TRUE(first.write(kRequest));
        ASSERT_EQ(HttpLink::statusOf(first.readAll(2000ms)), 200);
    }
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Fill the table up to a limit just above what is open, leaving one for the client's socket.
    const int filler = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(filler, 0);
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(filler + 64);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fillers{filler};
    for (;;) {
        const int fd = ::dup(filler);
        if (fd < 0) break;
        fillers.push_back(fd);
    }
    ::close(fillers.back());
    fillers.pop_back();
    HttpLink link(port);  // takes the last descriptor; the gate's accept finds none
    ASSERT_TRUE(link.connected());
    ASSERT_TRUE(link.write(kRequest));

    timespec before{}, after{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    std::this_thread::sleep_for(1000ms);
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    const double cpuMs = (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
    EXPECT_TRUE(link.stillWaiting());

    for (int fd : fillers) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(HttpLink::statusOf(link.readAll(3000ms)), 200) << "taken once a descriptor was free";
    EXPECT_LT(cpuMs, 200) << "the gate spun on the listener";
    std::cout << "[ figure ] " << cpuMs << " ms of CPU in 1 s with the descriptor table full\n";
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
