// Window backgrounds and frames: a dark fill (none in a frame laid over an icon), a light
// border and an inset line a few pixels inside it, so the picture stretches as a nine-slice
// with its border intact. Bars: a rounded track filled with a colour that says what it
// measures.
#include <algorithm>

#include "tools/assetgen/Picture.hpp"

namespace assetgen {

void paintPanel(Canvas& c, const Picture& p) {
    const int w = c.width(), h = c.height();
    const Rgba tint = colourOf(p.name, 0.35, 0.45);
    const int border = std::clamp(std::min(w, h) / 12, 1, 4);
    // The inset line stays within the outer 8 pixels, inside the corners a nine-slice keeps;
    // further in it would fall in the stretched middle and widen into a band.
    const int inset = border + 3;
    if (!p.hollow) c.gradient(0, 0, w, h, tint.scaled(0.9), tint.scaled(0.55));
    c.outline(0, 0, w, h, border, Rgba{214, 186, 120, 255});
    // The middle piece of a frame put together from pieces is stretched with narrow corners
    // kept: an inset line there would widen into a light block over the text it frames.
    const bool middle =
        p.name.ends_with("_center") || p.name.ends_with("_ct") || p.name.ends_with("_bgcenter");
    if (w > 2 * inset && h > 2 * inset && !middle)
        c.outline(inset, inset, w - 2 * inset, h - 2 * inset, 1, tint.scaled(1.6));
    // Corner studs mark the parts a nine-slice keeps unstretched.
    const int stud = std::max(1, border);
    for (int x : {border, w - border - stud})
        for (int y : {border, h - border - stud}) c.fill(x, y, stud, stud, Rgba{250, 230, 170, 255});
}

void paintBar(Canvas& c, const Picture& p) {
    const int w = c.width(), h = c.height();
    Rgba fill{90, 170, 230, 255};
    const std::string& n = p.name;
    if (n.find("hp") != std::string::npos || n.find("blood") != std::string::npos)
        fill = {210, 60, 50, 255};
    else if (n.find("mp") != std::string::npos)
        fill = {60, 110, 220, 255};
    else if (n.find("exp") != std::string::npos)
        fill = {220, 190, 60, 255};
    else if (n.find("bg") != std::string::npos)
        fill = {50, 50, 56, 255};
    const int r = std::max(1, h / 3);
    c.roundRect(0, 0, w, h, r, Rgba{24, 24, 28, 255});
    c.roundRect(1, 1, w - 2, h - 2, r, fill.scaled(0.7));
    c.roundRect(1, 1, w - 2, std::max(1, (h - 2) / 2), r, fill);
    c.fill(r, 2, std::max(0, w - 2 * r), std::max(1, h / 8), fill.scaled(1.4));
}

}  // namespace assetgen
