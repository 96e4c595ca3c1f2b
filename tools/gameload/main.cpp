// kzgameload --server PATH [--server-cpu N] [--runs R]
// The game server's speed under load from loopback links, each figure beside the plain echo
// server of the same framing (EchoServer) on the same core. Every run starts the server afresh
// on a data folder of its own under $TMPDIR (or /tmp), and the program prints each figure's
// median over the runs:
//   ping       one link, pings one at a time: the median round trip
//   logins     fresh accounts one at a time: player list, role creation, join, ping
//   moves      8 logged-in links, batches of 50 PT_PLAYER_MOVE and a ping each: moves a second
//   flood      4 logged-in links flooding moves while a fifth pings every 4 ms: its p50 and p99,
//              and a link of the PvP centre pinging it at the same time: its p99
// A run whose server does not answer as it should (a wait runs out) fails the program.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "tools/gameload/EchoServer.hpp"
#include "tools/gameload/LoadLink.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using gameload::LoadLink;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Sorts its own copy, so the caller's order stays. For an even count it takes the upper of the two
// middle values: 1, 2, 3, 4 gives v[2], which is 3. An empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// With 500 trips, p 0.5 picks index 250 and p 0.99 index 495 of the sorted values. The min keeps p
// = 1 on the last element instead of one past it.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// The exception ends the whole measurement: main catches it, removes the data folders and returns
// 1.
void need(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

// The game server as a child on its own data folder, pinned to a core.
class ServerChild {
public:
    ServerChild(const std::string& program, const std::filesystem::path& data, int cpu) {
        int fds[2];
        // Close-on-exec drops both original pipe ends in the server; the copy that dup2 puts on
        // stdout does not inherit the flag and stays open.
        need(::pipe2(fds, O_CLOEXEC) == 0, "pipe");
        const std::string log = (data / "server.log").string();
        pid_ = ::fork();
        // The child asks for SIGTERM on its parent's death, so a killed load program does not
        // leave its server running. Pinning happens before the exec because the affinity mask
        // carries over into the new program.
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (cpu >= 0) {
                cpu_set_t set;
                CPU_ZERO(&set);
                CPU_SET(cpu, &set);
                ::sched_setaffinity(0, sizeof set, &set);
            }
            ::dup2(fds[1], STDOUT_FILENO);
            // Stderr goes to a log in the run's data folder, which main removes with the rest at
            // the end. If the log cannot be opened, stderr stays that of the load program.
            const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) ::dup2(err, STDERR_FILENO);
            // execl comes back only on failure. The child then exits with 127 without printing,
            // and the parent sees the end of the pipe instead of a ports line.
            const std::string dataArg = data.string();
            ::execl(program.c_str(), program.c_str(), "--port", "0", "--data", dataArg.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent has closed its own write end, since otherwise the read below would never see
        // end of file when the child dies early.
        FILE* out = ::fdopen(fds[0], "r");
        // The server must start its output with two numbers, the game port and then the centre
        // port. The read blocks until they arrive, so a constructed ServerChild has its ports
        // known.
        need(out && std::fscanf(out, "%d %d", &port_, &center_) == 2, "the server's ports line");
        std::fclose(out);
    }
    ~ServerChild() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    int port() const { return port_; }
    int centrePort() const { return center_; }

private:
    pid_t pid_ = -1;
    int port_ = 0, center_ = 0;
};

korin::Packet playerList(const std::string& account) {
    korin::Packet p(PT_GET_PLAYERLIST);
    p.writeString(account);
    p.writeString("");
    p.writeByte(0);
    return p;
}

// A fresh account's whole login on its own link: player list, creation, join, ping.
void login(LoadLink& link, const std::string& account) {
    need(link.connected(), "connect");
    // The results of the sends are not checked here: a request that did not get out shows up as an
    // answer that does not come, and the wait after it throws. Each step waits for its answer
    // before the next request leaves.
    link.send(playerList(account));
    need(link.waitFor(ST_LOGIN_QUEST_ROLE).has_value(), "ST_LOGIN_QUEST_ROLE");
    korin::Packet create(PT_CREATE_PLAYER);
    create.writeByte(1);
    create.writeByte(1);
    // One string fills both fields, so a single unique name is enough for a login.
    create.writeString(account);
    create.writeString(account);
    link.send(create);
    need(link.waitFor(ST_GAMESTART).has_value(), "ST_GAMESTART");
    link.send(korin::Packet(PT_JOIN_GAME));
    need(link.waitFor(ST_JOIN_GAME_END).has_value(), "ST_JOIN_GAME_END");
    link.send(korin::Packet(PT_PING));
    need(link.waitFor(SPT_PING).has_value(), "SPT_PING");
}

// Pings on a fresh link without a login, in microseconds. The next ping leaves only after the last
// one's answer, so the trips do not overlap.
double pingRoundTripUs(int port, int pings) {
    LoadLink link(port);
    need(link.connected(), "connect");
    std::vector<double> trips;
    for (int i = 0; i < pings; ++i) {
        const auto t0 = Clock::now();
        link.send(korin::Packet(PT_PING));
        need(link.waitFor(SPT_PING).has_value(), "SPT_PING");
        trips.push_back(seconds(Clock::now() - t0) * 1e6);
    }
    return median(trips);
}

// The time covers the connect, the four request and answer pairs and the close, since each link
// ends with its loop pass. 200 logins in 2 seconds give 100.
double loginsPerSecond(int port, int run, int logins) {
    const auto t0 = Clock::now();
    for (int i = 0; i < logins; ++i) {
        LoadLink link(port);
        login(link, gameload::uniqueName("one", run, i));
    }
    return logins / seconds(Clock::now() - t0);
}

// Encodes the frames back to back into one buffer, so that a single sendBytes carries them all.
std::vector<uint8_t> moveBatch(int moves, bool ping) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < moves; ++i) {
        korin::Packet move(PT_PLAYER_MOVE);
        // The first value alternates between 20 and 21, so consecutive moves are never equal.
        move.writeUint(20 + static_cast<uint32_t>(i % 2));
        move.writeUint(12);
        move.writeUint(1);
        move.encodeTo(bytes);
    }
    // The ping goes last: where frames are handled in order, its answer tells that the moves
    // before it have been read.
    if (ping) korin::Packet(PT_PING).encodeTo(bytes);
    return bytes;
}

// LoadLink cannot be copied, and the threads keep plain pointers to the links, so they live behind
// unique_ptr. Their addresses stay put when the vector grows.
std::vector<std::unique_ptr<LoadLink>> loggedIn(int port, const std::string& stem, int run, int count) {
    std::vector<std::unique_ptr<LoadLink>> links;
    for (int i = 0; i < count; ++i) {
        links.push_back(std::make_unique<LoadLink>(port));
        login(*links.back(), gameload::uniqueName(stem, run, i));
    }
    return links;
}

// 8 links send 50 batches of 50 moves, 20000 moves in all; done in half a second that is 40000 a
// second. The pings that close the batches are not counted.
double movesPerSecond(int port, int run, bool plain) {
    constexpr int kLinks = 8, kBatches = 50, kBatch = 50;
    std::vector<std::unique_ptr<LoadLink>> links;
    if (plain) {
        // The plain server answers without a login, so its links only connect. For the game server
        // the logins are done before the clock starts.
        for (int i = 0; i < kLinks; ++i) links.push_back(std::make_unique<LoadLink>(port));
    } else {
        links = loggedIn(port, "mv", run, kLinks);
    }
    const auto batch = moveBatch(kBatch, true);
    // An exception leaving a thread would end the program, so a thread only sets this flag. The
    // others see it before their next batch and stop early, and need turns it into an exception
    // after the joins.
    std::atomic<bool> failed{false};
    const auto t0 = Clock::now();
    std::vector<std::thread> threads;
    for (auto& l : links) {
        // The link pointer is copied into the lambda because the loop variable moves on while the
        // thread runs; the batch is shared and only read.
        threads.emplace_back([&, link = l.get()] {
            for (int b = 0; b < kBatches && !failed; ++b)
                if (!link->sendBytes(batch) || !link->waitFor(SPT_PING)) failed = true;
        });
    }
    for (auto& t : threads) t.join();
    need(!failed, "a move batch's ping");
    return kLinks * kBatches * kBatch / seconds(Clock::now() - t0);
}

// Both in milliseconds, as probe measures them.
struct Latency {
    double p50 = 0, p99 = 0;
};

// The round trips of pings one at a time, every 4 ms, on a link of its own.
std::vector<double> probe(int port, uint16_t request, uint16_t answer, int pings) {
    LoadLink link(port);
    need(link.connected(), "connect");
    std::vector<double> trips;
    // A missing answer returns an empty list, even if earlier pings were answered, so a partial
    // run is not mistaken for a result. The caller checks for it.
    for (int i = 0; i < pings; ++i) {
        const auto t0 = Clock::now();
        link.send(korin::Packet(request));
        if (!link.waitFor(answer)) return {};
        trips.push_back(seconds(Clock::now() - t0) * 1e3);
        // The pace counts from the send: after a 1 ms trip it sleeps 3 ms, and after a 6 ms trip
        // the next ping leaves at once. 500 pings thus take about 2 seconds or more.
        std::this_thread::sleep_until(t0 + std::chrono::milliseconds(4));
    }
    return trips;
}

// One set of latencies per pinged port, both taken during the same flood.
struct Flood {
    Latency game, centre;
};

// Four links flood moves while one link pings the game server and another the PvP centre (the
// plain server takes both pings).
Flood pingUnderFlood(int port, int centrePort, int run, bool plain) {
    constexpr int kFlooders = 4, kPings = 500;
    std::vector<std::unique_ptr<LoadLink>> flooders;
    if (plain) {
        for (int i = 0; i < kFlooders; ++i) flooders.push_back(std::make_unique<LoadLink>(port));
    } else {
        flooders = loggedIn(port, "fl", run, kFlooders);
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    // No ping in the flood, so the answers to pings are left to the probes' own links.
    const auto batch = moveBatch(100, false);
    for (auto& f : flooders) {
        // Each flooding link has two threads, this writer and the reader below. They need no lock
        // between them: sendBytes and drain use only the descriptor, and the frame reader is not
        // touched.
        threads.emplace_back([&, link = f.get()] {
            while (!stop && link->sendBytes(batch)) {
            }
        });
        // Takes away what the server pushes to the flooder. Unread, it would fill the receive
        // buffer and hold up the server's writes to this link. The 10 ms wait lets the thread
        // notice the stop on a quiet link.
        threads.emplace_back([&, link = f.get()] {
            while (!stop && link->drain(std::chrono::milliseconds(10))) {
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the flood under way
    // Written by the centre thread and read only after its join.
    std::vector<double> centreTrips;
    std::thread centre([&] {
        centreTrips =
            plain ? probe(port, PT_PING, SPT_PING, kPings) : probe(centrePort, CTW_PING, WTC_PING, kPings);
    });
    // Runs on this thread beside the centre probe, so both see the same load.
    const auto gameTrips = probe(port, PT_PING, SPT_PING, kPings);
    centre.join();
    // A writer sees the stop once the server has read its batch.
    stop = true;
    // The joins come before the checks, because unwinding past a std::thread that is still
    // joinable ends the program.
    for (auto& t : threads) t.join();
    need(!gameTrips.empty(), "the probe's SPT_PING");
    need(!centreTrips.empty(), "the centre probe's WTC_PING");
    return {{percentile(gameTrips, 0.5), percentile(gameTrips, 0.99)},
            {percentile(centreTrips, 0.5), percentile(centreTrips, 0.99)}};
}

struct Figures {
    double pingUs = 0, logins = 0, moves = 0;
    Flood flood;
};

// Runs the same four measurements in the same order on either server. The stems "one", "mv" and
// "fl" keep their accounts apart: for run 0 and index 3 the names are one0_3, mv0_3 and fl0_3.
Figures measure(int port, int centrePort, int run, bool plain) {
    Figures f;
    f.pingUs = pingRoundTripUs(port, 2000);
    f.logins = loginsPerSecond(port, run, 200);
    f.moves = movesPerSecond(port, run, plain);
    f.flood = pingUnderFlood(port, centrePort, run, plain);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program;
    int cpu = -1, runs = 5;
    // Arguments are read in pairs. An unknown key is skipped with its value, and a last key
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--server")
            program = argv[i + 1];
        else if (key == "--server-cpu")
            cpu = std::atoi(argv[i + 1]);
        else if (key == "--runs")
            runs = std::atoi(argv[i + 1]);
    }
    // atoi gives 0 for text that is no number, so "--runs x" ends here too. Status 2 is wrong
    // usage, 1 a failed measurement.
    if (program.empty() || runs < 1) {
        std::fprintf(stderr, "usage: kzgameload --server PATH [--server-cpu N] [--runs R]\n");
        return 2;
    }
    // A write to a closed pipe or socket then returns an error instead of ending the program. An
    // ignored signal stays ignored through exec, so the game server starts out with this setting
    // as well.
    std::signal(SIGPIPE, SIG_IGN);
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps programs running at the same time in separate folders.
    const std::filesystem::path base =
        std::filesystem::path(tmp ? tmp : "/tmp") / ("kzgameload." + std::to_string(::getpid()));
    std::vector<Figures> game, echo;
    try {
        for (int run = 0; run < runs; ++run) {
            const auto data = base / std::to_string(run);
            std::filesystem::create_directories(data);
            {
                // The inner scope ends the game server and waits for its exit before the plain
                // server starts, so the two never compete for the core.
                ServerChild server(program, data, cpu);
                game.push_back(measure(server.port(), server.centrePort(), run, false));
            }
            gameload::EchoServer plain(cpu);
            // One port stands in for both, since the plain server has no separate centre.
            echo.push_back(measure(plain.port(), plain.port(), run, true));
            std::printf(
                "run %d: ping %.1f / %.1f us, logins %.0f / %.0f a second, moves %.0f / %.0f a second, "
                "flood p50 %.2f / %.2f ms, p99 %.2f / %.2f ms, centre p99 %.2f / %.2f ms (game / plain)\n",
                run + 1, game.back().pingUs, echo.back().pingUs, game.back().logins, echo.back().logins,
                game.back().moves, echo.back().moves, game.back().flood.game.p50, echo.back().flood.game.p50,
                game.back().flood.game.p99, echo.back().flood.game.p99, game.back().flood.centre.p99,
                echo.back().flood.centre.p99);
            // Shows each run's line at once even when the output goes to a file or pipe.
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kzgameload: %s\n", e.what());
        // Unwinding has already ended a constructed server, so its folder is no longer in use. The
        // server logs go with the folders.
        std::filesystem::remove_all(base);
        return 1;
    }
    std::filesystem::remove_all(base);
    // Takes the median of each figure by itself, so the printed medians may come from different
    // runs. With the default 5 runs it is the third smallest value.
    auto med = [](const std::vector<Figures>& v, auto field) {
        std::vector<double> x;
        for (const auto& f : v) x.push_back(field(f));
        return median(x);
    };
    const double gp = med(game, [](const Figures& f) { return f.pingUs; });
    const double ep = med(echo, [](const Figures& f) { return f.pingUs; });
    const double gl = med(game, [](const Figures& f) { return f.logins; });
    const double el = med(echo, [](const Figures& f) { return f.logins; });
    const double gm = med(game, [](const Figures& f) { return f.moves; });
    const double em = med(echo, [](const Figures& f) { return f.moves; });
    const double g99 = med(game, [](const Figures& f) { return f.flood.game.p99; });
    const double e99 = med(echo, [](const Figures& f) { return f.flood.game.p99; });
    const double c99 = med(game, [](const Figures& f) { return f.flood.centre.p99; });
    const double ec99 = med(echo, [](const Figures& f) { return f.flood.centre.p99; });
    std::printf("medians of %d runs (game / plain, ratio):\n", runs);
    // The ratio is game over plain: for a round trip, above 1 means the game server is slower,
    // while for logins and moves above 1 means it is faster.
    std::printf("  ping round trip      %8.1f us  %8.1f us  x%.2f\n", gp, ep, gp / ep);
    std::printf("  logins one at a time %8.0f /s  %8.0f /s  x%.3f\n", gl, el, gl / el);
    std::printf("  moves, 8 links       %8.0f /s  %8.0f /s  x%.3f\n", gm, em, gm / em);
    std::printf("  ping p99 under flood %8.2f ms  %8.2f ms\n", g99, e99);
    std::printf("  centre ping p99, same %8.2f ms  %8.2f ms\n", c99, ec99);
    return 0;
}
