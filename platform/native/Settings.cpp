/*
 * Fills one map of text settings from built-in defaults, a file, the environment and the command
 * line, and answers lookups from it. A loader simply overwrites entries in values_, so precedence
 * comes from the order in which the program calls loadFile, loadEnvironment and loadArguments, not
 * from anything stored here. Numbers stay text until getInt parses them, so a malformed one shows
 * up as the caller's fallback rather than as a load error.
 */
#include "platform/native/Settings.hpp"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>

#include "platform/engine/base/Log.hpp"

extern char** environ;

namespace korin {
namespace {

const std::map<std::string, std::string>& defaults() {
    static const std::map<std::string, std::string> table = {
        // The local stand-in web service (tools/) listens here.
        {"web_root", "http://127.0.0.1:8080/"},
        // Agreed with the game server; 32 lower-case letters and digits.
        {"protocol_key", "7c1e9a4f2b8d6035e7a1c9f4b2d80e63"},
        {"socket_connect_timeout_ms", "10000"},
        {"http_connect_timeout_ms", "10000"},
        {"http_timeout_ms", "30000"},
        {"http_max_body_bytes", "8388608"},
        {"download_timeout_ms", "600000"},
        {"download_max_bytes", "268435456"},
        // The official community group the assist panel names.
        {"community_group", "20140615"},
    };
    return table;
}

std::string trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

Settings::Settings() {
    resetToDefaults();
}

void Settings::resetToDefaults() {
    values_ = defaults();
}

std::string Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

long long Settings::getInt(const std::string& key, long long fallback) const {
    const std::string text = trim(get(key));
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits: "10s" leaves end short of the last character and
    // an oversized value sets ec, so both answer fallback, as does a leading '+'.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return fallback;
    return value;
}

bool Settings::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string text = trim(line);
        if (text.empty() || text[0] == '#') continue;
        const auto eq = text.find('=');
        if (eq == std::string::npos || trim(text.substr(0, eq)).empty()) {
            engine::log("[Settings] " + path + ":" + std::to_string(number) + ": not a key = value line");
            continue;
        }
        // Splits at the first '=', so a value may hold more of them. Unlike environment keys, file
        // keys keep their case: Web_Root would not override web_root.
        values_[trim(text.substr(0, eq))] = trim(text.substr(eq + 1));
    }
    return true;
}

void Settings::loadEnvironment() {
    for (char** env = environ; env != nullptr && *env != nullptr; ++env) {
        const std::string entry = *env;
        if (entry.rfind("KZ_", 0) != 0) continue;
        const auto eq = entry.find('=');
        if (eq == std::string::npos) continue;
        // Drops the prefix: for KZ_WEB_ROOT=x, eq is 11 and substr(3, 8) gives WEB_ROOT, which is
        // lower-cased next to match the default keys.
        std::string key = entry.substr(3, eq - 3);
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!key.empty()) values_[key] = entry.substr(eq + 1);
    }
}

void Settings::loadArguments(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] == nullptr ? "" : argv[i];
        if (arg.rfind("--", 0) != 0) continue;
        const auto eq = arg.find('=');
        // eq == 2 means "--=value", an argument with an empty key.
        if (eq == std::string::npos || eq == 2) continue;
        values_[arg.substr(2, eq - 2)] = arg.substr(eq + 1);
    }
}

}  // namespace korin
