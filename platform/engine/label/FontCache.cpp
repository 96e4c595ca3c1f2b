/*
 * Opens a font in three steps, each backed by stored state: the name is resolved to a file, the
 * file is mapped on its first use, and a font is opened from that mapping per point size. Failures
 * are stored beside successes, so a file or size that failed is not tried again. The maps have no
 * lock.
 */
#include "platform/engine/label/FontCache.hpp"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/label/FontResolver.hpp"

namespace engine {

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    // Fonts go before the mappings, since an open font still reads its glyphs from the mapped
    // bytes.
    for (auto& [file, sizes] : fonts_)
        for (auto& [pt, f] : sizes)
            if (f) TTF_CloseFont(f);
    for (auto& [file, m] : mapped_)
        if (m.bytes) ::munmap(m.bytes, m.size);
}

TTF_Font* FontCache::open(const std::string& file, int pt) {
    auto it = mapped_.find(file);
    if (it == mapped_.end()) {
        Mapped m;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // The upper limit matters because SDL_RWFromConstMem takes the size as an int.
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            st.st_size <= INT_MAX) {
            void* bytes = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (bytes != MAP_FAILED) m = {bytes, size_t(st.st_size)};
        }
        // The mapping stays valid after its descriptor is closed.
        if (fd >= 0) ::close(fd);
        it = mapped_.emplace(file, m).first;
    }
    if (!it->second.bytes) return TTF_OpenFont(file.c_str(), pt);
    // The 1 passed below hands the stream to the font, which frees it on closing; the bytes remain
    // ours.
    SDL_RWops* rw = SDL_RWFromConstMem(it->second.bytes, int(it->second.size));
    return rw ? TTF_OpenFontRW(rw, 1, pt) : nullptr;
}

TTF_Font* FontCache::font(const std::string& fontName, double size) {
    // A label lays out again at every change of its text: a font open already is found
    // without building a text.
    const std::string& file = FontResolver::resolve(fontName);
    if (file.empty()) return nullptr;
    // 12.4 gives 12, and 0.3 rounds to 0 and is raised to 1.
    int pt = std::max(1, int(std::lround(size)));
    if (auto it = fonts_.find(file); it != fonts_.end())
        if (auto f = it->second.find(pt); f != it->second.end()) return f->second;
    if (!initialised_) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            log(std::string("[ERR] [FontCache] cannot start the font library: ") + TTF_GetError());
            return nullptr;
        }
        initialised_ = true;
    }
    TTF_Font* f = open(file, pt);
    if (!f) log("[ERR] [FontCache] cannot open \"" + file + "\": " + TTF_GetError());
    fonts_[file][pt] = f;
    return f;
}

}  // namespace engine
