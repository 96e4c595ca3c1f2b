#pragma once
// A layer filled with one colour (the node colour and opacity), mixed into what lies under
// it by its blend function.
#include "platform/engine/core/Layer.hpp"

namespace engine {

// Source and destination factors of a blend function, as the graphics library numbers
// them. The renderer draws the pairs it has a mode for (blend::modeOf) and blends every
// other pair by source alpha.
struct BlendFunc {
    int src = 0x302;  // SRC_ALPHA
    int dst = 0x303;  // ONE_MINUS_SRC_ALPHA
    bool operator==(const BlendFunc&) const = default;
};

namespace blend {
inline constexpr int ZERO = 0;
inline constexpr int ONE = 1;
inline constexpr int SRC_COLOR = 0x300;
inline constexpr int SRC_ALPHA = 0x302;
inline constexpr int ONE_MINUS_SRC_ALPHA = 0x303;
inline constexpr int DST_COLOR = 0x306;

// How a pair draws.
enum class Mode {
    Alpha,     // source over destination by source alpha (the usual)
    Add,       // source (times its alpha) added to the destination
    Multiply,  // destination times source colour
    Replace,   // source replaces the destination
};
Mode modeOf(const BlendFunc& func);
}  // namespace blend

class ColorLayer : public Layer {
public:
    NodeKind kind() const override { return NodeKind::ColorLayer; }
    // Size 0 x 0 means the design resolution size (the layer's default).
    static std::shared_ptr<ColorLayer> create(const Color3& color, uint8_t opacity, double width = 0,
                                              double height = 0);

    void setBlendFunc(const BlendFunc& func) { blendFunc_ = func; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

private:
    BlendFunc blendFunc_;
};

}  // namespace engine
