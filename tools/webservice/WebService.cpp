#include "tools/webservice/WebService.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/native/Json.hpp"
#include "platform/native/LogText.hpp"
#include "platform/native/LoopbackListener.hpp"
#include "platform/native/Md5.hpp"
#include "tools/webservice/RequestGate.hpp"

namespace tools {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The service runs on its own threads, so it writes straight to stderr rather than through the
// client's log sink, which tests swap from the main thread.
void logLine(const std::string& line) {
    korin::writeLogLine("WebService", line);
}

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kPatchUrlDir = "patches/";

void answerError(httplib::Response& res, int status, const std::string& error) {
    res.status = status;
    res.set_content(json{{"error", error}}.dump(), kJsonType);
}

void answerJson(httplib::Response& res, const json& body) {
    res.status = 200;
    res.set_content(body.dump(), kJsonType);
}

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "//a///b" -> "/a/b": the client's server-list URL carries a doubled slash after the root.
std::string collapseSlashes(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

// A file name below `dir` taken from a request or a list: every segment a plain name, no
// absolute path, no "." or "..", no backslash or NUL, and the resolved file inside `dir` (so a
// link cannot lead out either). Nothing when any of that fails.
std::optional<fs::path> fileBelow(const fs::path& dir, const std::string& relative) {
    if (relative.empty() || relative.front() == '/') return std::nullopt;
    if (relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos)
        return std::nullopt;
    std::stringstream segments(relative);
    std::string segment;
    while (std::getline(segments, segment, '/')) {
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(dir, ec);
    if (ec) return std::nullopt;
    const fs::path file = fs::weakly_canonical(dir / relative, ec);
    if (ec) return std::nullopt;
    auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd != root.end() || fileIt == file.end()) return std::nullopt;
    return file;
}

// Compares up to three dot-separated number groups: 1 when a is newer, -1 when older, 0 equal.
// A group missing in a counts as older and one missing in b as newer, the client's own rule,
// so the service lists exactly the updates the client will take as new. The groups are
// compared as digit strings (leading zeros dropped, then the longer is larger), so a number of
// any length compares right.
int compareVersions(const std::string& a, const std::string& b) {
    auto groups = [](const std::string& text) {
        std::vector<std::string> out;
        std::string digits;
        bool inNumber = false;
        for (char c : text) {
            if (c >= '0' && c <= '9') {
                if (!(digits.empty() && c == '0')) digits.push_back(c);
                inNumber = true;
            } else if (inNumber) {
                out.push_back(digits);
                digits.clear();
                inNumber = false;
            }
        }
        if (inNumber) out.push_back(digits);
        return out;
    };
    const auto ga = groups(a), gb = groups(b);
    for (size_t i = 0; i < 3; ++i) {
        if (i >= ga.size()) return -1;
        if (i >= gb.size()) return 1;
        if (ga[i].size() != gb[i].size()) return ga[i].size() > gb[i].size() ? 1 : -1;
        if (ga[i] != gb[i]) return ga[i] > gb[i] ? 1 : -1;
    }
    return 0;
}

// The library's request handling, reached from the gate's workers rather than its own
// accept loop.
class RequestHandling : public httplib::Server {
public:
    using httplib::Server::process_request;
};

// One connection as the library reads and writes it: the bytes the gate already read come
// first, then the socket, every wait ending at the request's deadline.
class HeadStream : public httplib::Stream {
public:
    HeadStream(int fd, std::string received, std::chrono::steady_clock::time_point deadline)
        : fd_(fd), received_(std::move(received)), deadline_(deadline) {}

    bool is_readable() const override { return at_ < received_.size() || waitFor(POLLIN); }
    bool is_writable() const override { return waitFor(POLLOUT); }
    ssize_t read(char* ptr, size_t size) override {
        if (at_ < received_.size()) {
            const size_t n = std::min(size, received_.size() - at_);
            std::memcpy(ptr, received_.data() + at_, n);
            at_ += n;
            return static_cast<ssize_t>(n);
        }
        if (!waitFor(POLLIN)) return -1;
        return ::recv(fd_, ptr, size, 0);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!waitFor(POLLOUT)) return -1;
        return ::send(fd_, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address(::getsockname, ip, port);
    }
    socket_t socket() const override { return fd_; }

private:
    bool waitFor(short events) const {
        pollfd p{fd_, events, 0};
        int n;
        do {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline_ - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            n = ::poll(&p, 1, static_cast<int>(left.count()));
        } while (n < 0 && errno == EINTR);
        return n > 0;
    }
    template <class Name>
    void address(Name name, std::string& ip, int& port) const {
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        char text[INET_ADDRSTRLEN] = "";
        if (name(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
            ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
            port = ntohs(addr.sin_port);
        }
        ip = text;
    }

    int fd_;
    std::string received_;
    std::chrono::steady_clock::time_point deadline_;
    size_t at_ = 0;
};

}  // namespace

WebService::WebService(fs::path dataDir) : dataDir_(std::move(dataDir)) {}

WebService::~WebService() {
    stop();
}

int WebService::start(int port) {
    if (server_) return -1;
    const int fd = korin::listenOnLoopback(port, 128, port_);
    if (fd < 0) {
        logLine("[ERR] cannot bind 127.0.0.1:" + std::to_string(port));
        port_ = -1;
        return -1;
    }
    auto server = std::make_unique<RequestHandling>();
    server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    RequestHandling* handling = server.get();
    server_ = std::move(server);
    // One request per connection: the client gains nothing from reuse on loopback.
    gate_ = std::make_unique<RequestGate>(
        [handling](int client, std::string received, std::chrono::steady_clock::time_point deadline) {
            HeadStream stream(client, std::move(received), deadline);
            bool closed = false;
            handling->process_request(stream, true, closed, nullptr);
        },
        RequestGate::Limits{});
    gate_->start(fd);
    return port_;
}

void WebService::stop() {
    if (!server_) return;
    gate_->stop();
    gate_.reset();
    server_.reset();
    port_ = -1;
}

std::string WebService::rootUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void WebService::setGameServer(const std::string& host, int port) {
    std::lock_guard<std::mutex> lock(mutex_);
    gameServer_ = std::make_pair(host, port);
}

void WebService::handle(const httplib::Request& req, httplib::Response& res) {
    const std::string path = collapseSlashes(req.path);
    if (path == "/server_list.php") return serveServerList(res);
    if (path == "/version.php") return serveVersionList(req, res);
    if (path == "/business_version_config.php") return serveActivityUpdate(req, res);
    if (path == "/resource_patch.php") return serveResourcePatch(req, res);
    if (path == "/announce_config.php") return serveList("announce_config.json", req, res);
    const std::string patchPrefix = std::string("/") + kPatchUrlDir;
    if (path.rfind(patchPrefix, 0) == 0) return servePatchFile(path.substr(patchPrefix.size()), res);
    logLine("404 " + req.path);
    answerError(res, 404, "not found");
}

namespace {

// Reads a data file as JSON; answers 500 (and logs) when it is missing or broken, since a reply
// the client cannot decode would hide the fault in the data folder behind a client error.
std::optional<json> loadData(const fs::path& file, httplib::Response& res) {
    const auto text = readFile(file);
    if (!text) {
        logLine("[ERR] missing data file " + file.string());
        answerError(res, 500, "missing data file");
        return std::nullopt;
    }
    auto parsed = korin::Json::parse(*text);
    if (!parsed) {
        logLine("[ERR] " + file.string() + ": " + parsed.error);
        answerError(res, 500, "broken data file");
        return std::nullopt;
    }
    return std::move(*parsed.value);
}

}  // namespace

void WebService::serveList(const std::string& file, const httplib::Request&, httplib::Response& res) {
    if (auto body = loadData(dataDir_ / file, res)) answerJson(res, *body);
}

void WebService::serveServerList(httplib::Response& res) {
    auto body = loadData(dataDir_ / "server_list.json", res);
    if (!body) return;
    std::optional<std::pair<std::string, int>> game;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        game = gameServer_;
    }
    if (game && body->is_array()) {
        for (auto& record : *body) {
            if (!record.is_object()) continue;
            // The records carry host and port as texts.
            record["host"] = game->first;
            record["port"] = std::to_string(game->second);
        }
    }
    answerJson(res, *body);
}

namespace {

// Completes a relative "path" into this service's patch URL and gives every entry the MD5 of
// the archive its `fileKey` names. An entry naming no readable archive below the patch folder
// keeps an empty "md5" (and is logged), so the client's digest check refuses whatever it gets.
void completeList(json& body, const httplib::Request& req, int port, const fs::path& patchDir,
                  const char* fileKey) {
    std::string path = body.contains("path") && body["path"].is_string() ? body["path"].get<std::string>()
                                                                         : std::string(kPatchUrlDir);
    if (path.find("://") == std::string::npos) {
        std::string host = req.get_header_value("Host");
        if (host.empty()) host = "127.0.0.1:" + std::to_string(port);
        while (!path.empty() && path.front() == '/') path.erase(path.begin());
        path = "http://" + host + "/" + path;
    }
    body["path"] = path;
    if (!body.contains("arr") || !body["arr"].is_array()) body["arr"] = json::array();
    for (auto& entry : body["arr"]) {
        if (!entry.is_object()) continue;
        std::string digest;
        if (entry.contains(fileKey) && entry[fileKey].is_string()) {
            const std::string name = entry[fileKey].get<std::string>();
            if (auto file = fileBelow(patchDir, name)) digest = korin::md5File(file->string()).value_or("");
            if (digest.empty()) logLine("[ERR] listed archive not found: " + name);
        }
        entry["md5"] = digest;
    }
}

}  // namespace

void WebService::serveVersionList(const httplib::Request& req, httplib::Response& res) {
    auto body = loadData(dataDir_ / "version.json", res);
    if (!body) return;
    // Every entry goes out, also those at or below the asked version: the launcher sorts and
    // filters itself, and spreads its progress bar over the whole list.
    completeList(*body, req, port_, dataDir_ / "patches", "name");
    answerJson(res, *body);
}

void WebService::serveActivityUpdate(const httplib::Request& req, httplib::Response& res) {
    auto body = loadData(dataDir_ / "business_version_config.json", res);
    if (!body) return;
    // The client's downloader takes each entry's archive from "src_path" below "path".
    completeList(*body, req, port_, dataDir_ / "patches", "src_path");
    // Only the updates newer than the installed script version: the client installs whatever
    // "arr" holds, so an unfiltered list would be downloaded again at every poll.
    if (req.has_param("version")) {
        const std::string installed = req.get_param_value("version");
        json newer = json::array();
        for (const auto& entry : (*body)["arr"]) {
            if (entry.is_object() && entry.contains("version_id") && entry["version_id"].is_string() &&
                compareVersions(entry["version_id"].get<std::string>(), installed) > 0)
                newer.push_back(entry);
        }
        (*body)["arr"] = std::move(newer);
    }
    answerJson(res, *body);
}

void WebService::serveResourcePatch(const httplib::Request& req, httplib::Response& res) {
    auto body = loadData(dataDir_ / "resource_patch.json", res);
    if (!body) return;
    completeList(*body, req, port_, dataDir_ / "patches", "src_path");
    answerJson(res, *body);
}

void WebService::servePatchFile(const std::string& relative, httplib::Response& res) {
    const auto file = fileBelow(dataDir_ / "patches", relative);
    if (!file) {
        logLine("[ERR] refused file request: " + relative);
        return answerError(res, 403, "forbidden");
    }
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) return answerError(res, 404, "not found");
    auto bytes = readFile(*file);
    if (!bytes) return answerError(res, 404, "not found");
    res.status = 200;
    res.set_content(std::move(*bytes), "application/octet-stream");
}

}  // namespace tools
