#pragma once
// Alignment constants of widgets and row/column layers, as the texts that layout
// records write.
namespace korin::display {

struct Align {
    static constexpr const char* NONE = "none";
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* TOP = "top";
    static constexpr const char* MIDDLE = "middle";
    static constexpr const char* BOTTOM = "bottom";
    static constexpr const char* HORIZONTAL = "horizontal";
    static constexpr const char* VERTICAL = "vertical";
};

}  // namespace korin::display
