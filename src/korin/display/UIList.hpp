#pragma once
// A vertical scroll list: one item renderer per item of a data provider (an Array),
// made when the item arrives and removed when it goes, never handed to another item.
//
// Writing a provider fills the list: the first renderer at once (and the scroll position
// validated, so the top shows), then numPerBatch renderers per frame on the list's
// per-frame callback. Provider changes are applied at once and lay the list out again
// on the next frame; a change while the list is filling is refused (assertion).
//
// Events: Event::CREATE_ITEM (renderer) after a renderer is made, added and given its
// item; Event::CHANGE (renderer) when a renderer is clicked.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "src/korin/Array.hpp"
#include "src/korin/ClassRecord.hpp"
#include "src/korin/display/supports/ScrollBase.hpp"

namespace korin::display {

class ListLayout;

class UIList : public ScrollBase {
public:
    // A layout symbol whose root is the renderer, or a renderer class (made without a
    // record).
    using ItemRenderer = std::variant<std::monostate, std::string, const ClassRecord*>;

    double gap = 6;
    ItemRenderer itemRenderer;
    std::vector<std::shared_ptr<UIWidget>> orderedChildren;
    bool asyncEnabled = true;
    bool asyncing = false;
    int numPerBatch = 1;
    std::shared_ptr<Array> _dataProvider;

    const std::shared_ptr<Array>& getDataProvider() const { return _dataProvider; }
    // nullptr detaches the provider and removes every renderer. A value that is not an
    // event dispatcher with the array interface is refused (assertion).
    void setDataProvider(const std::shared_ptr<Object>& provider);
    // The first renderer showing an item equal to `item`, or nullptr.
    std::shared_ptr<UIWidget> findItemRenderer(const nlohmann::json& item);
    // The item a renderer shows.
    static nlohmann::json itemOf(const UIWidget& renderer);

    // Every renderer is taken to be as tall as the first one; while filling, the list
    // already measures all of its provider's items.
    geom::Bounds calculateBounds() override;
    void dispose() override;
    // Validates the scroll position only: the renderers are the list layout's to place,
    // and the canvas's own layout would size percent widths by the canvas, which takes
    // the content's size.
    void layoutComplete(bool recursion) override;
    // Freezes the list: no fill or relayout, no provider changes, and the canvas node's
    // destructive culling.
    void destructiveCulling();

protected:
    void construct(const nlohmann::json& record) override;
    void setListLayout(std::shared_ptr<ListLayout> listLayout);
    // The bounds of `count` renderers measured from `base`.
    virtual geom::Bounds lineBounds(UIWidget& base, int count);

private:
    std::shared_ptr<UIWidget> makeRenderer(long index, const nlohmann::json& item);
    void removeRenderer(const std::shared_ptr<UIWidget>& renderer);
    void removeRenderers();
    void fill();
    void stopFill();
    void onProviderChange(const Event& event);
    void requestRelayout();

    ListLayout* listLayout_ = nullptr;
    Listener providerListener_;
    std::map<const UIWidget*, Listener> clickListeners_;
    long fillNext_ = 0;
    bool fillScheduled_ = false;
};

}  // namespace korin::display
