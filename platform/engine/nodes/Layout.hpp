#pragma once
// A container with an optional clip to its rectangle, a background colour (none, solid or
// gradient) with its own opacity, and an optional background node drawn below every child.
// The background node is not one of the children (getChildren() does not list it); it is
// positioned by its lower-left corner and resized with the layout when it is a nine-slice.
#include "platform/engine/core/Node.hpp"

namespace engine {

class Layout : public Node {
public:
    NodeKind kind() const override { return NodeKind::Layout; }
    // One spelling for the whole background family: BackGround, as in the setters.
    enum class BackGroundColorType { NONE = 0, SOLID = 1, GRADIENT = 2 };

    static std::shared_ptr<Layout> create() { return std::make_shared<Layout>(); }

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    // The clip rectangle in world space (node rectangle mapped, axis-aligned).
    Rect getClippingRect() const;

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3& color) { bgColor_ = color; }
    void setBackGroundColor(const Color3& start, const Color3& end) {
        bgColor_ = start;
        bgEndColor_ = end;
    }
    const Color3& getBackGroundColor() const { return bgColor_; }
    const Color3& getBackGroundEndColor() const { return bgEndColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }

    void setBackGroundNode(std::shared_ptr<Node> node);
    const std::shared_ptr<Node>& getBackGroundNode() const { return background_; }

    void setContentSize(const Size& size) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    bool clipping_ = false;
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3 bgColor_;
    Color3 bgEndColor_;
    uint8_t bgOpacity_ = 255;
    std::shared_ptr<Node> background_;
};

}  // namespace engine
