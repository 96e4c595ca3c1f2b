#include "src/data/DataFiles.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"

namespace korin {
namespace fs = std::filesystem;

namespace {

bool isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

std::string DataFiles::packagedRoot() {
    if (const char* root = std::getenv("KZ_DATA_ROOT"); root && *root) {
        std::string r = root;
        if (r.back() != '/') r.push_back('/');
        return r;
    }
    // The engine's data root is <source>/src/, which holds data/ beside the game layer's
    // modules. (Not __FILE__: a compiler cache may make it relative to the build folder.)
    return engine::FileUtils::instance().dataRoot();
}

std::string DataFiles::find(const std::string& name) {
    if (!isSafeName(name)) return "";
    std::error_code ec;
    for (const std::string& dir : {engine::FileUtils::instance().contentPath(), packagedRoot()}) {
        const fs::path candidate = fs::path(dir) / name;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return "";
}

std::optional<std::string> DataFiles::read(const std::string& name) {
    const std::string path = find(name);
    if (path.empty()) {
        engine::log("[ERR] [DataFiles] data file not found: " + name);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log("[ERR] [DataFiles] cannot read: " + name);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace korin
