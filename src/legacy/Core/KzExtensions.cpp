#include "src/legacy/Core/KzExtensions.hpp"

#include <cstdio>

#include "platform/engine/base/Log.hpp"

void trace(std::string_view text) {
    engine::log(text);
}

std::string kz_vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string text(static_cast<size_t>(n), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string kz_format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = kz_vformat(format, args);
    va_end(args);
    return text;
}

void tracef(const char* format, ...) {
    va_list args;
    va_start(args, format);
    trace(kz_vformat(format, args));
    va_end(args);
}

namespace utility {

void Trace::operator()(std::string_view message) const {
    std::string line;
    line.reserve(tag_.size() + 1 + message.size());
    line.append(tag_).append(" ").append(message);
    trace(line);
}

void Tracef::operator()(const char* format, ...) const {
    // The tag joins the format text, so a '%' in the tag is formatted too, as in the
    // original logger; tags are module names in brackets.
    const std::string full = tag_ + " " + format;
    va_list args;
    va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    trace(kz_vformat(full.c_str(), args));
#pragma GCC diagnostic pop
    va_end(args);
}

Trace wrap_trace(std::string tag) {
    return Trace(std::move(tag));
}
Tracef wrap_tracef(std::string tag) {
    return Tracef(std::move(tag));
}

namespace {
KzHandler& running() {
    static KzHandler current;
    return current;
}
}  // namespace

KzHandler callee() {
    return running();
}

CalleeScope::CalleeScope(const KzHandler& now) : previous_(running()) {
    running() = now;
}
CalleeScope::~CalleeScope() {
    running() = std::move(previous_);
}

}  // namespace utility

namespace table {

const nlohmann::json* find(const nlohmann::json& list, const std::string& key, const nlohmann::json& value) {
    if (!list.is_array()) return nullptr;
    for (const auto& element : list) {
        if (!element.is_object()) continue;
        auto it = element.find(key);
        if (it != element.end() && *it == value) return &element;
    }
    return nullptr;
}

}  // namespace table

#include "src/legacy/ModuleRegistry.hpp"

// The module makes its `utility` functions anew at each load; a second load may clash
// with what the first one installed, so it says so.
static KzModuleRegistrar registrar("legacy.Core.KzExtensions", [] {
    static bool loaded = false;
    if (loaded) trace("[KzExtensions] utility table exist, it will cause collision.");
    loaded = true;
    return std::any{};
});
