// Icons: a framed square whose colour says the kind (skill, item, portrait, other) with an
// emblem of that kind and the id drawn small along the bottom. An icon with a caption (a HUD
// entry's name, a reward's glyph) carries the caption instead of the id, as large as reads.
#include <algorithm>
#include <cctype>
#include <regex>

#include "tools/assetgen/Fonts.hpp"
#include "tools/assetgen/Picture.hpp"

namespace assetgen {

namespace {

// The part of the name after its kind prefix ("icon_skill_1_3" -> "1_3").
std::string idOf(const std::string& name) {
    for (const char* prefix : {"icon_skill_", "icon_item_", "icon_portrait_", "icon_", "item_", "skill_"})
        if (name.rfind(prefix, 0) == 0) return name.substr(std::char_traits<char>::length(prefix));
    // Other marks show what follows their family's word ("frameui_server_new" -> "server_new").
    const auto first = name.find('_');
    return first != std::string::npos && first + 1 < name.size() ? name.substr(first + 1) : name;
}

}  // namespace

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
    const bool captioned = !p.caption.empty();
    const double cx = w / 2.0, cy = h * (captioned ? 0.28 : 0.42),
                 r = std::min(w, h) * (captioned ? 0.17 : 0.26);
    const Rgba mark = base.scaled(1.8);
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
    if (captioned)
        drawFitted(c, w / 2, h * 72 / 100, w - 8, h * 32 / 100, p.caption, ink, rim);
    else if (w >= 16)
        c.label(w / 2, h - std::max(5, h / 7), idOf(n), w - 4, Rgba{255, 255, 255, 255});
}

}  // namespace assetgen
