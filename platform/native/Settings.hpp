#pragma once
// The native layer's settings: the web root URL, the protocol key and the time-outs.
// Values are texts under lower-case keys ("web_root"); each key has a built-in default
// (platform/native/README.md lists them). Sources, later ones overriding earlier ones:
//   1. defaults
//   2. a settings file of "key = value" lines ('#' starts a comment line)
//   3. the environment: KZ_ followed by the upper-case key (KZ_WEB_ROOT)
//   4. the command line: --key=value
// Values are never logged: the protocol key is a secret shared with the game server.
#include <map>
#include <string>

namespace korin {

class Settings {
public:
    static Settings& instance();

    // The value of a key; "" for a key that is neither set nor has a default.
    std::string get(const std::string& key) const;
    // The value as a whole number; fallback when it is absent or not a number.
    long long getInt(const std::string& key, long long fallback) const;
    void set(const std::string& key, const std::string& value) { values_[key] = value; }

    // Reads "key = value" lines; false when the file cannot be read. A malformed line
    // is skipped with a log line naming its number (never its content).
    bool loadFile(const std::string& path);
    void loadEnvironment();
    // Takes every "--key=value" argument; others are left for the program.
    void loadArguments(int argc, const char* const* argv);
    // Forgets every override (for tests).
    void resetToDefaults();

private:
    Settings();
    std::map<std::string, std::string> values_;
};

}  // namespace korin
