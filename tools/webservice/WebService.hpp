#pragma once
// Local stand-in for the game's web service: answers the server list, the launcher's version
// list, the activity-update check, the resource-patch list and the announcement board with JSON
// read from a data folder, and serves the patch archives of that folder's "patches/" below the
// URL "patches/". Listens on 127.0.0.1 only. The request heads are gathered by a RequestGate
// (a deadline for the whole head and one for the whole request, GET and HEAD without a body
// only, a cap on connections per peer) and only whole ones are answered, on the gate's workers,
// by the HTTP library's request handling.
//
// Data folder:
//   server_list.json              JSON array of server records, answered as is (host and port
//                                 replaced when setGameServer was called)
//   version.json                  {"path", "arr": [{"name", "version"}]}
//   business_version_config.json  {"current_version", "path", "arr": [{"version_id", "name"}]}
//   resource_patch.json           {"path", "arr": [{"reource_lev", "src_path"}]}
//   announce_config.json          {"version", "open_num", "title", "announce"}, answered as is
//   patches/                      the archives the lists name
// Every listed archive gets its "md5" computed from the file when the list is asked for, so the
// digests can never disagree with the files. A relative "path" is completed into an absolute
// URL on this service, as the client downloads from "path" followed by the archive name.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tools {

class RequestGate;

class WebService {
public:
    explicit WebService(std::filesystem::path dataDir);
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port) and starts serving. Answers the port, or -1
    // when the port cannot be bound or the service already runs.
    int start(int port = 0);
    void stop();

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/", the root the client's URLs are formed from.
    std::string rootUrl() const;

    // Points every server record of the list at one game server (the local play-through runs
    // one server on a port chosen at start).
    void setGameServer(const std::string& host, int port);

private:
    void handle(const httplib::Request& req, httplib::Response& res);
    void serveList(const std::string& file, const httplib::Request& req, httplib::Response& res);
    void serveServerList(httplib::Response& res);
    void serveVersionList(const httplib::Request& req, httplib::Response& res);
    void serveActivityUpdate(const httplib::Request& req, httplib::Response& res);
    void serveResourcePatch(const httplib::Request& req, httplib::Response& res);
    void servePatchFile(const std::string& relative, httplib::Response& res);

    std::filesystem::path dataDir_;
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<RequestGate> gate_;
    int port_ = -1;

    mutable std::mutex mutex_;
    std::optional<std::pair<std::string, int>> gameServer_;
};

}  // namespace tools
