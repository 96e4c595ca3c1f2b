// kzgameserver --port N [--center-port M] --data DIR [--content DIR]
// Runs the local game server in world mode and the PvP centre in one process until
// interrupted. The world keeps its state under --data (created when absent) and reads the
// game's data modules from --content (the client's data folder of the source tree by
// default, or $KZ_DATA_ROOT). Port 0 picks a free port; the two chosen ports are printed on the first line of
// the standard output ("GAME CENTER"), so a script can read them. docs/run.md describes the data folder and
// its switches.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "tools/gameserver/CenterServer.hpp"
#include "tools/gameserver/GameServer.hpp"
#include "tools/gameserver/ServiceLoop.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

int usage() {
    std::fprintf(stderr, "usage: kzgameserver --port N [--center-port M] --data DIR [--content DIR]\n");
    return 2;
}

bool validPort(int port) {
    return port >= 0 && port <= 65535;
}
}  // namespace

int main(int argc, char** argv) {
    int port = -1;
    int centerPort = 0;
    std::string data;
    std::string content;
    if (argc % 2 == 0) return usage();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--port")
            port = std::atoi(value.c_str());
        else if (key == "--center-port")
            centerPort = std::atoi(value.c_str());
        else if (key == "--data")
            data = value;
        else if (key == "--content")
            content = value;
        else
            return usage();
    }
    if (port < 0 || !validPort(port) || !validPort(centerPort) || data.empty()) return usage();

    tools::CenterServer center;
    const int boundCenter = center.listen(centerPort);
    tools::GameServer game(data);
    const int boundGame = game.listen(port);
    if (boundCenter < 0 || boundGame < 0) return 1;
    game.setCenterAddress("127.0.0.1", boundCenter);
    std::unique_ptr<tools::world::World> world;
    try {
        world = std::make_unique<tools::world::World>(
            game, tools::world::WorldOptions{data, content, game.centerHost(), boundCenter});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kzgameserver: %s\n", e.what());
        return 1;
    }
    // The centre and this game server are one process: the centre asks the world for its
    // fighters' records and hands it each fighter's end.
    center.setRecordLookup([&world](const std::string&, uint32_t player) {
        tools::CenterServer::Record r;
        if (auto role = tools::world::roles::find(world->store(), player)) {
            r.wins = static_cast<uint32_t>(role->pvpWins);
            r.losses = static_cast<uint32_t>(role->pvpLosses);
            r.winStreak = static_cast<uint32_t>(role->pvpWinStreak);
            r.lossStreak = static_cast<uint32_t>(role->pvpLossStreak);
        }
        return r;
    });
    // A fighter is a role in play here, registering from where it plays.
    center.setFighterCheck([&world, &game](uint32_t player, const std::string& peer) -> std::string {
        const int link = world->linkOfRole(player);
        const tools::world::Session* playing = world->session(link);
        if (!playing || !playing->joined) return "the role is not in play";
        const tools::Link* gameLink = game.findLink(link);
        if (!gameLink || gameLink->peer() != peer) return "the role plays from another address";
        return "";
    });
    center.onBattleEnd([&world](const tools::CenterServer::EndReport& end) {
        const tools::world::Session* playing = world->session(world->linkOfRole(end.playerId));
        if (!playing) {
            world->log("the end of cross-server battle " + std::to_string(end.battleId) + ": role " +
                       std::to_string(end.playerId) + " does not play");
            return;
        }
        world->actFor(*playing, [&end](tools::world::Context& cx) {
            auto role = tools::world::roles::find(cx.store(), end.playerId);
            if (!role) cx.refuse("角色不存在");
            tools::world::pvpBattleEnded(cx, *role, end.won);
        });
    });
    std::printf("%d %d\n", boundGame, boundCenter);
    std::printf("game server at 127.0.0.1:%d, PvP centre at 127.0.0.1:%d, data in %s\n", boundGame,
                boundCenter, data.c_str());
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // One thread serves both from one wait on all their sockets; the idle hooks (the world's
    // ticks, the centre's battle drives) run at least every 10 ms.
    tools::ServiceLoop loop({&game, &center});
    while (!g_stop) loop.poll(10);
    world.reset();
    game.stop();
    center.stop();
    return 0;
}
