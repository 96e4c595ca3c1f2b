#include "src/legacy/LegacyRecords.hpp"

#include <cmath>

#include "platform/engine/core/Node.hpp"

namespace {
// The whole-number part (towards zero) in two's complement, low 8 bits. Non-finite
// values read as 0 rather than being undefined behaviour in the conversion.
uint32_t low8(double v) {
    if (!std::isfinite(v)) return 0;
    const double whole = std::trunc(std::fmod(v, 4294967296.0));
    return static_cast<uint32_t>(static_cast<int64_t>(whole)) & 0xFFu;
}
}  // namespace

uint32_t packNodeColor(const LegacyColor& c) {
    return low8(c.r) * 65536u + low8(c.g) * 256u + low8(c.b);
}

void setNodeColor(engine::Node& node, const LegacyColor& color) {
    node.setColorPacked(packNodeColor(color));
}

LegacyColor getNodeColor(const engine::Node& node) {
    const uint32_t p = node.getColorPacked();
    return makeColor3((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}
