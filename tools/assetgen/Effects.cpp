// Effect frames: a burst of rays whose reach and brightness follow the frame, so an effect
// visibly grows and fades as it plays.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Picture.hpp"

namespace assetgen {

void paintEffect(Canvas& c, const Picture& p) {
    const double w = c.width(), h = c.height();
    const double t = p.frames > 1 ? (p.frame + 1.0) / p.frames : 1;
    const Rgba colour = colourOf(p.action.empty() ? p.name : p.action, 0.7, 0.95);
    const double cx = w / 2, cy = h / 2, reach = std::min(w, h) / 2 * (0.35 + 0.6 * t);
    const int rays = 6 + static_cast<int>(hashOf(p.name) % 5);
    // Fully bright through the first frames, then fading.
    const uint8_t alpha = static_cast<uint8_t>(std::min(255.0, 255 * (1.15 - 0.6 * t)));
    for (int i = 0; i < rays; ++i) {
        const double a = i * 2 * 3.14159265 / rays + t;
        c.line(cx, cy, cx + std::cos(a) * reach, cy + std::sin(a) * reach, 3,
               Rgba{colour.r, colour.g, colour.b, alpha});
    }
    c.ellipse(cx, cy, reach * 0.4, reach * 0.4, Rgba{255, 255, 230, alpha});
}

}  // namespace assetgen
