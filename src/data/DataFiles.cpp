#include "src/data/DataFiles.hpp"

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
    // $KZ_DATA_ROOT, else the source tree's src/ (the engine's data root). Not derived from
    // this file's own path: a compiler cache may build it under a relative one.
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
