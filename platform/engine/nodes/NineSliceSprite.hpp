#pragma once
// A nine-slice picture. The cap insets are the stretchable centre rectangle in the frame's
// own pixels (from its top-left corner); the corners outside keep their size, the edges
// stretch along one axis, the centre along both. The content size is the preferred size
// (the frame's size until set).
#include "platform/engine/nodes/Sprite.hpp"

namespace engine {

class NineSliceSprite : public Sprite {
public:
    NodeKind kind() const override { return NodeKind::NineSliceSprite; }
    // nullptr when the frame is absent. A zero cap rectangle means "the middle third".
    static std::shared_ptr<NineSliceSprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame,
                                                                  const Rect& capInsets = Rect());
    static std::shared_ptr<NineSliceSprite> createWithSpriteFrameName(const std::string& name,
                                                                      const Rect& capInsets = Rect());
    static std::shared_ptr<NineSliceSprite> create(const std::string& file, const Rect& capInsets = Rect());

    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame) override;
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    // Insets as distances from the four edges.
    double getInsetLeft() const { return capInsets_.origin.x; }
    double getInsetTop() const { return capInsets_.origin.y; }
    double getInsetRight() const;
    double getInsetBottom() const;
    void setInsets(double left, double right, double top, double bottom);

    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }

    // The nine source rectangles (frame pixels) and their destination rectangles (node
    // points, y up from the lower-left), row by row from the top-left.
    struct Slice {
        Rect source;
        Rect destination;
    };
    std::vector<Slice> slices() const;

private:
    Rect capInsets_;
};

}  // namespace engine
