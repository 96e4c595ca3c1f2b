#include "platform/engine/base/UserDefault.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"

namespace engine {
namespace fs = std::filesystem;

UserDefault& UserDefault::instance() {
    static UserDefault u;
    return u;
}

UserDefault::UserDefault() { load(); }

std::string UserDefault::getStringForKey(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) { values_[key] = value; }

bool UserDefault::load(const std::string& path) {
    path_ = path.empty() ? FileUtils::instance().writablePath() + "UserDefault.json" : path;
    values_.clear();
    std::error_code ec;
    if (!fs::exists(path_, ec)) return true;
    std::ifstream in(path_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    bool ok = doc.is_object();
    if (ok) {
        for (auto& [k, v] : doc.items()) {
            if (!v.is_string()) {
                ok = false;
                break;
            }
            values_[k] = v.get<std::string>();
        }
    }
    if (ok) return true;

    // Keep the damaged file for inspection rather than overwrite it on the next flush.
    values_.clear();
    std::string aside = path_ + ".corrupt";
    fs::rename(path_, aside, ec);
    log("[ERR] [UserDefault] store \"" + path_ + "\" is corrupt; moved to \"" + aside + "\"" +
        (ec ? " (move failed: " + ec.message() + ")" : ""));
    return false;
}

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
