/*
 * Holds child widgets and keeps three records of them in step: the ordered vector, the map from
 * engine node to widget, and the engine node's own children. Adding or removing a child must
 * change all three. Stage changes pass down to the children, a child that joins a staged layer is
 * placed by the layout object, and touches are resolved by walking the engine nodes and mapping
 * them back to widgets.
 */
#include "src/korin/display/UILayer.hpp"

#include <algorithm>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/nodes/Layout.hpp"
#include "platform/engine/nodes/NineSliceSprite.hpp"
#include "src/korin/display/Stage.hpp"
#include "src/korin/display/layouts/AbsoluteLayout.hpp"
#include "src/korin/display/supports/Insets.hpp"

namespace korin::display {

std::shared_ptr<engine::Node> UILayer::createNode() {
    auto node = engine::Layout::create();
    node->setCascadeOpacityEnabled(true);
    node->setCascadeColorEnabled(false);
    node->setClippingEnabled(record::boolean(data, "clippingEnabled", false));
    int colorType = static_cast<int>(record::number(data, "colorType", 0));
    node->setBackGroundColorType(colorType == 1 ? engine::Layout::BackGroundColorType::SOLID
                                                : engine::Layout::BackGroundColorType::NONE);
    double colorAlpha = record::number(data, "colorAlpha", 1);
    // Clamping first keeps the result within a byte, and adding 0.5 rounds to the nearest value:
    // 0.5 gives 127.5 + 0.5 = 128.
    node->setBackGroundColorOpacity(static_cast<uint8_t>(std::clamp(colorAlpha, 0.0, 1.0) * 255 + 0.5));
    std::string skin = record::text(data, "skin");
    if (!skin.empty()) {
        auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(skin);
        // A skin with no frame in the cache leaves the layer without a background; the node is
        // still returned.
        if (frame) {
            std::shared_ptr<engine::Sprite> bg;
            if (auto insets = Insets::fromRecord(data)) {
                auto s9 = engine::NineSliceSprite::createWithSpriteFrame(frame);
                if (s9) s9->setInsets(insets->left, insets->right, insets->top, insets->bottom);
                bg = s9;
            } else {
                bg = engine::Sprite::createWithSpriteFrame(frame);
            }
            if (bg) {
                bg->setIgnoreAnchorPointForPosition(true);
                bg->setPosition(0, 0);
                node->setBackGroundNode(bg);
                backgroundImage = bg;
            }
        }
    }
    return node;
}

std::shared_ptr<LayoutBase> UILayer::makeLayout() { return std::make_shared<AbsoluteLayout>(this, this); }

void UILayer::construct(const nlohmann::json& rec) {
    UIWidget::construct(rec);
    _orderIndex = 0;
    touchChildren = record::boolean(rec, "touchChildren", true);
    // makeLayout is virtual, so a subclass such as UIHLayer gets its own layout here.
    layout = makeLayout();
}

void UILayer::setColor(uint32_t color) {
    UIWidget::setColor(color);
    if (auto* node = dynamic_cast<engine::Layout*>(cobj().get()))
        node->setBackGroundColor(engine::Color3::fromPacked(color));
}

void UILayer::setWidth(double width) {
    UIWidget::setWidth(width);
    resizeBackground();
}

void UILayer::setHeight(double height) {
    UIWidget::setHeight(height);
    resizeBackground();
}

// Runs after the base setter in setWidth and setHeight, because it copies the node's content size
// and not the new value itself.
void UILayer::resizeBackground() {
    // Only a nine-slice background stretches; a plain sprite keeps its picture size.
    if (auto s9 = std::dynamic_pointer_cast<engine::NineSliceSprite>(backgroundImage); s9 && hasNode())
        s9->setPreferredSize(cobj()->getContentSize());
}

std::shared_ptr<UIWidget> UILayer::childFor(const engine::Node* node) const {
    auto it = byNode_.find(node);
    return it == byNode_.end() ? nullptr : it->second;
}

// A child must have a node and be free of any parent or stage, so a widget cannot be moved here
// while another layer still holds it.
void UILayer::addChild(const std::shared_ptr<UIWidget>& child, std::optional<int> order, int tag) {
    kzAssert(child && child->hasNode(), "child has no node");
    kzAssert(child->parent == nullptr, "child already has a parent");
    kzAssert(child->getStage() == nullptr, "child is already on a stage");
    auto& node = child->cobj();
    children_.push_back(child);
    byNode_[node.get()] = child;
    // Counts on even when an order is passed: after a first child added with order 10, the next
    // one without an order gets 2.
    ++_orderIndex;
    cobj()->addChild(node, order.value_or(_orderIndex), tag);
    child->parent = this;
    if (auto stage = getStage()) {
        child->setStage(stage);
        // The parent is tested again so that the layout places the child only if it still belongs
        // here after setStage.
        if (layout && child->parent == this) layout->updateChildDisplay(*child, true);
    }
}

// Removal is final: the child is disposed of and gives up its node, while addChild demands one.
void UILayer::removeChild(const std::shared_ptr<UIWidget>& child) {
    kzAssert(child && child->hasNode(), "child has no node");
    auto keep = child;
    // A copy, because releaseNode runs before the two steps that still need this pointer:
    // detaching it from the engine node and erasing its byNode_ entry.
    auto node = child->cobj();
    child->stopAllActions();
    child->parent = nullptr;
    child->setStage(nullptr);
    child->dispose();
    child->releaseNode();
    if (auto& mine = cobj()) mine->removeChild(node.get(), true);
    byNode_.erase(node.get());
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void UILayer::removeAllChildren() {
    // Moved out so that code run by a child's dispose finds an empty list and cannot disturb this
    // loop. A child that has lost its node meanwhile is skipped.
    auto children = std::move(children_);
    children_.clear();
    for (auto& child : children) {
        if (!child->hasNode()) continue;
        child->stopAllActions();
        child->parent = nullptr;
        child->setStage(nullptr);
        child->dispose();
        child->releaseNode();
    }
    if (auto& mine = cobj()) mine->removeAllChildrenWithCleanup(true);
    byNode_.clear();
}

std::shared_ptr<engine::Node> UILayer::getChildByTag(int tag) {
    auto& n = cobj();
    return n ? n->getChildByTag(tag) : nullptr;
}

void UILayer::reorderChild(const std::shared_ptr<UIWidget>& child, int order) {
    if (child && child->hasNode() && hasNode()) cobj()->reorderChild(child->cobj().get(), order);
}

// World coordinates go down unchanged and are converted for each child tried; x and y serve only
// this layer's own test at the end.
std::optional<UIWidget::Hit> UILayer::hit(double x, double y, double worldX, double worldY) {
    if (touchChildren && hasNode()) {
        auto nodes = cobj()->getChildren();  // copy: sorted, bottom-most first
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            auto child = childFor(it->get());
            // Nodes without a widget in byNode_ are passed over, as are hidden children.
            if (!child || !child->getVisible()) continue;
            auto* layer = dynamic_cast<UILayer*>(child.get());
            // A child that takes no touches itself is still searched if it is a layer with
            // touchChildren, so a button inside a passive container can be hit.
            if (!child->touchEnabled && !(layer && layer->touchChildren)) continue;
            engine::Vec2 local = child->convertToNodeSpace(worldX, worldY);
            if (auto h = child->hit(local.x, local.y, worldX, worldY)) return h;
        }
    }
    // Tested last, so a child that is hit wins over its container.
    if (touchEnabled && getVisible()) return UIWidget::hit(x, y, worldX, worldY);
    return std::nullopt;
}

geom::Bounds UILayer::calculateBounds() {
    if (children_.empty()) return geom::bounds(0, 0, 0, 0);
    double l = 4026531839.0, b = 4026531839.0, r = -4026531839.0, t = -4026531839.0;
    for (auto& child : children_) {
        if (!child->getVisible()) continue;
        geom::Bounds cb = child->getBounds();
        // Child bounds are relative to the child's position and are shifted by it: left -20 at x
        // 100 counts as 80. Hidden children do not count.
        double cx = child->getX(), cy = child->getY();
        l = std::min(l, cb.left + cx);
        r = std::max(r, cb.right + cx);
        b = std::min(b, cb.bottom + cy);
        t = std::max(t, cb.top + cy);
    }
    return geom::bounds(l, r, b, t);
}

void UILayer::adaptToContentSize(bool forceUpdate) {
    kzAssert(getStage() != nullptr, "adaptToContentSize: the layer is not on a stage");
    // With forceUpdate the children are placed before they are measured, and the parent's layout
    // is told at the end, when this layer has its new size. Without it the children are measured
    // where they stand.
    if (forceUpdate && layout) layout->doLayout(false);
    geom::Bounds b = calculateBounds();
    setWidth(b.width());
    setHeight(b.height());
    if (forceUpdate && parent && parent->layout) parent->layout->updateChildDisplay(*this, false);
}

void UILayer::validateDisplay(bool recursion) {
    if (layout) layout->doLayout(recursion);
}

void UILayer::dispose() {
    removeAllChildren();
    UIWidget::dispose();
}

void UILayer::setStage(const std::shared_ptr<Stage>& stage) {
    // Iterates over a copy, since a child's reaction to the stage change may add or remove
    // children of this layer.
    auto children = children_;
    for (auto& child : children) child->setStage(stage);
    UIWidget::setStage(stage);
}

}  // namespace korin::display
