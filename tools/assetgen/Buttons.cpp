// Buttons that look pressable: a rounded face lit from above, a darker lip below it and a
// rim. No text of its own: the caption goes on the face.
#include <algorithm>

#include "tools/assetgen/Picture.hpp"

namespace assetgen {

void paintButton(Canvas& c, const Picture& p) {
    const int w = c.width(), h = c.height();
    Rgba face = colourOf(p.name, 0.6, 0.8);
    if (p.name.find("red") != std::string::npos) face = {200, 70, 60, 255};
    if (p.name.find("chengse") != std::string::npos || p.name.find("orange") != std::string::npos)
        face = {230, 140, 40, 255};
    const bool on = p.name.size() >= 3 && p.name.compare(p.name.size() - 3, 3, "_on") == 0;
    if (on) face = face.scaled(1.25);
    const int r = std::clamp(std::min(w, h) / 4, 2, 14);
    const int lip = std::clamp(h / 10, 1, 5);
    c.roundRect(0, 0, w, h, r, Rgba{30, 26, 22, 255});
    c.roundRect(1, 1 + lip, w - 2, h - 2 - lip, r, face.scaled(0.55));
    c.roundRect(1, 1, w - 2, h - 2 - lip, r, face);
    c.roundRect(3, 3, w - 6, std::max(1, (h - lip) / 2 - 3), r, face.scaled(1.3));
    if (on) c.ellipse(w / 2.0, h / 2.0, w / 6.0, h / 6.0, Rgba{255, 255, 255, 230});
}

}  // namespace assetgen
