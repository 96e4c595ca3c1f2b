/*
 * Keeps string settings in a map that is filled from a JSON file the first time instance() is
 * called. Reads and writes touch only the map, so a change reaches the disk at the next flush()
 * and is lost without one. load() remembers its path, and flush() writes back to that same file.
 * Damage found while loading is logged and the file moved aside, while the entries that could be
 * read stay in use.
 */
#include "platform/engine/base/UserDefault.hpp"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"

namespace engine {
namespace fs = std::filesystem;

UserDefault& UserDefault::instance() {
    static UserDefault u;
    return u;
}

UserDefault::UserDefault() {
    load();
}

std::string UserDefault::getStringForKey(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    values_[key] = value;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

namespace {

// "<store>.corrupt-20261228-223000" ("-2", "-3" ... after it when that is taken): every
// damaged file keeps its own copy.
std::string corruptCopyName(const std::string& store) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = store + ".corrupt-" + stamp;
    std::error_code ec;
    std::string name = base;
    // A probe that fails answers false through ec, which ends the loop instead of throwing.
    for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Temporary files of flushes that a crash interrupted ("<store>.tmp-<pid>").
void removeLeftoverTemporaries(const std::string& store) {
    std::error_code ec;
    const fs::path file(store);
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = file.filename().string() + ".tmp-";
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // rfind with position 0 matches only at the start of the name, so the store itself and its
        // ".corrupt-" copies are left alone.
        if (name.rfind(prefix, 0) == 0 && it->is_regular_file(ec)) fs::remove(it->path(), ec);
    }
}

}  // namespace

bool UserDefault::load(const std::string& path) {
    path_ = path.empty() ? FileUtils::instance().writablePath() + "UserDefault.json" : path;
    // Cleared before any return, so a missing or unreadable file leaves an empty store, not the
    // values of the previous path.
    values_.clear();
    removeLeftoverTemporaries(path_);
    std::error_code ec;
    // No file yet, as on a first run, counts as success.
    if (!fs::exists(path_, ec)) return true;
    std::ifstream in(path_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without exceptions, bad or empty input gives a discarded value, which is no object; valid
    // JSON of another kind, such as an array, takes the same "unreadable" path below.
    auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    std::vector<std::string> dropped;
    if (doc.is_object()) {
        // Every entry that holds a text stays; a mistyped one is dropped on its own.
        for (auto& [k, v] : doc.items()) {
            if (v.is_string())
                values_[k] = v.get<std::string>();
            else
                dropped.push_back(k);
        }
        if (dropped.empty()) return true;
    }

    // Keep the damaged file for inspection rather than overwrite it on the next flush.
    const std::string aside = corruptCopyName(path_);
    // After the move, the salvaged values exist only in memory until the next flush. A failed move
    // is not fatal: ec goes into the log line.
    fs::rename(path_, aside, ec);
    // For {"a":"1","b":2} this builds "1 mistyped entries dropped (b), 1 kept".
    std::string what =
        doc.is_object() ? std::to_string(dropped.size()) + " mistyped entries dropped (" : "unreadable";
    if (doc.is_object()) {
        for (size_t i = 0; i < dropped.size(); ++i) what += (i ? ", " : "") + dropped[i];
        what += "), " + std::to_string(values_.size()) + " kept";
    }
    log("[ERR] [UserDefault] store \"" + path_ + "\" is corrupt: " + what + "; saved as \"" + aside + "\"" +
        (ec ? " (move failed: " + ec.message() + ")" : ""));
    return false;
}

// The map is left as it is, so after a failure the values are still held and a later call can try
// again.
bool UserDefault::flush() {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values_) doc[k] = v;
    // Invalid UTF-8 in a value must not make the dump throw.
    std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!FileUtils::writeFileAtomic(path_, text)) {
        log("[ERR] [UserDefault] flush failed: \"" + path_ + "\"");
        return false;
    }
    return true;
}

}  // namespace engine
