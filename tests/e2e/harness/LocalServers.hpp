#pragma once
// The local stand-in servers as real child processes on free loopback ports: the game
// server with its PvP centre (kzgameserver) and the web service (kzwebservice), each with a
// temporary data folder of its own. The web service's data folder starts as a copy of the
// shipped tools/webservice/data, so a test may change it (remove an archive, edit a list)
// without touching the source tree; its server list names the game server's port.
//
// Either server can be stopped and started again on the same ports with the same data folder
// (the client's web root and remembered game address stay valid): while one is stopped, the
// client's links to it are refused.
#include <filesystem>
#include <memory>
#include <string>

namespace kztest {
class ChildProcess;
}

namespace e2e {

class LocalServers {
public:
    LocalServers();
    ~LocalServers();
    LocalServers(const LocalServers&) = delete;
    LocalServers& operator=(const LocalServers&) = delete;

    // Starts both (the game server first: the web service's server list names it). false,
    // with the reason in error(), when a program does not start or report its ports.
    bool start();

    // A restart takes the ports of the first start.
    bool startGameServer();
    bool startWebService();
    // Ends the game server's process (SIGTERM) and waits for it; its ports then refuse. What it
    // stored stays in its data folder for the next start.
    void stopGameServer();
    bool gameServerRunning() const { return game_ != nullptr; }
    // Ends the web service's process (SIGTERM) and waits for it; its port then refuses.
    void stopWebService();
    bool webServiceRunning() const { return web_ != nullptr; }

    // Stops the game server's process where it stands (SIGSTOP) and lets it go on (SIGCONT):
    // while paused it answers nothing, though the system still takes its new links.
    void pauseGameServer();
    void resumeGameServer();

    int gamePort() const { return gamePort_; }
    int centerPort() const { return centerPort_; }
    int webPort() const { return webPort_; }
    // "http://127.0.0.1:PORT/": the client's web_root setting.
    std::string webRoot() const;

    // Replaces the game server's control file (docs/run.md, "Switches"): written beside and
    // renamed over, so the server never reads it half-written. The server takes it before its
    // next request.
    void gameControl(const std::string& json) const;

    const std::filesystem::path& webData() const { return webData_; }
    const std::filesystem::path& gameData() const { return gameData_; }
    const std::string& error() const { return error_; }

private:
    std::filesystem::path root_, webData_, gameData_;
    std::unique_ptr<kztest::ChildProcess> game_, web_;
    int gamePort_ = -1, centerPort_ = -1, webPort_ = 0;
    bool gamePaused_ = false;
    std::string error_;
};

}  // namespace e2e
