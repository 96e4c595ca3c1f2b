#pragma once
// Alignment values of layout records; record texts are compared with these members, so
// they are exactly the texts the records carry.
namespace UIControlAlign {
inline constexpr const char* NONE = "none";
inline constexpr const char* LEFT = "left";
inline constexpr const char* CENTER = "center";
inline constexpr const char* RIGHT = "right";
inline constexpr const char* TOP = "top";
inline constexpr const char* MIDDLE = "middle";
inline constexpr const char* BOTTOM = "bottom";
}  // namespace UIControlAlign
