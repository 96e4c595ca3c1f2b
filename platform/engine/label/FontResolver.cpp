#include "platform/engine/label/FontResolver.hpp"

#include <sys/stat.h>

#include <set>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"

namespace engine {

namespace {

const char* const kFallbacks[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

const std::string& FontResolver::resolve(const std::string& fontName) {
    // Labels lay out again at every change of their text (a hit point readout at every hit):
    // names are looked for once, and the system fonts are looked for once.
    static FileLookupCache files;
    if (!fontName.empty()) {
        const std::string& found = files.find(fontName);
        if (!found.empty()) return found;
    }
    // Every other name (the game's "res/font/default.ttf", "simhei", "Arial", ...) draws with
    // the CJK system font: the game's texts are Chinese whatever font they name.
    static const std::string fallback = [] {
        for (const char* f : kFallbacks)
            if (exists(f)) return std::string(f);
        return std::string();
    }();
    if (fallback.empty()) {
        static std::set<std::string> reported;
        if (reported.insert(fontName).second)
            log("[ERR] [FontResolver] no font file for \"" + fontName + "\"");
    }
    return fallback;
}

}  // namespace engine
