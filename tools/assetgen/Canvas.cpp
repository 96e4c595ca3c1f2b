/*
 * Paints shapes and small text into an RGBA byte buffer, row by row with four bytes per pixel.
 * Shapes and text come down to fill or ellipse, and these to set, which clips to the canvas and
 * blends; blit alone writes to the buffer directly. Colours can be derived from a name by hash, so
 * the same name gives the same colour in each run.
 */
#include "tools/assetgen/Canvas.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// The cast drops the fraction: 160.78 becomes 160.
uint8_t clampByte(double v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

// 3 x 5 glyphs, one row per entry, the three high bits of each of five rows.
struct Glyph {
    // Columns are the bits 4, 2 and 1 from left to right, so a row of 5 lights the outer two.
    char c;
    uint8_t rows[5];
};
constexpr Glyph GLYPHS[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'_', {0, 0, 0, 0, 7}}, {'-', {0, 0, 7, 0, 0}}, {' ', {0, 0, 0, 0, 0}}, {'.', {0, 0, 0, 0, 2}},
};

// Lower case shares the capitals' glyphs. A character without a glyph gets a box, so it still
// takes up its place.
const uint8_t* glyphOf(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const auto& g : GLYPHS)
        if (g.c == c) return g.rows;
    static constexpr uint8_t box[5] = {7, 5, 5, 5, 7};
    return box;
}

}  // namespace

Rgba Rgba::scaled(double f) const {
    return {clampByte(r * f), clampByte(g * f), clampByte(b * f), a};
}

// t = 0 keeps this colour and t = 1 gives o, alpha included.
Rgba Rgba::mixed(Rgba o, double t) const {
    return {clampByte(r + (o.r - r) * t), clampByte(g + (o.g - g) * t), clampByte(b + (o.b - b) * t),
            clampByte(a + (o.a - a) * t)};
}

uint32_t hashOf(const std::string& text) {
    uint32_t h = 2166136261u;
    // FNV-1a. The cast keeps the result the same whether char is signed or not, and the unsigned
    // product may wrap.
    for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

Rgba colourOf(const std::string& name, double s, double v) {
    const double hue = (hashOf(name) % 360) / 60.0;
    const double c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return {clampByte((r + m) * 255), clampByte((g + m) * 255), clampByte((b + m) * 255), 255};
}

// A size below 1 becomes 1, and zeroed bytes mean fully transparent. px_ is sized from w_ and h_,
// so they must be declared before it.
Canvas::Canvas(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)), px_(static_cast<size_t>(w_) * h_ * 4, 0) {}

Rgba Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
    const uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a == 0) return;
    uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    if (c.a == 255 || p[3] == 0) {
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        return;
    }
    // Source-over blending with colours not premultiplied, hence the division by out, which is
    // above 0 because c.a is. Alpha 100 over alpha 100 gives 160.
    const double a = c.a / 255.0, under = p[3] / 255.0 * (1 - a), out = a + under;
    p[0] = clampByte((c.r * a + p[0] * under) / out);
    p[1] = clampByte((c.g * a + p[1] * under) / out);
    p[2] = clampByte((c.b * a + p[2] * under) / out);
    p[3] = clampByte(out * 255);
}

void Canvas::fill(int x, int y, int w, int h, Rgba c) {
    for (int yy = std::max(0, y); yy < std::min(h_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(w_, x + w); ++xx) set(xx, yy, c);
}

void Canvas::outline(int x, int y, int w, int h, int t, Rgba c) {
    fill(x, y, w, t, c);
    fill(x, y + h - t, w, t, c);
    fill(x, y, t, h, c);
    fill(x + w - t, y, t, h, c);
}

void Canvas::gradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    // Dividing by h - 1 lets the last row reach bottom exactly; a single row takes top and avoids
    // dividing by zero.
    for (int yy = 0; yy < h; ++yy) fill(x, y + yy, w, 1, top.mixed(bottom, h > 1 ? double(yy) / (h - 1) : 0));
}

void Canvas::roundRect(int x, int y, int w, int h, int r, Rgba c) {
    r = std::max(0, std::min(r, std::min(w, h) / 2));
    for (int yy = 0; yy < h; ++yy) {
        int inset = 0;
        // dy runs from r at the outer edge to 1 at the last rounded row, mirrored at the bottom.
        // With r = 4 the insets from the top are 4, 2, 1, 1.
        const int dy = yy < r ? r - yy : (yy >= h - r ? yy - (h - r - 1) : 0);
        if (dy > 0) inset = r - static_cast<int>(std::sqrt(std::max(0, r * r - dy * dy)));
        fill(x + inset, y + yy, w - 2 * inset, 1, c);
    }
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    for (int yy = static_cast<int>(cy - ry); yy <= static_cast<int>(cy + ry); ++yy)
        for (int xx = static_cast<int>(cx - rx); xx <= static_cast<int>(cx + rx); ++xx) {
            // Tests the pixel's centre, hence the 0.5.
            const double dx = (xx + 0.5 - cx) / rx, dy = (yy + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1) set(xx, yy, c);
        }
}

void Canvas::line(double x0, double y0, double x1, double y1, double t, Rgba c) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(len));
    // Stamps discs of diameter t less than two pixels apart, both ends included. A zero length
    // still makes one step, so f never divides by zero.
    for (int i = 0; i <= steps; ++i) {
        const double f = double(i) / steps;
        ellipse(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, t / 2, t / 2, c);
    }
}

// Three columns and a gap per byte, without the last gap: "AB" at scale 2 is 14 wide, while text()
// returns 16, the full advance.
int Canvas::textWidth(const std::string& s, int scale) {
    return s.empty() ? 0 : static_cast<int>(s.size()) * 4 * scale - scale;
}

int Canvas::text(int x, int y, const std::string& s, int scale, Rgba c) {
    int cx = x;
    for (char ch : s) {
        const uint8_t* rows = glyphOf(ch);
        for (int r = 0; r < 5; ++r)
            for (int b = 0; b < 3; ++b)
                if (rows[r] & (4 >> b)) fill(cx + b * scale, y + r * scale, scale, scale, c);
        cx += 4 * scale;
    }
    return cx - x;
}

void Canvas::blit(const Canvas& from, int x, int y) {
    for (int yy = 0; yy < from.h_; ++yy)
        for (int xx = 0; xx < from.w_; ++xx) {
            const int tx = x + xx, ty = y + yy;
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            const uint8_t* s = &from.px_[(static_cast<size_t>(yy) * from.w_ + xx) * 4];
            uint8_t* d = &px_[(static_cast<size_t>(ty) * w_ + tx) * 4];
            // Copies alpha as it is, without blending, so transparent source pixels erase what was
            // there.
            std::copy(s, s + 4, d);
        }
}

}  // namespace assetgen
