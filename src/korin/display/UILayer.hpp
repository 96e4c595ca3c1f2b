#pragma once
// The container widget: owns its child widgets, draws them in its layout node, places
// them through its layout object and hit-tests through them, top-most first.
#include <map>
#include <memory>
#include <vector>

#include "src/korin/display/UIWidget.hpp"

namespace korin::display {

class LayoutBase;

class UILayer : public UIWidget {
public:
    // Child widgets in the order added; childFor() finds one by its engine node.
    // The child operations are virtual: a scroll widget forwards them to its canvas.
    virtual const std::vector<std::shared_ptr<UIWidget>>& getChildren() const { return children_; }
    std::shared_ptr<UIWidget> childFor(const engine::Node* node) const;

    int _orderIndex = 0;
    std::shared_ptr<LayoutBase> layout;
    bool touchChildren = true;
    std::shared_ptr<engine::Node> backgroundImage;

    // order: drawing order (the next _orderIndex when absent); tag -1 when absent.
    virtual void addChild(const std::shared_ptr<UIWidget>& child, std::optional<int> order = std::nullopt,
                          int tag = -1);
    virtual void removeChild(const std::shared_ptr<UIWidget>& child);
    virtual void removeAllChildren();
    // The engine node of that tag (a node, not a widget).
    virtual std::shared_ptr<engine::Node> getChildByTag(int tag);
    virtual void reorderChild(const std::shared_ptr<UIWidget>& child, int order);

    std::optional<Hit> hit(double x, double y, double worldX, double worldY) override;
    virtual geom::Bounds calculateBounds();
    void adaptToContentSize(bool forceUpdate = false);
    void validateDisplay(bool recursion = true);
    void dispose() override;

    void setStage(const std::shared_ptr<Stage>& stage) override;
    void setWidth(double width) override;
    void setHeight(double height) override;
    // Also the background colour.
    void setColor(uint32_t color) override;

protected:
    void construct(const nlohmann::json& record) override;
    std::shared_ptr<engine::Node> createNode() override;
    // The layout a layer class starts with (AbsoluteLayout here).
    virtual std::shared_ptr<LayoutBase> makeLayout();

private:
    void resizeBackground();
    std::vector<std::shared_ptr<UIWidget>> children_;
    std::map<const engine::Node*, std::shared_ptr<UIWidget>> byNode_;
};

}  // namespace korin::display
