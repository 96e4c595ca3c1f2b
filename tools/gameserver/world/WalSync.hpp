#pragma once
// Makes the store's commits durable off the serving thread. The store commits without waiting
// for the disk: the commit's write-ahead log frames are with the system when it returns, so a
// killed server keeps them, and this syncs the log file to the disk on a thread of its own. A
// ticket names everything committed before it was asked for; what a commit's clients are told
// waits until its ticket is synced, while the serving thread goes on with the next requests.
// Syncs run one after the other, each covering every ticket asked for before it began.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tools::world {

class WalSync {
public:
    enum class State { Pending, Synced, Failed };

    // `file` is the log file (it may not exist yet: then there is nothing to sync); `synced`
    // runs on the sync thread after each sync (it wakes the serving thread).
    explicit WalSync(std::filesystem::path file);
    ~WalSync();
    WalSync(const WalSync&) = delete;
    WalSync& operator=(const WalSync&) = delete;

    void onSynced(std::function<void()> hook);
    // A ticket for everything committed so far; a sync of it is under way or next.
    uint64_t request();
    State state(uint64_t ticket);
    // Blocks until the ticket's sync ended; true when it reached the disk.
    bool wait(uint64_t ticket);

private:
    void run();

    const std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> synced_;
    uint64_t requested_ = 0;
    uint64_t done_ = 0;
    std::vector<std::pair<uint64_t, uint64_t>> failed_;  // (first, last) tickets of failed syncs
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tools::world
