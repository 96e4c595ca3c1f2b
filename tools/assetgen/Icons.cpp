// Icons: a framed square whose colour says the kind (skill, item, portrait, other) with an
// emblem of that kind in a colour of its own name, so icons of one kind tell apart. An icon
// with a caption (a HUD entry's name, a reward's glyph) carries it under a smaller emblem, or
// alone on a small icon, an item's initial on its emblem, as large as reads; none carries its
// file name.
#include <algorithm>
#include <cctype>
#include <regex>

#include "tools/assetgen/Fonts.hpp"
#include "tools/assetgen/Picture.hpp"

namespace assetgen {

bool isJobPortrait(const std::string& name) {
    static const std::regex portrait(R"(.*_job\d+)");
    return std::regex_match(name, portrait);
}

void paintIcon(Canvas& c, const Picture& p) {
    const int w = c.width(), h = c.height();
    const std::string& n = p.name;
    enum { SKILL, ITEM, PORTRAIT, OTHER } kind = OTHER;
    if (n.find("skill") != std::string::npos)
        kind = SKILL;
    else if (n.find("portrait") != std::string::npos || n.find("head") != std::string::npos ||
             isJobPortrait(n))
        kind = PORTRAIT;
    else if (n.find("item") != std::string::npos || std::isdigit(static_cast<unsigned char>(n.back())))
        kind = ITEM;
    const Rgba base = kind == SKILL      ? Rgba{60, 100, 200, 255}
                      : kind == ITEM     ? Rgba{60, 160, 90, 255}
                      : kind == PORTRAIT ? Rgba{210, 130, 60, 255}
                                         : colourOf(n, 0.5, 0.7);
    c.gradient(0, 0, w, h, base.scaled(1.2), base.scaled(0.6));
    c.outline(0, 0, w, h, std::max(1, std::min(w, h) / 16), Rgba{230, 210, 150, 255});
    const Rgba ink{255, 244, 210, 255}, rim{40, 24, 12, 255};
    // A small icon is its caption alone; a large one keeps a smaller emblem above it.
    if (!p.caption.empty() && std::min(w, h) < 60)
        return drawFitted(c, w / 2, h / 2, w - 2, h - 2, p.caption, ink, rim);
    // One character (an item's initial) stands large on the emblem; a longer caption goes under
    // a smaller emblem.
    const bool initial =
        p.caption.size() > 1 && p.caption.size() <= 4 && static_cast<unsigned char>(p.caption[0]) >= 0xC0;
    const bool captioned = !p.caption.empty() && !initial;
    const double cx = w / 2.0, cy = h * (captioned ? 0.28 : 0.45),
                 r = std::min(w, h) * (captioned ? 0.17
                                       : initial ? 0.3
                                                 : 0.26);
    // The emblem of a kind of one colour takes its own name's; another kind's is its colour lit.
    const Rgba mark = kind == OTHER ? base.scaled(1.8) : colourOf(n, 0.45, 1.0).mixed(base.scaled(1.8), 0.35);
    if (kind == SKILL) {
        // A flame-like diamond.
        for (int i = 0; i < static_cast<int>(r); ++i)
            c.fill(int(cx - i / 2.0), int(cy - r + i), i + 1, 1, mark);
        for (int i = 0; i < static_cast<int>(r); ++i)
            c.fill(int(cx - (r - i) / 2.0), int(cy + i), int(r - i) + 1, 1, mark);
    } else if (kind == PORTRAIT) {
        c.ellipse(cx, cy - r * 0.3, r * 0.55, r * 0.6, mark);
        c.ellipse(cx, cy + r * 0.9, r, r * 0.6, mark);
    } else if (kind == ITEM) {
        c.roundRect(int(cx - r), int(cy - r * 0.7), int(2 * r), int(1.5 * r), int(r / 3), mark);
    } else {
        c.ellipse(cx, cy, r, r, mark);
    }
    if (initial) drawFitted(c, w / 2, int(cy), w / 2, h / 2, p.caption, ink, rim);
    if (captioned) drawFitted(c, w / 2, h * 72 / 100, w - 8, h * 32 / 100, p.caption, ink, rim);
}

}  // namespace assetgen
