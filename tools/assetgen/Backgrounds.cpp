// Scene backgrounds: a sky in the scene's own colours, two ranges of hills, a ground band
// with a ground line and a row of paving tiles, so walking and scrolling read at a glance. The
// scene's name sets its colours and the lie of its hills; no words are painted on it.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Picture.hpp"

namespace assetgen {

void paintBackground(Canvas& c, const Picture& p) {
    const int w = c.width(), h = c.height();
    const Rgba sky = colourOf(p.name, 0.35, 0.85);
    const Rgba land = colourOf(p.name + "-land", 0.45, 0.5);
    const bool foreground = p.name.find("fg") != std::string::npos;
    if (!foreground) c.gradient(0, 0, w, h, sky.scaled(0.7), sky.scaled(1.1));
    const uint32_t seed = hashOf(p.name);
    const int ground = h - std::max(8, h * 3 / 10);
    for (int range = 0; range < 2; ++range) {
        const Rgba hill = land.mixed(sky, range == 0 ? 0.55 : 0.25);
        const double amp = h * (range == 0 ? 0.18 : 0.1), period = 140.0 + (seed >> (range * 4)) % 120;
        for (int x = 0; x < w; ++x) {
            const double top =
                ground - amp * (0.6 + 0.4 * std::sin((x + range * 57 + seed % 97) / period * 6.283));
            if (!foreground) c.fill(x, static_cast<int>(top), 1, ground - static_cast<int>(top), hill);
        }
    }
    if (foreground) {
        // A front layer: bushes at the bottom, the rest transparent.
        for (int x = 0; x < w; x += 60) c.ellipse(x + 30, h, 40, h * 0.12, land.scaled(0.6));
        return;
    }
    c.fill(0, ground, w, h - ground, land);
    c.fill(0, ground, w, std::max(2, h / 160), land.scaled(0.45));  // the ground line
    const int tileW = 60, tileH = std::max(8, (h - ground) / 4);
    for (int row = 0; ground + 4 + row * tileH < h; ++row)
        for (int x = (row % 2) * tileW / 2 - tileW; x < w; x += tileW)
            c.outline(x, ground + 4 + row * tileH, tileW, tileH, 1, land.scaled(0.75));
}

}  // namespace assetgen
