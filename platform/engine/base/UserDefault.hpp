#pragma once
// The persistent string key-value store. Values are strings; an absent key reads "".
// flush() writes the whole store atomically to <writable>/UserDefault.json. A store
// file that cannot be parsed is moved aside (UserDefault.json.corrupt) and reported,
// never silently emptied over.
#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault& instance();

    std::string getStringForKey(const std::string& key) const;
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void deleteValueForKey(const std::string& key) { values_.erase(key); }

    // Writes to disk; false (with a log line) when the file could not be written.
    bool flush();

    // Reads the store from the given file (default: the writable folder's), replacing
    // what is held. Answers false when the file was corrupt and had to be set aside.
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
