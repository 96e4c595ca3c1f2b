#pragma once
// Open fonts by (file, point size), through SDL2_ttf (FreeType). Sizes are whole points
// (rounded, at least 1). The cache keeps fonts open for the run. A font file is mapped into
// memory once and every size reads it there: glyphs load without a file read each.
#include <cstddef>
#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static FontCache& instance();
    // nullptr (and a log line) when the font cannot be opened.
    TTF_Font* font(const std::string& fontName, double size);
    ~FontCache();

private:
    FontCache() = default;
    TTF_Font* open(const std::string& file, int pt);
    // Font file -> point size -> font (looked up without a copy of the file's name).
    std::map<std::string, std::map<int, TTF_Font*>, std::less<>> fonts_;
    // Font file -> its bytes mapped for the run (nullptr when the file cannot be mapped: its
    // fonts read the file then).
    struct Mapped {
        void* bytes = nullptr;
        std::size_t size = 0;
    };
    std::map<std::string, Mapped, std::less<>> mapped_;
    bool initialised_ = false;
};

}  // namespace engine
