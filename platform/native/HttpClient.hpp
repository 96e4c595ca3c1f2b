#pragma once
// Asynchronous HTTP GET on libcurl's multi interface, driven from the frame loop: a
// frame poller advances every transfer without blocking, and callbacks run there, one
// at a time, never inside libcurl.
//
// A failure never throws into the caller: it answers a status other than 200 — 0 when
// no answer came (refused, time-out, body over the limit, bad URL), else the server's.
// Only http and https URLs are accepted; redirects are followed within those schemes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace korin {

struct HttpOptions {
    long connectTimeoutMs = 0;     // 0: the setting http_connect_timeout_ms
    long totalTimeoutMs = 0;       // 0: the setting http_timeout_ms (download_timeout_ms for downloads)
    std::size_t maxBodyBytes = 0;  // 0: the setting http_max_body_bytes (download_max_bytes)
};

class HttpClient {
public:
    using Callback = std::function<void(int status, const std::string& body)>;
    // Bytes received so far and expected in all (0 while unknown).
    using Progress = std::function<void(uint64_t received, uint64_t total)>;
    // ok: status 200 and the whole body is in the file. error: "" or why it failed.
    using Done = std::function<void(bool ok, int status, const std::string& error)>;

    static HttpClient& instance();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET and answers its id; the callback runs on a later frame.
    int get(const std::string& url, Callback callback, const HttpOptions& options = {});
    // Streams the body of a GET into a file (created or truncated). On failure the file
    // is removed. Progress is reported on the frame loop whenever it has moved.
    int download(const std::string& url, const std::string& path, Progress progress, Done done,
                 const HttpOptions& options = {});
    // Stops a transfer; its callbacks never run.
    void cancel(int id);

    // One step of every transfer, then the callbacks of what progressed or finished.
    void poll();
    // Waits at most timeoutMs for network activity of any transfer (for pumps in tests
    // and tools; the frame loop waits only between frames, through FramePollers::idle).
    void wait(int timeoutMs);
    std::size_t pending() const { return transfers_.size(); }

    // One transfer's state; opaque outside HttpClient.cpp.
    struct Transfer;

private:
    HttpClient();
    int add(std::unique_ptr<Transfer> transfer, const std::string& url, const HttpOptions& options,
            bool isDownload);
    void finish(int id, int curlCode);

    // Between frames: waits for network activity and takes in what arrived, callbacks left
    // to poll(); true when a transfer has finished.
    bool advanceWhileIdle(double seconds);

    void* multi_ = nullptr;  // CURLM*
    int pollerId_ = 0;
    int idleId_ = 0;
    int nextId_ = 1;
    std::map<int, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace korin
