// Small marks: the soft shadow a figure stands on (a dark ellipse fading to its rim), and a
// caption picture: its caption ("全部领取", a grade's letter) in light glyphs with a dark outline
// on nothing, so it reads on any button. A logo ("kz_logo", and the plate behind one,
// "pk_pvp_logobg") is a gilded banner with a cloud emblem, and a caption without words of its
// own (the opening slideshow's "begin_text_1_1") a line of brush strokes: none carries words the
// game does not give, nor its file name.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Fonts.hpp"
#include "tools/assetgen/Picture.hpp"

namespace assetgen {

namespace {

// An ink arc around a point at the picture's left middle: a brush stroke thinning to its
// ends, with a faint wash inside it.
void paintInkArc(Canvas& c) {
    const double cx = 0, cy = c.height() / 2.0;
    const double r = std::min(c.width() - 12.0, c.height() / 2.0 - 12.0);
    c.ellipse(cx, cy, r, r, Rgba{255, 250, 235, 40});
    constexpr int STEPS = 48;
    constexpr double PI = 3.14159265358979;
    for (int i = 0; i < STEPS; ++i) {
        const double a0 = -PI / 2 + PI * i / STEPS, a1 = -PI / 2 + PI * (i + 1) / STEPS;
        const double t = std::sin(PI * (i + 0.5) / STEPS);  // thick in the middle
        c.line(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1),
               2 + 8 * t, Rgba{50, 35, 40, static_cast<uint8_t>(60 + 90 * t)});
    }
}

}  // namespace

void paintShadow(Canvas& c, const Picture& p) {
    if (p.name.ends_with("_yuanji")) return paintInkArc(c);
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    for (int ring = 0; ring < 4; ++ring) {
        const double f = 1.0 - ring * 0.2;
        c.ellipse(cx, cy, cx * f, cy * f, Rgba{0, 0, 0, 50});
    }
}

namespace {

void paintLogo(Canvas& c) {
    const int w = c.width(), h = c.height();
    // The banner: a dark red plate with a gold rim, a lighter band across its middle.
    const int bx = w / 12, by = h / 5, bw = w - 2 * bx, bh = h - 2 * by;
    c.roundRect(bx - 4, by - 4, bw + 8, bh + 8, bh / 4 + 4, Rgba{120, 80, 20, 255});
    c.roundRect(bx, by, bw, bh, bh / 4, Rgba{230, 180, 60, 255});
    c.roundRect(bx + 6, by + 6, bw - 12, bh - 12, bh / 4 - 6, Rgba{140, 30, 25, 255});
    c.gradient(bx + 12, by + bh / 3, bw - 24, bh / 3, Rgba{170, 50, 35, 255}, Rgba{120, 25, 20, 255});
    // Tassels at both ends.
    for (int side : {0, 1}) {
        const int x = side ? w - bx / 2 : bx / 2;
        c.line(x, by + bh / 2, x, h - by / 2, 3, Rgba{230, 180, 60, 255});
        c.ellipse(x, h - by / 2, 6, 6, Rgba{200, 40, 30, 255});
    }
    // A cloud emblem in the middle: three gold puffs on a rim.
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(bw / 8.0, bh / 3.0);
    for (const double dx : {-1.0, 0.0, 1.0})
        c.ellipse(cx + dx * r * 1.1, cy + (dx == 0 ? -r * 0.25 : r * 0.15), r * 0.75 + 3, r * 0.6 + 3,
                  Rgba{90, 40, 10, 255});
    for (const double dx : {-1.0, 0.0, 1.0})
        c.ellipse(cx + dx * r * 1.1, cy + (dx == 0 ? -r * 0.25 : r * 0.15), r * 0.75, r * 0.6,
                  Rgba{255, 220, 90, 255});
}

// A caption line whose words the game's pictures hold: a row of soft brush strokes, as a line
// of writing reads from afar.
void paintBrushLine(Canvas& c, const Picture& p) {
    const int w = c.width(), h = c.height();
    const uint32_t seed = hashOf(p.name);
    const int strokes = std::max(3, w / std::max(1, h));
    const double step = (w - 8.0) / strokes;
    for (int i = 0; i < strokes; ++i) {
        const double x = 4 + step * (i + 0.2), len = step * (0.45 + 0.3 * ((seed >> (i % 24)) & 1));
        const double y = h / 2.0 + ((seed >> ((i * 3) % 28)) % 5) - 2.0;
        c.line(x, y, x + len, y - 2, std::max(2, h / 6), Rgba{60, 30, 10, 200});
        c.line(x, y, x + len, y - 2, std::max(1, h / 10), Rgba{255, 236, 180, 230});
    }
}

}  // namespace

void paintWord(Canvas& c, const Picture& p) {
    if (p.name.ends_with("_logo") || p.name.ends_with("_logobg")) return paintLogo(c);
    if (!p.caption.empty())
        return drawFitted(c, c.width() / 2, c.height() / 2, c.width() - 4, c.height() - 4, p.caption,
                          Rgba{255, 236, 180, 255}, Rgba{60, 30, 10, 255});
    paintBrushLine(c, p);
}

}  // namespace assetgen
