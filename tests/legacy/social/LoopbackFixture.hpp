#pragma once
// The headless toolkit stage with a live game connection: the stand-in game server plays a
// script of expected requests and scripted answers on a loopback port, and the session's
// game socket is connected to it. Tests of the social members check the fields their
// requests carry and read the server's answers through the real connection.
#include <chrono>
#include <functional>
#include <memory>

#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "tests/legacy/NetStandIns.hpp"
#include "tests/legacy/ui2/Ui2Fixture.hpp"
#include "tools/gameserver/GameServer.hpp"
#include "tools/gameserver/Script.hpp"

namespace social_test {

using tools::Field;

class LoopbackFixture : public Ui2Fixture {
protected:
    LoopbackFixture() { g_socket() = std::make_shared<KzNetwork>(); }
    ~LoopbackFixture() override {
        server.stop();
        g_socket().reset();
    }

    // Starts the server on the script and connects the game socket to it.
    ::testing::AssertionResult connect(tools::Script script) {
        if (server.listen() <= 0) return ::testing::AssertionFailure() << "no port";
        server.startThread();
        server.runScript(std::move(script));
        bool connected = false;
        kztest::LoginRoadStandIn road;
        road.on_player_list = [&] { connected = true; };
        if (!g_socket()->connect("127.0.0.1", server.port())) return ::testing::AssertionFailure() << "no connect";
        if (!until([&] { return connected; })) return ::testing::AssertionFailure() << "never connected";
        return ::testing::AssertionSuccess();
    }
    // Frames of no scheduler time until the condition holds (5 s of wall time at most).
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(0);
        }
        return true;
    }
    ::testing::AssertionResult script_done() {
        auto r = server.waitScript(std::chrono::seconds(3));
        if (r.ok()) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << (r.finished ? "" : "unfinished script ");
        for (const auto& f : r.failures) failure << f << "; ";
        return failure;
    }

    // The own character's record in the session's player registry.
    std::shared_ptr<KzPlayerModel> own_player(int id, const std::string& name = "悟空") {
        auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
        auto own = std::make_shared<KzPlayerModel>();
        own->player_id_ = id;
        own->player_name_ = name;
        own->job_ = 1;
        own->level_ = 30;
        players->set_player_owner_model(own);
        return own;
    }

    tools::GameServer server;
};

}  // namespace social_test
