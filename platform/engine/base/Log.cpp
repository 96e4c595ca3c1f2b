/*
 * Hands each line to one process-wide sink, or to stderr while that sink is empty; a capture is a
 * sink that appends to its own list.
 */
#include "platform/engine/base/Log.hpp"

#include <cstdio>

namespace engine {
namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void log(std::string_view line) {
    if (auto& s = sink()) {
        s(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

LogCapture::LogCapture() {
    previous_ = setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
}

// Nested captures must end in reverse order, since each puts back the sink it found.
LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
