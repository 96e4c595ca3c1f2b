// The stand-in servers as programs: started from their command line with a port and a data
// folder, they print their ports, serve the client's socket and HTTP stack, and stop on SIGTERM.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>
#include <tuple>

#include "platform/native/HttpClient.hpp"
#include "platform/native/Json.hpp"
#include "platform/native/Socket.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "tests/native/Pump.hpp"
#include "tests/tools/ChildProcess.hpp"
#include "tests/tools/FloodLink.hpp"
#include "tests/tools/TestClient.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kGameServer = std::string(KZ_BINARY_DIR) + "/tools/gameserver/kzgameserver";
const std::string kWebService = std::string(KZ_BINARY_DIR) + "/tools/webservice/kzwebservice";
const std::string kShippedData = std::string(KZ_SOURCE_DIR) + "/tools/webservice/data";

bool exitedCleanly(std::optional<int> status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// Connects a client socket, sends one packet once connected and answers the type of the first
// packet that comes back (0 when none came, or the link failed).
int pingOver(int port, uint16_t request) {
    auto socket = korin::Socket::create();
    int answer = 0;
    bool over = false;
    socket->registerScriptHandler([&](int type, std::shared_ptr<korin::Packet> packet) {
        if (type == CONNECT_SUCCESS) {
            if (socket->send(korin::Packet(request)) < 0) over = true;
        } else if (type == CONNECT_FAIL || type == CONNECT_DISCON) {
            over = true;
        } else if (packet) {
            answer = type;
            over = true;
        }
    });
    socket->connect("127.0.0.1", port);
    kztest::pumpUntil([&] { return over; }, 5s);
    socket->closeConnect();
    return answer;
}

TEST(ServerPrograms, GameServerAndCentreAnswerTheirPingsAndStopOnTerm) {
    const fs::path data = fs::temp_directory_path() / ("kz_gs_data_" + std::to_string(::getpid()));
    fs::create_directories(data);
    kztest::ChildProcess server(kGameServer, {"--port", "0", "--data", data.string()});
    ASSERT_TRUE(server.started()) << kGameServer;
    const auto ports = server.readLine(5s);
    ASSERT_TRUE(ports) << "the first line names the two ports";
    int game = 0, center = 0;
    std::istringstream(*ports) >> game >> center;
    ASSERT_GT(game, 0) << *ports;
    ASSERT_GT(center, 0) << *ports;
    EXPECT_NE(game, center);

    EXPECT_EQ(pingOver(game, PT_PING), SPT_PING);
    EXPECT_EQ(pingOver(center, CTW_PING), WTC_PING);

    server.sendSignal(SIGTERM);
    EXPECT_TRUE(exitedCleanly(server.waitExit(5s)));
    fs::remove_all(data);
}

// The two servers share one thread: a flood on the game server's port leaves the centre
// answering, and the game server's other links too.
TEST(ServerPrograms, AFloodOnTheGamePortStarvesNeitherTheCentreNorOtherLinks) {
    const fs::path data = fs::temp_directory_path() / ("kz_gs_flood_" + std::to_string(::getpid()));
    fs::create_directories(data);
    kztest::ChildProcess server(kGameServer, {"--port", "0", "--data", data.string()});
    ASSERT_TRUE(server.started()) << kGameServer;
    const auto ports = server.readLine(5s);
    ASSERT_TRUE(ports);
    int game = 0, center = 0;
    std::istringstream(*ports) >> game >> center;
    ASSERT_GT(game, 0) << *ports;

    kztest::FloodLink flood(game);
    ASSERT_TRUE(flood.connected());
    flood.start(kztest::FloodLink::frames(PT_PING, 1024 * 1024));
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (flood.written() < 256 * 1024 && !flood.done() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    for (auto [what, port, ask, answer] : {std::tuple{"the centre", center, CTW_PING, WTC_PING},
                                           std::tuple{"another game link", game, PT_PING, SPT_PING}}) {
        kztest::TestClient other(port);
        const auto asked = std::chrono::steady_clock::now();
        other.send(ask);
        auto reply = other.receive(5000ms);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked)
                .count();
        ASSERT_TRUE(reply) << what;
        EXPECT_EQ(reply->getType(), answer);
        EXPECT_LT(ms, 1000);
        std::cout << "[ figure ] " << what << " answered in " << ms << " ms during the flood\n";
    }
    flood.join();
    server.sendSignal(SIGTERM);
    EXPECT_TRUE(exitedCleanly(server.waitExit(5s)));
    fs::remove_all(data);
}

TEST(ServerPrograms, WebServiceServesTheDataFolderAndNamesTheGameServer) {
    kztest::ChildProcess service(kWebService,
                                 {"--port", "0", "--data", kShippedData, "--game-port", "45678"});
    ASSERT_TRUE(service.started()) << kWebService;
    const auto line = service.readLine(5s);
    ASSERT_TRUE(line);
    const int port = std::atoi(line->c_str());
    ASSERT_GT(port, 0) << *line;

    std::optional<std::pair<int, std::string>> reply;
    korin::HttpClient::instance().get(
        "http://127.0.0.1:" + std::to_string(port) + "/server_list.php",
        [&](int status, const std::string& body) { reply.emplace(status, body); });
    ASSERT_TRUE(kztest::pumpUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->first, 200);
    const auto list = korin::Json::parse(reply->second);
    ASSERT_TRUE(list && list.value->is_array() && !list.value->empty()) << reply->second;
    for (const auto& record : *list.value) EXPECT_EQ(record["port"], "45678");

    service.sendSignal(SIGTERM);
    EXPECT_TRUE(exitedCleanly(service.waitExit(5s)));
}

TEST(ServerPrograms, BadCommandLinesAnswerTheUsageCode) {
    struct Case {
        const std::string* program;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {&kGameServer, {}},
        {&kGameServer, {"--port"}},
        {&kGameServer, {"--port", "70000"}},
        {&kGameServer, {"--port", "0", "--bogus", "1"}},
        {&kGameServer, {"--port", "0"}},  // no data folder
        {&kWebService, {"--port", "0"}},  // no data folder
        {&kWebService, {"--data", kShippedData}},
        {&kWebService, {"--port", "-3", "--data", kShippedData}},
    };
    for (const Case& c : cases) {
        kztest::ChildProcess child(*c.program, c.args);
        ASSERT_TRUE(child.started());
        const auto status = child.waitExit(5s);
        ASSERT_TRUE(status) << *c.program << " did not stop";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << *c.program << " " << c.args.size();
    }
}

}  // namespace
