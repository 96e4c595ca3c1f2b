#pragma once
// One placeholder picture to paint: its name, what kind of picture it stands for, its size
// in pixels, and for the frames of an animation which model, action and frame it is.
// Each kind has its painter in a file of its own (Panels.cpp, Buttons.cpp, Icons.cpp,
// Figures.cpp, Effects.cpp, Backgrounds.cpp, Marks.cpp).
#include <string>

#include "tools/assetgen/Canvas.hpp"

namespace assetgen {

enum class Kind {
    Panel,       // window backgrounds, frames and their nine-slice pieces, strips, lines
    Button,      // anything pressed: buttons, check boxes, gamepad keys
    Bar,         // progress and life bars
    Icon,        // item, skill and portrait icons, small marks
    Figure,      // frames of a model's actions (a character or monster)
    Effect,      // frames of effects (hits, auras, numbers)
    Background,  // scene backgrounds and their layers
    Shadow,      // the soft shadow under a figure
    Word,        // a caption drawn as a picture ("..._word")
};

const char* kindName(Kind kind);

struct Picture {
    std::string name;
    Kind kind = Kind::Panel;
    int width = 64;
    int height = 64;
    // Frames of an animation: model id (0: none), action name, frame index and count.
    int model = 0;
    std::string action;
    int frame = 0;
    int frames = 1;
    // A figure's frames: how high above the frame's lower edge (the foot point) the figure
    // may reach, so that the name the game writes at the model's head point stands above
    // its head (0: the whole frame).
    int bodyHeight = 0;
    // A word picture's own text (UTF-8) in place of its name's words ("3", "开始").
    std::string caption;
    // A frame laid over the icon it frames: its middle is left clear.
    bool hollow = false;
};

// A class's portrait named by its job number ("pk_pvp_job2").
bool isJobPortrait(const std::string& name);

// Paints the picture onto a canvas of its size.
void paint(Canvas& canvas, const Picture& picture);

// The painters of each kind.
void paintPanel(Canvas& canvas, const Picture& picture);
void paintBar(Canvas& canvas, const Picture& picture);
void paintButton(Canvas& canvas, const Picture& picture);
void paintIcon(Canvas& canvas, const Picture& picture);
void paintFigure(Canvas& canvas, const Picture& picture);
void paintEffect(Canvas& canvas, const Picture& picture);
void paintBackground(Canvas& canvas, const Picture& picture);
void paintShadow(Canvas& canvas, const Picture& picture);
void paintWord(Canvas& canvas, const Picture& picture);

}  // namespace assetgen
