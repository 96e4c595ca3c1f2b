#pragma once
// The log lines a server writes about its links, bounded per link: a link whose traffic makes
// the server log line after line (junk, a flood of refused requests) has its first few lines of
// each second written, and then one line a second with the count of those held back, so the
// log grows with time, not with what a peer sends. Safe to use from any thread.
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace tools {

class LinkLog {
public:
    using Clock = std::chrono::steady_clock;

    // `source` names the writer of the lines (writeLogLine); a link may have `linesPerSecond`
    // lines a second written.
    explicit LinkLog(std::string source, size_t linesPerSecond = 8);

    // A line about that link; link 0 (about none) is always written.
    void write(int link, const std::string& line, Clock::time_point now = Clock::now());
    // Writes the count line of every link whose second ended with lines held back (call it
    // between rounds of service, so a link that went quiet has its count written too).
    void flush(Clock::time_point now = Clock::now());
    // The link closed: its count line, if lines are held back, now.
    void forget(int link);

private:
    struct Second {
        Clock::time_point start;
        size_t written = 0;
        size_t held = 0;
    };
    void writeHeld(int link, Second& second);

    const std::string source_;
    const size_t perSecond_;
    std::mutex mutex_;
    std::map<int, Second> seconds_;
};

}  // namespace tools
