#include "platform/engine/label/FontCache.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/label/FontResolver.hpp"

namespace engine {

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    for (auto& [file, sizes] : fonts_)
        for (auto& [pt, f] : sizes)
            if (f) TTF_CloseFont(f);
}

TTF_Font* FontCache::font(const std::string& fontName, double size) {
    // A label lays out again at every change of its text: a font open already is found
    // without building a text.
    const std::string& file = FontResolver::resolve(fontName);
    if (file.empty()) return nullptr;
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
    TTF_Font* f = TTF_OpenFont(file.c_str(), pt);
    if (!f) log("[ERR] [FontCache] cannot open \"" + file + "\": " + TTF_GetError());
    fonts_[file][pt] = f;
    return f;
}

}  // namespace engine
