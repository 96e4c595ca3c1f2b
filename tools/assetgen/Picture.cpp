/*
 * Picks the painter for a picture by its kind, and turns a kind into a word. The caller's canvas
 * goes to the painter as it is, except for a figure with a height limit.
 */
#include "tools/assetgen/Picture.hpp"

namespace assetgen {

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Panel:
            return "panel";
        case Kind::Button:
            return "button";
        case Kind::Bar:
            return "bar";
        case Kind::Icon:
            return "icon";
        case Kind::Figure:
            return "figure";
        case Kind::Effect:
            return "effect";
        case Kind::Background:
            return "background";
        case Kind::Shadow:
            return "shadow";
        case Kind::Word:
            return "word";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind has no case.
    return "panel";
}

void paint(Canvas& canvas, const Picture& picture) {
    switch (picture.kind) {
        case Kind::Panel:
            return paintPanel(canvas, picture);
        case Kind::Button:
            return paintButton(canvas, picture);
        case Kind::Bar:
            return paintBar(canvas, picture);
        case Kind::Icon:
            return paintIcon(canvas, picture);
        case Kind::Figure:
            if (picture.bodyHeight > 0 && picture.bodyHeight < canvas.height()) {
                // The figure is painted on a shorter canvas whose lower edge then lands on the
                // frame's: with a 100 pixel frame and a bodyHeight of 70 it is copied to y = 30,
                // leaving the top 30 rows untouched.
                Canvas body(canvas.width(), picture.bodyHeight);
                paintFigure(body, picture);
                return canvas.blit(body, 0, canvas.height() - picture.bodyHeight);
            }
            return paintFigure(canvas, picture);
        case Kind::Effect:
            return paintEffect(canvas, picture);
        case Kind::Background:
            return paintBackground(canvas, picture);
        case Kind::Shadow:
            return paintShadow(canvas, picture);
        case Kind::Word:
            return paintWord(canvas, picture);
    }
}

}  // namespace assetgen
