// kzgameserver --port N [--center-port M] [--data DIR]
// Runs the local game server and the PvP centre in one process until interrupted. Port 0 picks
// a free port; the two chosen ports are printed on the first line of the standard output
// ("GAME CENTER"), so a script can read them.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/gameserver/CenterServer.hpp"
#include "tools/gameserver/GameServer.hpp"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

int usage() {
    std::fprintf(stderr, "usage: kzgameserver --port N [--center-port M] [--data DIR]\n");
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
    if (argc % 2 == 0) return usage();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--port")
            port = std::atoi(value.c_str());
        else if (key == "--center-port")
            centerPort = std::atoi(value.c_str());
        else if (key == "--data")
            data = value;
        else
            return usage();
    }
    if (port < 0 || !validPort(port) || !validPort(centerPort)) return usage();

    tools::CenterServer center;
    const int boundCenter = center.listen(centerPort);
    tools::GameServer game(data);
    const int boundGame = game.listen(port);
    if (boundCenter < 0 || boundGame < 0) return 1;
    game.setCenterAddress("127.0.0.1", boundCenter);
    std::printf("%d %d\n", boundGame, boundCenter);
    std::printf("game server at 127.0.0.1:%d, PvP centre at 127.0.0.1:%d\n", boundGame, boundCenter);
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // One thread serves both; each round waits briefly on one and then the other.
    while (!g_stop) {
        game.poll(10);
        center.poll(10);
    }
    game.stop();
    center.stop();
    return 0;
}
