#include "tools/assetgen/AssetGen.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>

namespace assetgen {

namespace {

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '<') o += "&lt;";
        else if (c == '>') o += "&gt;";
        else if (c == '&') o += "&amp;";
        else o += c;
    }
    return o;
}

void fill(SDL_Surface* s, int x0, int y0, int w, int h, uint32_t colour) {
    SDL_Rect r{x0, y0, w, h};
    SDL_FillRect(s, &r, colour);
}

}  // namespace

bool writeSheet(const std::string& folder, const std::string& name, const std::vector<std::string>& frames, int cell,
                std::string* error) {
    if (frames.empty() || cell < 4 || cell > 512) return fail(error, "need frames and a cell of 4..512");
    if (name.empty() || name.find('/') != std::string::npos) return fail(error, "bad sheet name");
    int cols = int(std::ceil(std::sqrt(double(frames.size()))));
    int rows = int((frames.size() + size_t(cols) - 1) / size_t(cols));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, cols * cell, rows * cell, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(error, SDL_GetError());
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        int x = int(i % size_t(cols)) * cell, y = int(i / size_t(cols)) * cell;
        uint32_t h = 2166136261u;
        for (char c : frames[i]) h = (h ^ uint8_t(c)) * 16777619u;
        fill(s, x, y, cell, cell, SDL_MapRGBA(s->format, 40, 40, 40, 255));
        fill(s, x + 2, y + 2, cell - 4, cell - 4, SDL_MapRGBA(s->format, 64 + (h & 0x7F), 64 + ((h >> 8) & 0x7F), 64 + ((h >> 16) & 0x7F), 255));
        std::string r = "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(cell) + "," +
                        std::to_string(cell) + "}}";
        std::string sz = "{" + std::to_string(cell) + "," + std::to_string(cell) + "}";
        plist += "<key>" + xmlEscape(frames[i]) + "</key>\n<dict><key>frame</key><string>" + r +
                 "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                 "<key>sourceColorRect</key><string>{{0,0}," + sz + "}</string><key>sourceSize</key><string>" + sz +
                 "</string></dict>\n";
    }
    plist += "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
             xmlEscape(name) + ".png</string><key>size</key><string>{" + std::to_string(cols * cell) + "," +
             std::to_string(rows * cell) + "}</string></dict>\n</dict>\n</plist>\n";
    std::string png = folder + "/" + name + ".png";
    bool ok = IMG_SavePNG(s, png.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) return fail(error, "cannot write " + png);
    std::ofstream out(folder + "/" + name + ".plist", std::ios::binary);
    out << plist;
    return out.good() ? true : fail(error, "cannot write the frame file");
}

bool writePicture(const std::string& path, int width, int height, std::string* error) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return fail(error, "size out of range");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(error, SDL_GetError());
    fill(s, 0, 0, width, height, SDL_MapRGBA(s->format, 90, 110, 140, 255));
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok ? true : fail(error, "cannot write " + path);
}

}  // namespace assetgen
