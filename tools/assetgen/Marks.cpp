// Small marks: the soft shadow a figure stands on (a dark ellipse fading to its rim), and a
// caption picture: the words of its name ("frameui_entergame_word" -> "ENTERGAME", a caption
// "fail_text" -> "FAIL") in light letters with a dark outline, on nothing, so it reads on any
// button.
#include <algorithm>
#include <cctype>

#include "tools/assetgen/Picture.hpp"

namespace assetgen {

void paintShadow(Canvas& c, const Picture&) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    for (int ring = 0; ring < 4; ++ring) {
        const double f = 1.0 - ring * 0.2;
        c.ellipse(cx, cy, cx * f, cy * f, Rgba{0, 0, 0, 50});
    }
}

namespace {

// The caption words of a name: the part between its prefix and its "_word" ending.
std::string wordsOf(const std::string& name) {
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

void paintWord(Canvas& c, const Picture& p) {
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
