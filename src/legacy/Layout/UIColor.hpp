#pragma once
// Conversions between the game layer's colour records and the engine's colours.
#include <algorithm>
#include <cstdint>

#include "platform/engine/core/Geometry.hpp"
#include "src/legacy/LegacyRecords.hpp"

// A channel value clamped to 0..255.
inline uint8_t ui_byte(double v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}
inline engine::Color3 ui_color3(const LegacyColor& c) {
    return engine::Color3(ui_byte(c.r), ui_byte(c.g), ui_byte(c.b));
}
inline LegacyColor ui_legacy_color(const engine::Color3& c) {
    return LegacyColor{double(c.r), double(c.g), double(c.b), std::nullopt};
}
