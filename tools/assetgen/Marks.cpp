// Small marks: the soft shadow a figure stands on (a dark ellipse fading to its rim), and a
// caption picture: the words of its name ("frameui_entergame_word" -> "ENTERGAME", a caption
// "fail_text" -> "FAIL") in light letters with a dark outline, on nothing, so it reads on any
// button; a game logo ("kz_logo"): the first word of its name in large letters on a gilded
// banner.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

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

// The caption words of a name: the part between its prefix and its "_word" ending.
std::string wordsOf(const std::string& name) {
    // Captions whose names do not say their words.
    static const std::map<std::string, std::string> captions = {
        {"vip_world4", "STILL NEED"}, {"vip_world5", "GOLD FOR"},   {"frameui_vip_title", "VIP"},
        {"frameui_vip_gift", "GIFTS"}, {"frameui_payget", "CLAIM ALL"},
    };
    if (const auto it = captions.find(name); it != captions.end()) return it->second;
    std::string s = name;
    if (const auto end = s.rfind("_word"); end != std::string::npos && end > 0) s = s.substr(0, end);
    if (s.size() > 5 && s.ends_with("_text")) s.resize(s.size() - 5);
    if (const auto first = s.find('_'); first != std::string::npos && first + 1 < s.size())
        s = s.substr(first + 1);
    if (s.rfind("name_", 0) == 0) s = s.substr(5);
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

namespace {

void paintLogo(Canvas& c, const Picture& p) {
    std::string text = p.name.substr(0, p.name.find('_'));
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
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
    const int scale =
        std::max(1, std::min((bh - 24) / 5, (bw - 40) / std::max(1, Canvas::textWidth(text, 1))));
    const int tw = Canvas::textWidth(text, scale);
    const int x = (w - tw) / 2, y = (h - 5 * scale) / 2;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) c.text(x + dx * 3, y + dy * 3, text, scale, Rgba{60, 20, 5, 255});
    c.text(x, y, text, scale, Rgba{255, 220, 90, 255});
}

}  // namespace

void paintWord(Canvas& c, const Picture& p) {
    if (p.name.ends_with("_logo")) return paintLogo(c, p);
    if (!p.caption.empty())
        return drawText(c, c.width() / 2, c.height() / 2, p.caption, c.height() * 3 / 4,
                        Rgba{255, 236, 180, 255}, Rgba{60, 30, 10, 255});
    const std::string text = wordsOf(p.name);
    const int w = c.width(), h = c.height();
    const int scale = std::clamp(std::min(h / 7, (w - 4) / std::max(1, Canvas::textWidth(text, 1))), 1, 4);
    const int tw = Canvas::textWidth(text, scale);
    const int x = (w - tw) / 2, y = (h - 5 * scale) / 2;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) c.text(x + dx * scale, y + dy * scale, text, scale, Rgba{60, 30, 10, 255});
    c.text(x, y, text, scale, Rgba{255, 236, 180, 255});
}

}  // namespace assetgen
