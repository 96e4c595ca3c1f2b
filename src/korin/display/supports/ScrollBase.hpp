#pragma once
// The base of the scroll widgets: a clipped window onto a movable canvas that holds the
// content. Every child operation works on the canvas and makes the scrolling engine
// forget its cached content bounds. The canvas is not one of the widget's own children:
// its node hangs in the widget's node at drawing order 0.
//
// A scroll widget scrolls only with touchEnabled; otherwise it hands touches straight to
// its content.
#include <memory>

#include "src/korin/display/UILayer.hpp"
#include "src/korin/display/supports/ScrollImpl.hpp"

namespace korin::display {

class ScrollBase : public UILayer {
public:
    std::shared_ptr<UILayer> canvas;
    geom::Bounds canvasBounds;
    // Made by the concrete class.
    std::shared_ptr<ScrollImpl> scrollImpl;

    const std::vector<std::shared_ptr<UIWidget>>& getChildren() const override;
    void addChild(const std::shared_ptr<UIWidget>& child, std::optional<int> order = std::nullopt,
                  int tag = -1) override;
    void removeChild(const std::shared_ptr<UIWidget>& child) override;
    void removeAllChildren() override;
    std::shared_ptr<engine::Node> getChildByTag(int tag) override;
    void reorderChild(const std::shared_ptr<UIWidget>& child, int order) override;

    std::optional<Hit> hit(double x, double y, double worldX, double worldY) override;
    // The content's bounds in canvas coordinates; also sizes the canvas to them.
    geom::Bounds calculateBounds() override;
    void layoutComplete(bool recursion) override;
    void recalculateBounds();
    void realign();

    void setStage(const std::shared_ptr<Stage>& stage) override;

protected:
    void construct(const nlohmann::json& record) override;
    // Stores the bounds and sizes the canvas to them.
    geom::Bounds storeBounds(const geom::Bounds& bounds);
};

}  // namespace korin::display
