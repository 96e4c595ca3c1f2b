/*
 * Runs the two servers as child processes; a start counts only once the child has printed its port
 * numbers on a line. Those numbers stay in the object, so a later start asks for the same ports,
 * and the web service's arguments name the game server's. A null process pointer means that server
 * is not running. The game server has to start first, as in start(), for the web service to be
 * given its port.
 */
#include "tests/e2e/harness/LocalServers.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>

#include "tests/tools/ChildProcess.hpp"

namespace e2e {

namespace fs = std::filesystem;

namespace {

constexpr auto STARTUP_TIMEOUT = std::chrono::seconds(10);

}  // namespace

LocalServers::LocalServers() {
    static int counter = 0;
    // The process id keeps parallel test runs apart and the counter keeps instances within one
    // process apart: the second one in process 4321 gets kz_e2e_servers_4321_1.
    root_ = fs::temp_directory_path() /
            ("kz_e2e_servers_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    webData_ = root_ / "web";
    gameData_ = root_ / "game";
    // Also makes root_, which must exist before the copy: fs::copy creates only the last folder of
    // its target path.
    fs::create_directories(gameData_);
    fs::copy(fs::path(KZ_SOURCE_DIR) / "tools/webservice/data", webData_, fs::copy_options::recursive);
}

LocalServers::~LocalServers() {
    web_.reset();  // SIGTERM and wait
    stopGameServer();
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the test program.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

bool LocalServers::start() {
    return startGameServer() && startWebService();
}

bool LocalServers::startGameServer() {
    if (game_) return true;
    // Port 0 (a free one) the first time.
    auto port = [](int known) { return std::to_string(std::max(known, 0)); };
    game_ = std::make_unique<kztest::ChildProcess>(
        KZ_GAMESERVER_PROGRAM, std::vector<std::string>{"--port", port(gamePort_), "--center-port",
                                                        port(centerPort_), "--data", gameData_.string()});
    const auto line = game_->started() ? game_->readLine(STARTUP_TIMEOUT) : std::nullopt;
    if (!line || std::sscanf(line->c_str(), "%d %d", &gamePort_, &centerPort_) != 2) {
        error_ = "the game server (" KZ_GAMESERVER_PROGRAM ") did not report its ports";
        game_.reset();
        return false;
    }
    return true;
}

bool LocalServers::startWebService() {
    if (web_) return true;
    std::vector<std::string> args{"--port", std::to_string(webPort_), "--data", webData_.string()};
    if (gamePort_ > 0) {
        args.insert(args.end(), {"--game-host", "127.0.0.1", "--game-port", std::to_string(gamePort_)});
    }
    web_ = std::make_unique<kztest::ChildProcess>(KZ_WEBSERVICE_PROGRAM, args);
    // Read into a local first, so a failed start leaves webPort_ as it was.
    int port = 0;
    const auto line = web_->started() ? web_->readLine(STARTUP_TIMEOUT) : std::nullopt;
    if (!line || std::sscanf(line->c_str(), "%d", &port) != 1 || port <= 0) {
        error_ = "the web service (" KZ_WEBSERVICE_PROGRAM ") did not report its port";
        web_.reset();
        return false;
    }
    webPort_ = port;  // kept for a restart: the client's web root names it
    return true;
}

void LocalServers::stopWebService() {
    web_.reset();
}

void LocalServers::stopGameServer() {
    resumeGameServer();  // a stopped process would not take its SIGTERM
    game_.reset();
}

void LocalServers::pauseGameServer() {
    if (!game_) return;
    game_->sendSignal(SIGSTOP);
    gamePaused_ = true;
}

void LocalServers::resumeGameServer() {
    if (!game_ || !gamePaused_) return;
    game_->sendSignal(SIGCONT);
    gamePaused_ = false;
}

void LocalServers::gameControl(const std::string& json) const {
    const fs::path next = gameData_ / "control.json.new";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the rename.
    std::ofstream(next) << json;
    fs::rename(next, gameData_ / "control.json");
}

std::string LocalServers::webRoot() const {
    return "http://127.0.0.1:" + std::to_string(webPort_) + "/";
}

}  // namespace e2e
