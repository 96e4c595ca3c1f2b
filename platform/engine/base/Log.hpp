#pragma once
// The one sink every layer's log lines go through. By default lines go to stderr;
// tests swap in a sink to read what was logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

// Writes one line (no trailing newline needed).
void log(std::string_view line);

// Replaces the sink; an empty function restores stderr. Answers the previous sink.
LogSink setLogSink(LogSink sink);

// Collects every line logged while it lives (nests: the previous sink is restored).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace engine
