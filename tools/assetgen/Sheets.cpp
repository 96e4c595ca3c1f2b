/*
 * Paints pictures in memory and writes them out, either singly or packed into a sheet with its
 * frame list. For a sheet, the frames are checked and sorted, packed at several row widths, then
 * painted and listed in one loop, so the rectangles in the text are the ones the pixels went to.
 * The sheet's picture is saved before its frame list. Sheets, their copies and single pictures all
 * go through saveCanvas, which chooses the format. Failures come back as false with an optional
 * message.
 */
#include "tools/assetgen/Sheets.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Limits the rows, not the frames: a frame wider than this is still placed, and makes the sheet
// wider.
constexpr int SHEET_WIDTH = 2048;
// A wider frame (a town's background, as wide as the town) gets a row of its own.
constexpr int MAX_FRAME_WIDTH = 4096;
constexpr int GAP = 2;  // between frames, so filtering never bleeds a neighbour in
constexpr int ROW_WIDTH_STEP = 16;  // the row widths tried below SHEET_WIDTH

// Returns false so that a caller can report and leave in one statement; a null `error` drops the
// text.
bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Quotes stay as they are, because the result is used only as element text, never inside an
// attribute.
std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '<')
            o += "&lt;";
        else if (c == '>')
            o += "&gt;";
        else if (c == '&')
            o += "&amp;";
        else
            o += c;
    }
    return o;
}

// Points into the caller's frame list, which must stay unchanged while a layout is in use.
struct Place {
    const Picture* picture;
    int x, y;
};

// The size is that of the frames and the gaps between them, with no gap at the right or lower
// edge.
struct Layout {
    std::vector<Place> places;
    int width = 0, height = 0;
};

// Shelf packing in the given order: rows of up to `rowWidth` pixels (a wider frame gets a
// row of its own).
Layout shelfPack(const std::vector<const Picture*>& order, int rowWidth) {
    Layout layout;
    int x = 0, y = 0, rowH = 0;
    for (const Picture* p : order) {
        // Without the x > 0 test a frame wider than the row would first leave an empty row behind.
        // With rowWidth 100, a 60x40 frame goes to (0,0) and a 50x30 one, as 62 + 50 > 100, to
        // (0,42); the layout is 60x72.
        if (x > 0 && x + p->width > rowWidth) x = 0, y += rowH + GAP, rowH = 0;
        layout.places.push_back({p, x, y});
        x += p->width + GAP;
        rowH = std::max(rowH, p->height);
        layout.width = std::max(layout.width, x - GAP);
    }
    layout.height = y + rowH;
    return layout;
}

std::string rect(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

}  // namespace

namespace {

// An 8-bit RGBA PNG with every row unfiltered and the strongest compression. The placeholder
// art is flat colour, so unfiltered rows still pack small, and a picture decodes in well under
// half the time a row-filtered one takes (the client decodes its launch pictures while the
// player waits).
bool writePng(const Canvas& canvas, const std::string& path) {
    // Owns the file, so each return below closes it.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns non-zero and the
    // structs are released. This must come before the first call that writes. `row` changes after
    // this point, so the error branch must not read it.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(canvas.width()), png_uint_32(canvas.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // Rows lie one after another without padding, four bytes a pixel: a 50 pixel row is 200 bytes.
    const uint8_t* row = canvas.bytes().data();
    for (int y = 0; y < canvas.height(); ++y, row += size_t(canvas.width()) * 4)
        png_write_row(png, const_cast<png_bytep>(row));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool saveCanvas(const Canvas& canvas, const std::string& path, std::string* error) {
    std::error_code ec;
    // An error in making the folder is not reported here; it shows when the file cannot be opened.
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
    // The test is case-sensitive, and every other ending, ".jpeg" included, gives a PNG.
    const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    if (!jpeg) return writePng(canvas, path) ? true : fail(error, "cannot write " + path);
    // The surface borrows the canvas's pixels without copying them, so the canvas must outlive it;
    // freeing the surface leaves them alone.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(canvas.bytes().data()), canvas.width(),
                                           canvas.height(), 32, canvas.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(error, SDL_GetError());
    const bool ok = IMG_SaveJPG(s, path.c_str(), 90) == 0;
    SDL_FreeSurface(s);
    return ok ? true : fail(error, "cannot write " + path);
}

bool writeSheetFile(const std::string& plistPath, const std::vector<Picture>& frames, std::string* error,
                    const std::vector<std::string>& copies) {
    if (frames.empty()) return fail(error, "a sheet needs frames: " + plistPath);
    const fs::path plist(plistPath);
    if (plist.extension() != ".plist") return fail(error, "not a frame file name: " + plistPath);
    // Shelf packing, tallest first, with the row width (up to SHEET_WIDTH) that gives the
    // smallest picture: a sheet's pixels are what a screen that draws from it holds.
    std::vector<const Picture*> order;
    // The whole list is checked before any file is touched.
    for (const auto& f : frames) {
        if (f.width <= 0 || f.height <= 0 || f.width > MAX_FRAME_WIDTH)
            return fail(error, "bad frame size: " + f.name);
        order.push_back(&f);
    }
    // Equal heights keep their given order, so the same list packs the same way each time.
    std::stable_sort(order.begin(), order.end(),
                     [](const Picture* a, const Picture* b) { return a->height > b->height; });
    Layout best = shelfPack(order, SHEET_WIDTH);
    // The narrowest row worth trying holds the widest frame. If that frame reaches SHEET_WIDTH,
    // the loop below does not run and the first layout stands.
    int widest = 0;
    for (const Picture* p : order) widest = std::max(widest, std::min(p->width, SHEET_WIDTH));
    for (int rowWidth = widest; rowWidth < SHEET_WIDTH; rowWidth += ROW_WIDTH_STEP) {
        Layout layout = shelfPack(order, rowWidth);
        // Areas are compared in 64 bits so the product cannot overflow an int. For frames of 60x40
        // and 50x30 the full width gives 112x40 = 4480 pixels and rows of 60 give 60x72 = 4320,
        // which wins. On a tie the earlier layout stays.
        if (int64_t(layout.width) * layout.height < int64_t(best.width) * best.height)
            best = std::move(layout);
    }
    const auto& places = best.places;
    const int width = best.width, height = best.height;
    Canvas sheet(width, height);
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
        "version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const auto& place : places) {
        const Picture& p = *place.picture;
        // Each frame gets its own canvas because painters take their measures from the canvas, not
        // from a place on the sheet.
        Canvas one(p.width, p.height);
        paint(one, p);
        sheet.blit(one, place.x, place.y);
        const std::string size = "{" + std::to_string(p.width) + "," + std::to_string(p.height) + "}";
        // Frames are stored whole and upright, so the offset is zero and the source size equals
        // the packed size.
        text += "<key>" + xmlEscape(p.name) + "</key>\n<dict><key>frame</key><string>" +
                rect(place.x, place.y, p.width, p.height) +
                "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                "<key>sourceColorRect</key><string>" +
                rect(0, 0, p.width, p.height) + "</string><key>sourceSize</key><string>" + size +
                "</string></dict>\n";
    }
    const std::string png = plist.stem().string() + ".png";
    text +=
        "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>2</integer><key>textureFileName</"
        "key><string>" +
        xmlEscape(png) + "</string><key>size</key><string>{" + std::to_string(width) + "," +
        std::to_string(height) + "}</string></dict>\n</dict>\n</plist>\n";
    // This also makes the folder that the frame file needs, as opening a stream does not create
    // one. If it fails, the frame file is not touched.
    if (!saveCanvas(sheet, (plist.parent_path() / png).string(), error)) return false;
    for (const auto& copy : copies)
        if (!saveCanvas(sheet, copy, error)) return false;
    std::ofstream out(plistPath, std::ios::binary);
    out << text;
    return out.good() ? true : fail(error, "cannot write " + plistPath);
}

bool writePictureFile(const std::string& path, const Picture& picture, std::string* error) {
    // Both sides are limited here, while a sheet's frame has a limit on its width only.
    if (picture.width <= 0 || picture.height <= 0 || picture.width > 4096 || picture.height > 4096)
        return fail(error, "size out of range: " + path);
    Canvas canvas(picture.width, picture.height);
    paint(canvas, picture);
    return saveCanvas(canvas, path, error);
}

}  // namespace assetgen
