#pragma once
// The game layer's extensions: tagged tracing, list helpers, the running listener and
// the deferred call Callback.
#include <cstdarg>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/legacy/Core/KzEventDispatcher.hpp"

// One console line.
void trace(std::string_view text);
// trace of the printf-formatted text.
void tracef(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The printf-formatted text.
std::string kz_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string kz_vformat(const char* format, va_list args);

namespace utility {

// A module's logger: traces the tag, a blank and the message, unformatted.
class Trace {
public:
    explicit Trace(std::string tag) : tag_(std::move(tag)) {}
    void operator()(std::string_view message) const;
    const std::string& tag() const { return tag_; }

private:
    std::string tag_;
};

// A module's formatting logger: the tag and a blank go in front of the format text,
// then the whole is formatted and traced as one line.
class Tracef {
public:
    explicit Tracef(std::string tag) : tag_(std::move(tag)) {}
    void operator()(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    const std::string& tag() const { return tag_; }

private:
    std::string tag_;
};

Trace wrap_trace(std::string tag);
Tracef wrap_tracef(std::string tag);

// The game-layer listener that is running (innermost dispatch), so that a listener can
// remove itself from inside its own call; empty outside a dispatch.
KzHandler callee();

// Marks a listener as running for callee() while it lives.
class CalleeScope {
public:
    explicit CalleeScope(const KzHandler& running);
    ~CalleeScope();
    CalleeScope(const CalleeScope&) = delete;
    CalleeScope& operator=(const CalleeScope&) = delete;

private:
    KzHandler previous_;
};

}  // namespace utility

namespace table {

// A table with a list part and named fields.
template <class V>
struct Mixed {
    std::vector<V> list;
    std::map<std::string, V> fields;
    bool operator==(const Mixed&) const = default;
};

// The list parts appended in argument order; named fields stored by name, a later table
// overwriting an earlier one.
template <class V, class... More>
Mixed<V> merge(const Mixed<V>& first, const More&... more) {
    Mixed<V> out;
    for (const Mixed<V>* t : {&first, static_cast<const Mixed<V>*>(&more)...}) {
        out.list.insert(out.list.end(), t->list.begin(), t->list.end());
        for (const auto& [k, v] : t->fields) out.fields[k] = v;
    }
    return out;
}

// Each value mapped to its key (a later key wins for a repeated value).
template <class Map>
std::map<typename Map::mapped_type, typename Map::key_type> reverse(const Map& map) {
    std::map<typename Map::mapped_type, typename Map::key_type> out;
    for (const auto& [k, v] : map) out[v] = k;
    return out;
}
// Each element mapped to its index.
template <class V>
std::map<V, size_t> reverse(const std::vector<V>& list) {
    std::map<V, size_t> out;
    for (size_t i = 0; i < list.size(); ++i) out[list[i]] = i;
    return out;
}

// The first index whose element equals the key; nothing when none does.
template <class V, class K>
std::optional<size_t> find(const std::vector<V>& list, const K& key) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == key) return i;
    return std::nullopt;
}

// The first element of a list of records that holds `value` under `key`; nullptr when
// none does (elements that are not records are skipped).
const nlohmann::json* find(const nlohmann::json& list, const std::string& key, const nlohmann::json& value);

}  // namespace table

// A function kept with the values given when it was made; apply() calls it with them.
class Callback {
public:
    Callback(std::function<void(const KzArgs&)> callback, KzArgs params = {})
        : callback_(std::move(callback)), params_(std::move(params)) {}
    void apply() const {
        if (callback_) callback_(params_);
    }

private:
    std::function<void(const KzArgs&)> callback_;
    KzArgs params_;
};
