/*
 * Runs HTTP GETs and file downloads on one libcurl multi handle, driven by the frame loop. get()
 * and download() put the owner's callbacks in a Transfer, and add() sets up its easy handle and
 * files it in transfers_ under a new id. poll() moves data, with onWrite() and onProgress()
 * filling the Transfer, then reports progress and passes ended transfers to finish(), which calls
 * the owner. Between frames advanceWhileIdle() moves data too, but leaves the owner's calls to
 * poll(). Callbacks may start or cancel transfers, because ids are looked up afresh.
 */
#include "platform/native/HttpClient.hpp"

#include <curl/curl.h>

#include <cstdio>
#include <vector>

#include "platform/engine/base/FramePollers.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/native/Settings.hpp"

namespace korin {

// State of one request, owned by transfers_ until cancel() or finish() takes it out. Its address
// is handed to libcurl, so it lives on the heap and must outlast the easy handle's use.
struct HttpClient::Transfer {
    int id = 0;
    // Released by cancel(), finish() or the client's destructor, not by the destructor below.
    CURL* easy = nullptr;
    bool isDownload = false;
    std::size_t maxBody = 0;
    std::size_t received = 0;
    bool overLimit = false;
    bool writeFailed = false;
    std::string body;
    // Null for a GET, whose bytes go to body instead.
    std::FILE* file = nullptr;
    std::string path;
    Callback callback;
    Progress progress;
    Done done;
    // Progress as libcurl last saw it, and as last reported to the owner.
    uint64_t now = 0, total = 0;
    // Start values no transfer reports, so the first poll() reports progress even at 0 of 0.
    uint64_t reportedNow = UINT64_MAX, reportedTotal = UINT64_MAX;

    ~Transfer() {
        if (file != nullptr) std::fclose(file);
    }
};

namespace {

size_t onWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    const size_t n = size * count;
    // The limit is checked before storing: with a limit of 100 and 90 received, a chunk of 20 is
    // refused whole.
    if (t->received + n > t->maxBody) {
        t->overLimit = true;
        return 0;  // makes libcurl stop with a write error
    }
    t->received += n;
    if (t->file != nullptr) {
        if (std::fwrite(data, 1, n, t->file) != n) {
            t->writeFailed = true;
            return 0;
        }
    } else {
        t->body.append(data, n);
    }
    return n;
}

// Only records the figures. It runs inside libcurl, where the owner could not cancel a transfer,
// so poll() makes the report later. Returning 0 lets the transfer go on.
int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    t->now = static_cast<uint64_t>(dlnow);
    t->total = static_cast<uint64_t>(dltotal);
    return 0;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // A function-local static, so libcurl's global setup runs once and before the first handle is
    // made.
    static CurlGlobal global;
    multi_ = curl_multi_init();
    pollerId_ = engine::FramePollers::instance().add([this] { poll(); });
    idleId_ = engine::FramePollers::instance().addIdle(
        [this](double seconds) { return advanceWhileIdle(seconds); });
}

HttpClient::~HttpClient() {
    engine::FramePollers::instance().remove(pollerId_);
    engine::FramePollers::instance().removeIdle(idleId_);
    // Easy handles leave the multi handle before either is cleaned up, the order libcurl asks for.
    // Owners of unfinished transfers are not called.
    for (auto& [id, t] : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        curl_easy_cleanup(t->easy);
    }
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

int HttpClient::get(const std::string& url, Callback callback, const HttpOptions& options) {
    auto t = std::make_unique<Transfer>();
    t->callback = std::move(callback);
    return add(std::move(t), url, options, false);
}

int HttpClient::download(const std::string& url, const std::string& path, Progress progress, Done done,
                         const HttpOptions& options) {
    auto t = std::make_unique<Transfer>();
    t->path = path;
    t->progress = std::move(progress);
    t->done = std::move(done);
    // Opening truncates an existing file at once, and a failed or cancelled download removes it,
    // so path should not name a file that must survive.
    t->file = std::fopen(path.c_str(), "wb");
    if (t->file == nullptr) t->writeFailed = true;
    return add(std::move(t), url, options, true);
}

int HttpClient::add(std::unique_ptr<Transfer> t, const std::string& url, const HttpOptions& options,
                    bool isDownload) {
    const Settings& s = Settings::instance();
    // An option of zero or less falls back to the setting, and downloads have their own, larger
    // defaults for time and size.
    const long connectMs = options.connectTimeoutMs > 0
                               ? options.connectTimeoutMs
                               : static_cast<long>(s.getInt("http_connect_timeout_ms", 10000));
    const long totalMs = options.totalTimeoutMs > 0
                             ? options.totalTimeoutMs
                             : static_cast<long>(isDownload ? s.getInt("download_timeout_ms", 600000)
                                                            : s.getInt("http_timeout_ms", 30000));
    t->maxBody = options.maxBodyBytes > 0
                     ? options.maxBodyBytes
                     : static_cast<std::size_t>(isDownload ? s.getInt("download_max_bytes", 268435456)
                                                           : s.getInt("http_max_body_bytes", 8388608));
    t->isDownload = isDownload;
    t->id = nextId_++;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same schemes, so a reply cannot lead to a file: address, for
    // example.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    // The handle carries the id, not a pointer, so a message for a transfer cancelled meanwhile
    // simply finds nothing.
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<intptr_t>(t->id)));
    const int id = t->id;
    if (t->writeFailed) {
        // The target file could not be opened: fail on the next frame like any other failure.
        curl_easy_setopt(e, CURLOPT_URL, "");
    }
    // No data moves yet and no callback runs here, so the caller has the id before any result
    // arrives.
    curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    transfers_.emplace(id, std::move(t));
    return id;
}

// Neither callback nor done is called for a cancelled transfer, and an unknown or finished id is
// ignored. A partly written download is deleted.
void HttpClient::cancel(int id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
    if (t->file != nullptr) {
        std::fclose(t->file);
        t->file = nullptr;
        std::remove(t->path.c_str());
    }
}

// Blocks until a socket is active or the time is up; the data itself is moved by a later poll().
void HttpClient::wait(int timeoutMs) {
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, timeoutMs, nullptr);
}

bool HttpClient::advanceWhileIdle(double seconds) {
    // With no transfer this is a plain wait.
    CURLM* multi = static_cast<CURLM*>(multi_);
    // Returns early on network activity. 0.25 seconds becomes 250 ms, and anything under 1 ms
    // becomes 0.
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(seconds * 1000), nullptr);
    if (transfers_.empty()) return false;
    int running = 0;
    curl_multi_perform(multi, &running);
    // A transfer no longer running has finished and waits for poll() to deliver it.
    return static_cast<std::size_t>(running) < transfers_.size();
}

void HttpClient::poll() {
    if (transfers_.empty()) return;
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);

    // Results are copied out first, because a message does not outlive the removal of its handle,
    // and finish() removes handles.
    std::vector<std::pair<int, int>> finished;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        finished.emplace_back(static_cast<int>(reinterpret_cast<intptr_t>(priv)),
                              static_cast<int>(msg->data.result));
    }

    // Progress first (a callback may cancel any transfer, so look each one up afresh).
    std::vector<int> ids;
    for (auto& [id, t] : transfers_)
        if (t->progress) ids.push_back(id);
    // Walking a list of ids instead of the map leaves callbacks free to add or erase entries.
    for (int id : ids) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        if (t.now == t.reportedNow && t.total == t.reportedTotal) continue;
        t.reportedNow = t.now;
        t.reportedTotal = t.total;
        // Called through a copy: the callback may cancel its own transfer, which destroys the
        // Transfer and the function stored in it.
        Progress progress = t.progress;
        progress(t.now, t.total);
    }
    for (auto [id, code] : finished) finish(id, code);
}

void HttpClient::finish(int id, int curlCode) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    // Taken out of the map before the owner is called, so a cancel() of this id from the callback
    // finds nothing.
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    long status = 0;
    // The status has to be read while the easy handle still exists.
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
    t->easy = nullptr;

    std::string error;
    // The flags are tested before curlCode, since a stop made by onWrite() would otherwise show up
    // only as libcurl's general write error.
    if (t->writeFailed) {
        error = "cannot write " + t->path;
    } else if (t->overLimit) {
        error = "body exceeds " + std::to_string(t->maxBody) + " bytes";
    } else if (curlCode != CURLE_OK) {
        error = curl_easy_strerror(static_cast<CURLcode>(curlCode));
    }
    // Anything cut short counts as no answer, whatever status line had arrived.
    if (!error.empty()) status = 0;

    if (t->isDownload) {
        bool closed = true;
        if (t->file != nullptr) {
            // Closing flushes the last buffered bytes, so a full disk may show up only here.
            closed = std::fclose(t->file) == 0;
            t->file = nullptr;
        }
        if (error.empty() && !closed) error = "cannot write " + t->path;
        // For a download only 200 counts: a 404 page already written to the file is removed below.
        // A GET passes a 404 and its body to the callback.
        if (error.empty() && status != 200) error = "HTTP status " + std::to_string(status);
        const bool ok = error.empty();
        if (!ok) std::remove(t->path.c_str());
        if (t->done) t->done(ok, static_cast<int>(status), error);
    } else {
        // A GET that fails reaches its callback as status 0 with an empty body, never with a
        // partial one.
        if (!error.empty()) t->body.clear();
        if (t->callback) t->callback(static_cast<int>(status), t->body);
    }
}

}  // namespace korin
