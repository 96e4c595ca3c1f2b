#include "src/korin/Util.hpp"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "src/korin/EventDispatcher.hpp"

namespace korin::util {

void Tracer::operator()(std::string_view text) const {
    std::string line;
    line.reserve(prefix_.size() + 1 + text.size());
    line.append(prefix_).append(" ").append(text);
    engine::log(line);
}

void Tracer::f(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    (*this)(text);
}

Tracer trace(std::string prefix) {
    return Tracer(std::move(prefix));
}

void log(std::string_view text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) engine::log(text.substr(start, end - start));
        start = end + 1;
    }
}

Listener callee() {
    return EventDispatcher::runningListener();
}

namespace {

std::string valueText(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// JSON trees share no parts and hold no cycles, so every nested tree is met first.
std::string dumpNode(const nlohmann::json& node, const std::string& indent) {
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, const nlohmann::json*>> entries;
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) entries.emplace_back(it.key(), &it.value());
    } else {
        for (size_t i = 0; i < node.size(); ++i) entries.emplace_back(std::to_string(i + 1), &node[i]);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [key, value] = entries[i];
        if (value->is_structured()) {
            const std::string childIndent =
                indent + (i + 1 < entries.size() ? "|" : " ") + std::string(key.size(), ' ');
            lines.push_back("+" + key + dumpNode(*value, childIndent));
        } else {
            lines.push_back("+" + key + " [" + valueText(*value) + "]");
        }
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\n" + indent;
        out += lines[i];
    }
    return out;
}

}  // namespace

std::string dumptable(const nlohmann::json& root) {
    if (!root.is_structured()) return valueText(root);
    return dumpNode(root, "");
}

void printtable(const nlohmann::json& root) {
    log(dumptable(root));
}

nlohmann::json clone(const nlohmann::json& value) {
    return value;
}

}  // namespace korin::util
