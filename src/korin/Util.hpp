#pragma once
// Loggers by tag, multi-line logging, the running listener, a debug dump of JSON trees and
// copies of them.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "src/korin/Listener.hpp"

namespace korin::util {

// A module's logger: each line is the prefix, a blank and the text. Modules pass their
// name in square brackets ("[Task]").
class Tracer {
public:
    explicit Tracer(std::string prefix) : prefix_(std::move(prefix)) {}
    void operator()(std::string_view text) const;
    // printf-style formatting.
    void f(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    const std::string& prefix() const { return prefix_; }

private:
    std::string prefix_;
};

Tracer trace(std::string prefix);

// Logs every non-empty run of characters between line feeds as a line of its own.
void log(std::string_view text);

// The listener that is running (the innermost dispatch's), so that a one-shot listener
// can remove itself; empty outside a dispatch.
Listener callee();

// A dump of a tree, one line per entry ("+key [value]"), nested trees indented under
// their key, written through log(). The root is known as ".".
std::string dumptable(const nlohmann::json& root);
void printtable(const nlohmann::json& root);

// A copy of a dynamic record. A value that is no object or list comes back as it is. JSON
// values own their members, so the copy is always a deep one and shares nothing with the
// source: a change to either leaves the other as it was. A record stored into one of its own
// members holds the record as it was at that moment, and its copy holds a copy of that, so
// the copy holds itself the way the source does.
nlohmann::json clone(const nlohmann::json& value);

}  // namespace korin::util
