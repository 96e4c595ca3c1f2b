// kzwebservice --port N --data DIR [--game-host H --game-port P]
// Serves the local web service until interrupted. Port 0 picks a free port; the chosen one is
// printed on the first line of the standard output, so a script can read it.
#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/webservice/WebService.hpp"

namespace {
int usage() {
    std::fprintf(stderr, "usage: kzwebservice --port N --data DIR [--game-host HOST --game-port PORT]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    int port = -1;
    std::string data;
    std::string gameHost = "127.0.0.1";
    int gamePort = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--port")
            port = std::atoi(value.c_str());
        else if (key == "--data")
            data = value;
        else if (key == "--game-host")
            gameHost = value;
        else if (key == "--game-port")
            gamePort = std::atoi(value.c_str());
        else
            return usage();
    }
    if (argc % 2 == 0 || port < 0 || port > 65535 || data.empty()) return usage();

    // The service answers on threads of its own, which would take a signal meant to stop it
    // while the main thread kept waiting: block the stop signals in every thread (the mask is
    // inherited) and take them here with sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    tools::WebService service(data);
    if (gamePort > 0) service.setGameServer(gameHost, gamePort);
    const int bound = service.start(port);
    if (bound < 0) return 1;
    std::printf("%d\n", bound);
    std::printf("web service at %s serving %s\n", service.rootUrl().c_str(), data.c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    service.stop();
    return 0;
}
