/*
 * Runs one thread that syncs a file whenever tickets are outstanding. request raises requested_,
 * run syncs and raises done_ to match, and state and wait compare a ticket with done_ and the
 * failed ranges. One mutex guards this state, and one condition variable wakes both the thread and
 * the waiters.
 */
#include "tools/gameserver/world/WalSync.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/native/LogText.hpp"

namespace tools::world {
namespace {

// Syncs the file's data; a file that is not there holds nothing to sync.
bool syncFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        korin::writeLogLine("GameWorld", "[ERR] cannot open " + file.string() + ": " + std::strerror(errno));
        return false;
    }
    const bool ok = ::fdatasync(fd) == 0;
    if (!ok)
        korin::writeLogLine("GameWorld", "[ERR] cannot sync " + file.string() + ": " + std::strerror(errno));
    ::close(fd);
    return ok;
}

}  // namespace

// thread_ is declared last in the class, so the mutex, counters and condition variable exist
// before run starts using them.
WalSync::WalSync(std::filesystem::path file) : file_(std::move(file)), thread_([this] { run(); }) {}

WalSync::~WalSync() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void WalSync::onSynced(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    synced_ = std::move(hook);
}

uint64_t WalSync::request() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requested_;
    changed_.notify_all();
    return requested_;
}

WalSync::State WalSync::state(uint64_t ticket) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tickets finish in order, so one number marks all finished ones. A later successful sync does
    // not clear an earlier failed range.
    if (ticket > done_) return State::Pending;
    const bool failed = std::any_of(failed_.begin(), failed_.end(), [ticket](const auto& range) {
        return ticket >= range.first && ticket <= range.second;
    });
    return failed ? State::Failed : State::Synced;
}

bool WalSync::wait(uint64_t ticket) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The ticket must come from request; a higher number would block until the destructor sets
        // stopping_.
        changed_.wait(lock, [&] { return done_ >= ticket || stopping_; });
    }
    return state(ticket) == State::Synced;
}

void WalSync::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || requested_ > done_; });
        if (requested_ == done_) return;  // stopping, and every ticket is synced
        // With done_ at 4 and requested_ at 7, one sync settles tickets 5 to 7. A ticket asked for
        // meanwhile becomes 8 and waits for the next sync.
        const uint64_t first = done_ + 1, last = requested_;
        // Unlocked during the disk work so that request and state do not wait for it.
        lock.unlock();
        const bool ok = syncFile(file_);
        lock.lock();
        if (!ok) failed_.emplace_back(first, last);
        done_ = last;
        changed_.notify_all();
        // Runs with the mutex held, so the hook must not call back into this object: it would
        // deadlock.
        if (synced_) synced_();
    }
}

}  // namespace tools::world
