/*
 * Counts each link's lines in one-second windows, where a window opens with the link's first line
 * and not on a clock second. Writing, flushing and forgetting share one map of windows under one
 * mutex.
 */
#include "tools/gameserver/LinkLog.hpp"

#include "platform/native/LogText.hpp"

namespace tools {

LinkLog::LinkLog(std::string source, size_t linesPerSecond)
    : source_(std::move(source)), perSecond_(linesPerSecond) {}

void LinkLog::write(int link, const std::string& line, Clock::time_point now) {
    // Returns before the lock, so link 0 never gets a window or a limit.
    if (link == 0) return korin::writeLogLine(source_, line);
    std::lock_guard<std::mutex> lock(mutex_);
    auto [it, fresh] = seconds_.try_emplace(link, Second{now});
    Second& second = it->second;
    // With a limit of 8, 20 lines in one window write 8 and hold 12; the first line after it
    // writes the count of 12, then opens a new window.
    if (!fresh && now - second.start >= std::chrono::seconds(1)) {
        writeHeld(link, second);
        second = Second{now};
    }
    if (second.written < perSecond_) {
        ++second.written;
        korin::writeLogLine(source_, line);
    } else {
        ++second.held;
    }
}

void LinkLog::flush(Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = seconds_.begin(); it != seconds_.end();) {
        if (now - it->second.start < std::chrono::seconds(1)) {
            ++it;
            continue;
        }
        writeHeld(it->first, it->second);
        it = seconds_.erase(it);
    }
}

void LinkLog::forget(int link) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = seconds_.find(link);
    if (it == seconds_.end()) return;
    writeHeld(link, it->second);
    seconds_.erase(it);
}

// The caller must already hold mutex_, which is not recursive.
void LinkLog::writeHeld(int link, Second& second) {
    if (second.held == 0) return;
    korin::writeLogLine(source_, "link " + std::to_string(link) + ": " + std::to_string(second.held) +
                                     " more lines in that second, not written");
    second.held = 0;
}

}  // namespace tools
