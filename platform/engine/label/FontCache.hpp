#pragma once
// Open fonts by (file, point size), through SDL2_ttf (FreeType). Sizes are whole points
// (rounded, at least 1). The cache keeps fonts open for the run.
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
    // Font file -> point size -> font (looked up without a copy of the file's name).
    std::map<std::string, std::map<int, TTF_Font*>, std::less<>> fonts_;
    bool initialised_ = false;
};

}  // namespace engine
