#pragma once
// The old engine interface's plain records and their one-call constructors. Records are
// made anew by every call, owned by the caller and never validated.
#include <cstdint>
#include <memory>
#include <optional>

namespace engine {
class Node;
}

struct LegacyPoint {
    double x = 0;
    double y = 0;
    bool operator==(const LegacyPoint&) const = default;
};

struct LegacySize {
    double width = 0;
    double height = 0;
    bool operator==(const LegacySize&) const = default;
};

struct LegacyRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const LegacyRect&) const = default;
};

// Channels 0 to 255 by convention; setNodeColor cuts any whole number to its low 8 bits.
struct LegacyColor {
    double r = 0;
    double g = 0;
    double b = 0;
    std::optional<double> a;  // the four-channel form only
    bool operator==(const LegacyColor&) const = default;
};

inline LegacyPoint makePoint(double x, double y) {
    return {x, y};
}
inline LegacyPoint addPoints(const LegacyPoint& a, const LegacyPoint& b) {
    return {a.x + b.x, a.y + b.y};
}
inline LegacySize makeSize(double width, double height) {
    return {width, height};
}
inline LegacyRect makeRect(double x, double y, double width, double height) {
    return {x, y, width, height};
}
inline LegacyColor makeColor3(double r, double g, double b) {
    return {r, g, b, std::nullopt};
}
inline LegacyColor makeColor4(double r, double g, double b, double a) {
    return {r, g, b, a};
}
// The zero point.
inline constexpr LegacyPoint LEGACY_POINT_ZERO{0, 0};

// r, g and b as whole numbers cut to their low 8 bits, packed r x 65536 + g x 256 + b;
// the a field is ignored.
uint32_t packNodeColor(const LegacyColor& color);
void setNodeColor(engine::Node& node, const LegacyColor& color);
// A new record {r, g, b} from bits 16-23, 8-15 and 0-7 of the node's packed colour.
LegacyColor getNodeColor(const engine::Node& node);
