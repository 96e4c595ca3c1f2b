/*
 * Puts a canvas layer inside a clipping node and forwards child operations to it, so callers treat
 * the scroll widget as an ordinary layer. A change to the children drops the bounds cached in
 * scrollImpl; its next getScrollBounds call comes back through calculateBounds, which measures the
 * canvas and resizes it. Children can be added before the concrete class has made scrollImpl, so
 * its uses are guarded against null.
 */
#include "src/korin/display/supports/ScrollBase.hpp"

#include "platform/engine/korin/Canvas.hpp"
#include "platform/engine/nodes/Layout.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/supports/LayoutBase.hpp"

namespace korin::display {

void ScrollBase::construct(const nlohmann::json& rec) {
    UILayer::construct(rec);
    if (auto* node = dynamic_cast<engine::Layout*>(cobj().get())) node->setClippingEnabled(true);
    double w = getWidth(), h = getHeight();
    canvas = makeWidget<UILayer>("UILayer", {{"width", w}, {"height", h}, {"touchEnabled", false}});
    auto node = Canvas::create();
    node->setIgnoreAnchorPointForPosition(true);
    node->setAnchorPoint(engine::Vec2(0.5, 0.5));
    canvas->setCobj(node);
    canvas->setWidth(w);
    canvas->setHeight(h);
    canvas->name = "canvas";
    // Linked by hand, because this class's own addChild would hand the canvas to itself.
    canvas->parent = this;
    cobj()->addChild(node, 0, -1);
    canvasBounds = geom::bounds(0, 0, 0, 0);
}

const std::vector<std::shared_ptr<UIWidget>>& ScrollBase::getChildren() const {
    return canvas->getChildren();
}

void ScrollBase::addChild(const std::shared_ptr<UIWidget>& child, std::optional<int> order, int tag) {
    canvas->addChild(child, order, tag);
    recalculateBounds();
}

void ScrollBase::removeChild(const std::shared_ptr<UIWidget>& child) {
    canvas->removeChild(child);
    recalculateBounds();
}

void ScrollBase::removeAllChildren() {
    canvas->removeAllChildren();
    recalculateBounds();
}

std::shared_ptr<engine::Node> ScrollBase::getChildByTag(int tag) {
    return canvas->getChildByTag(tag);
}

void ScrollBase::reorderChild(const std::shared_ptr<UIWidget>& child, int order) {
    canvas->reorderChild(child, order);
    recalculateBounds();
}

std::optional<UIWidget::Hit> ScrollBase::hit(double x, double y, double worldX, double worldY) {
    // UIWidget::hit is named outright, passing over UILayer's version: the scroll widget takes the
    // touch itself, and its gesture handler finds the content later through hitChild.
    if (touchEnabled && getVisible()) return UIWidget::hit(x, y, worldX, worldY);
    if (touchChildren && canvas->hasNode()) {
        engine::Vec2 local = canvas->convertToNodeSpace(worldX, worldY);
        return canvas->hit(local.x, local.y, worldX, worldY);
    }
    return std::nullopt;
}

geom::Bounds ScrollBase::storeBounds(const geom::Bounds& bounds) {
    canvasBounds = bounds;
    // validateX and validateY compare this size with the widget's to tell whether the content
    // fills it.
    canvas->setWidth(bounds.width());
    canvas->setHeight(bounds.height());
    return bounds;
}

geom::Bounds ScrollBase::calculateBounds() {
    // The canvas's children moved by their positions, as any layer measures its content.
    return storeBounds(canvas->calculateBounds());
}

void ScrollBase::layoutComplete(bool recursion) {
    if (canvas->layout) canvas->layout->doLayout(recursion);
    if (scrollImpl) scrollImpl->validate();
}

void ScrollBase::recalculateBounds() {
    // Nothing is measured here, so adding ten children in a row costs one measurement if nothing
    // reads the bounds in between.
    if (scrollImpl) scrollImpl->canvasBounds.reset();
}

void ScrollBase::realign() {
    recalculateBounds();
    if (scrollImpl) scrollImpl->realign();
}

void ScrollBase::setStage(const std::shared_ptr<Stage>& stage) {
    canvas->setStage(stage);
    UILayer::setStage(stage);
}

}  // namespace korin::display
