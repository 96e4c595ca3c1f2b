#pragma once
// The persistent string key-value store. Values are strings; an absent key reads "" (or
// the default given). flush() writes the whole store atomically to <writable>/UserDefault.json.
// Loading salvages what it can: a store whose entries are texts but for a few keeps those and
// drops the mistyped ones; a file that cannot be parsed at all starts the store empty. Either
// way the damaged file is kept aside as UserDefault.json.corrupt-<date>-<time> and
// reported, never silently emptied over. Temporary files that an interrupted flush left
// behind are removed at load.
#include <cstdio>
#include <map>
#include <string>
#include <type_traits>

namespace engine {

class UserDefault {
public:
    static UserDefault& instance();

    std::string getStringForKey(const std::string& key) const;
    std::string getStringForKey(const std::string& key, const std::string& fallback) const;
    void setStringForKey(const std::string& key, const std::string& value);
    // A number is stored as its decimal text.
    template <class T>
    requires std::is_arithmetic_v<T> &&
        (!std::is_same_v<T, bool>)void setStringForKey(const std::string& key, T value) {
        if constexpr (std::is_integral_v<T>) {
            setStringForKey(key, std::to_string(value));
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "%.14g", static_cast<double>(value));
            setStringForKey(key, std::string(text));
        }
    }
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void deleteValueForKey(const std::string& key) { values_.erase(key); }

    // Writes to disk; false (with a log line) when the file could not be written.
    bool flush();

    // Reads the store from the given file (default: the writable folder's), replacing
    // what is held. Answers false when the file was damaged and had to be set aside.
    bool load(const std::string& path = "");
    const std::string& path() const { return path_; }
    // Forgets every value in memory (not on disk): for tests.
    void clear() { values_.clear(); }

private:
    UserDefault();
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace engine
