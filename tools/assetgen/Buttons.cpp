// Buttons that look pressable: a rounded face lit from above, a darker lip below it and a
// rim. No text of its own: the caption goes on the face. The joystick's pieces are round.
#include <algorithm>

#include "tools/assetgen/Picture.hpp"

namespace assetgen {

void paintButton(Canvas& c, const Picture& p) {
    const int w = c.width(), h = c.height();
    // Deep enough that a white or a title-yellow caption keeps a contrast of 4.5 on the face
    // and on its lit upper half.
    Rgba face = colourOf(p.name, 0.55, 0.32);
    if (p.name.find("red") != std::string::npos) face = {150, 45, 40, 255};
    if (p.name.find("chengse") != std::string::npos || p.name.find("orange") != std::string::npos)
        face = {120, 68, 18, 255};
    if (p.name.find("pad") != std::string::npos && p.name.find("gamepad") == std::string::npos) {
        // The joystick: a ring of a base and a domed knob.
        const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 1;
        c.ellipse(cx, cy, r, r, Rgba{20, 20, 24, 200});
        c.ellipse(cx, cy, r - 2, r - 2, face.scaled(0.6).mixed(Rgba{0, 0, 0, 120}, 0.3));
        c.ellipse(cx, cy - r * 0.12, r * 0.8, r * 0.75, face.scaled(0.9));
        c.ellipse(cx - r * 0.2, cy - r * 0.35, r * 0.3, r * 0.2, face.scaled(1.4));
        return;
    }
    const bool on = p.name.size() >= 3 && p.name.compare(p.name.size() - 3, 3, "_on") == 0;
    if (on) face = face.scaled(1.25);
    const int r = std::clamp(std::min(w, h) / 4, 2, 14);
    const int lip = std::clamp(h / 10, 1, 5);
    c.roundRect(0, 0, w, h, r, Rgba{30, 26, 22, 255});
    c.roundRect(1, 1 + lip, w - 2, h - 2 - lip, r, face.scaled(0.55));
    c.roundRect(1, 1, w - 2, h - 2 - lip, r, face);
    c.roundRect(3, 3, w - 6, std::max(1, (h - lip) / 2 - 3), r, face.scaled(1.12));
    if (on) c.ellipse(w / 2.0, h / 2.0, w / 6.0, h / 6.0, Rgba{255, 255, 255, 230});
}

}  // namespace assetgen
