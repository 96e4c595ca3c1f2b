/*
 * Keeps a renderer widget for the items of an observable array. Setting a provider starts a fill
 * that can spread over several frames, and afterwards each change event edits orderedChildren and
 * asks for a relayout. Fill and relayout both run on the list's per-frame callback, so stopping
 * one also drops the other. Item indexes count from 1, while orderedChildren is indexed from 0.
 */
#include "src/korin/display/UIList.hpp"

#include <algorithm>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/korin/Canvas.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/display/Align.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/layouts/ListLayout.hpp"
#include "src/korin/display/ui.hpp"

namespace korin::display {

void UIList::construct(const nlohmann::json& rec) {
    ScrollBase::construct(rec);
    gap = record::number(rec, "gap", 6);
    scrollImpl = ScrollImpl::create(this, rec);
    scrollImpl->horizontalEnabled = false;
    scrollImpl->verticalScrollAlign = Align::TOP;
    setListLayout(std::make_shared<ListLayout>(this, canvas.get()));
    if (auto symbol = record::text(rec, "itemRenderer"); !symbol.empty()) itemRenderer = symbol;
    asyncEnabled = true;
    asyncing = false;
    numPerBatch = 1;
    // The listener holds the list weakly, so it does not keep it alive, and locks it while a
    // change is handled. It is stored in a member because removeEventListener needs the same
    // listener again.
    std::weak_ptr<Object> weak = weak_from_this();
    providerListener_ = Listener([this, weak](const Event& e) {
        if (auto keep = weak.lock()) onProviderChange(e);
    });
}

// The layout is held twice: `layout` owns it, and listLayout_ is a plain pointer for calls that
// need the ListLayout type. Set both together, or listLayout_ is left pointing at a destroyed
// object.
void UIList::setListLayout(std::shared_ptr<ListLayout> listLayout) {
    listLayout_ = listLayout.get();
    layout = std::move(listLayout);
}

nlohmann::json UIList::itemOf(const UIWidget& renderer) {
    return renderer.get("dataProvider").value_or(nlohmann::json());
}

std::shared_ptr<UIWidget> UIList::findItemRenderer(const nlohmann::json& item) {
    for (auto& renderer : orderedChildren)
        if (itemOf(*renderer) == item) return renderer;
    return nullptr;
}

void UIList::setDataProvider(const std::shared_ptr<Object>& provider) {
    if (provider == _dataProvider) return;
    std::shared_ptr<Array> array;
    // The new provider is checked in full before the old one is let go.
    if (provider) {
        kzAssert(std::dynamic_pointer_cast<EventDispatcher>(provider) != nullptr,
                 "dataProvider is not an event dispatcher");
        array = std::dynamic_pointer_cast<Array>(provider);
        kzAssert(array != nullptr, "dataProvider has no array interface");
    }
    if (_dataProvider) {
        _dataProvider->removeEventListener(Event::CHANGE, providerListener_, this);
        // A fill of the old provider must not go on making its renderers.
        stopFill();
        removeRenderers();
        _dataProvider = nullptr;
    }
    if (!array) return;
    _dataProvider = array;
    canvas->setPosition(0, 0);
    array->addEventListener(Event::CHANGE, providerListener_, this);
    // Set even when asyncEnabled is off: makeRenderer dispatches CREATE_ITEM, and a handler that
    // changes the provider at that point must meet the assertion in onProviderChange.
    asyncing = true;
    fillNext_ = 1;
    fill();
}

// Continues from fillNext_ on each call. With 7 items and numPerBatch 3 the first call makes 1 to
// 3, the next frame 4 to 6, and the one after makes 7, leaves the loop and stops the fill. The
// provider is tested on each pass because a CREATE_ITEM handler may have cleared it.
void UIList::fill() {
    const int batch = std::max(1, numPerBatch);
    while (_dataProvider && fillNext_ <= static_cast<long>(_dataProvider->size())) {
        long i = fillNext_++;
        auto renderer = makeRenderer(i, _dataProvider->getItemAt(i));
        listLayout_->setChildPosition(*renderer, static_cast<int>(i));
        if (!asyncEnabled) continue;
        if (i == 1) scrollImpl->validate();
        if (i % batch == 0) {
            // The callback stays installed until stopFill, so later batches must not install it
            // again.
            if (!fillScheduled_) {
                fillScheduled_ = true;
                std::weak_ptr<Object> weak = weak_from_this();
                scheduleUpdate([this, weak](double) {
                    if (auto keep = weak.lock()) fill();
                });
            }
            return;
        }
    }
    stopFill();
    // A fill in one go has not validated the scroll position yet, so it does so once, with all
    // renderers made.
    if (!asyncEnabled) scrollImpl->validate();
}

void UIList::stopFill() {
    asyncing = false;
    fillScheduled_ = false;
    unscheduleUpdate();
}

std::shared_ptr<UIWidget> UIList::makeRenderer(long index, const nlohmann::json& item) {
    std::shared_ptr<UIWidget> renderer;
    if (auto* symbol = std::get_if<std::string>(&itemRenderer)) {
        renderer = ui::new_(*symbol);
        kzAssert(renderer != nullptr, "UIList: no layout for the item renderer '" + *symbol + "'");
    } else if (auto* cls = std::get_if<const ClassRecord*>(&itemRenderer); cls && *cls) {
        renderer = makeWidgetByName((*cls)->classname(), nlohmann::json::object());
    } else {
        assertFail("UIList: no itemRenderer");
    }
    std::weak_ptr<Object> weakList = weak_from_this();
    std::weak_ptr<UIWidget> weakRenderer = renderer;
    // The renderer stores this listener, so a strong reference to the renderer would keep it alive
    // for good.
    Listener click([this, weakList, weakRenderer](const Event&) {
        auto keep = weakList.lock();
        auto r = weakRenderer.lock();
        if (keep && r) dispatchEvent(Event::CHANGE, r);
    });
    renderer->addEventListener(TouchEvent::CLICK, click, this);
    // Kept by address so that removeRenderer can detach the same listener; it erases the entry as
    // well, before the address can be reused.
    clickListeners_[renderer.get()] = click;
    size_t at =
        static_cast<size_t>(std::clamp<long>(index, 1, static_cast<long>(orderedChildren.size()) + 1));
    orderedChildren.insert(orderedChildren.begin() + static_cast<long>(at - 1), renderer);
    addChild(renderer, static_cast<int>(index));
    // Set after addChild, so code that reacts to the item finds the renderer already in the list,
    // and before CREATE_ITEM, so its handlers find the item.
    renderer->set("dataProvider", item);
    dispatchEvent(Event::CREATE_ITEM, renderer);
    return renderer;
}

void UIList::removeRenderer(const std::shared_ptr<UIWidget>& renderer) {
    auto it = clickListeners_.find(renderer.get());
    if (it != clickListeners_.end()) {
        renderer->removeEventListener(TouchEvent::CLICK, it->second, this);
        clickListeners_.erase(it);
    }
    // Skips a renderer that has already lost its node or been moved to another parent. Renderers
    // hang on the canvas, not on the list itself.
    if (renderer->hasNode() && renderer->parent == canvas.get()) removeChild(renderer);
}

void UIList::removeRenderers() {
    auto renderers = std::move(orderedChildren);
    orderedChildren.clear();
    for (auto& renderer : renderers) removeRenderer(renderer);
}

void UIList::onProviderChange(const Event& e) {
    kzAssert(!asyncing, "UIList: the data provider changed while the list is filling");
    const std::string& action = e.arg<std::string>(0);
    // Accepts the index as a long or an int, since senders may use either type.
    auto indexArg = [&e]() -> long {
        if (auto* l = e.tryArg<long>(1)) return *l;
        return e.arg<int>(1);
    };
    if (action == "add") {
        makeRenderer(indexArg(), e.arg<nlohmann::json>(2));
    } else if (action == "remove") {
        long index = indexArg();
        kzAssert(index >= 1 && index <= static_cast<long>(orderedChildren.size()),
                 "UIList: no renderer at " + std::to_string(index));
        auto renderer = orderedChildren[static_cast<size_t>(index - 1)];
        orderedChildren.erase(orderedChildren.begin() + (index - 1));
        removeRenderer(renderer);
    } else if (action == "clean") {
        removeRenderers();
    } else if (action == "refresh") {
        // Matched by value: of equal items, the earlier renderer takes the earlier place.
        std::vector<std::shared_ptr<UIWidget>> next;
        // Takes each item's first unused renderer with an equal item, then removes what is left.
        // For renderers showing A, B, A and a provider now holding B, A, the second renderer comes
        // first, the first one second, and the third is removed.
        std::vector<bool> used(orderedChildren.size(), false);
        std::vector<nlohmann::json> shown;
        shown.reserve(orderedChildren.size());
        // Read once up front, because itemOf returns a copy and the inner loop compares these
        // items repeatedly.
        for (auto& r : orderedChildren) shown.push_back(itemOf(*r));
        for (const auto& item : _dataProvider->items()) {
            for (size_t j = 0; j < orderedChildren.size(); ++j) {
                if (!used[j] && shown[j] == item) {
                    used[j] = true;
                    next.push_back(orderedChildren[j]);
                    break;
                }
            }
        }
        for (size_t j = 0; j < orderedChildren.size(); ++j)
            if (!used[j]) removeRenderer(orderedChildren[j]);
        orderedChildren = std::move(next);
    }
    requestRelayout();
}

void UIList::requestRelayout() {
    // One layout on the next frame however many changes arrive within this one.
    std::weak_ptr<Object> weak = weak_from_this();
    scheduleUpdate([this, weak](double) {
        auto keep = weak.lock();
        if (!keep) return;
        // Makes the callback run once; it would otherwise lay out the list on every frame.
        unscheduleUpdate();
        recalculateBounds();  // the renderers move: bounds measured before are stale
        validateDisplay();
    });
}

geom::Bounds UIList::calculateBounds() {
    if (orderedChildren.empty()) return storeBounds(geom::bounds(0, 0, 0, 0));
    size_t items = _dataProvider ? _dataProvider->size() : 0;
    std::shared_ptr<UIWidget> base;
    int count = 0;
    // While the counts differ, as during a fill, the provider's count is used: with 1 of 50
    // renderers made, 50 lines are measured from the first. Once they agree, only visible
    // renderers count and the first visible one is the base.
    if (orderedChildren.size() != items) {
        count = static_cast<int>(items);
        base = orderedChildren.front();
    } else {
        for (auto& r : orderedChildren) {
            if (!r->hasNode() || !r->getVisible()) continue;
            if (!base) base = r;
            ++count;
        }
    }
    if (count > 0 && base && base->hasNode()) return storeBounds(lineBounds(*base, count));
    return storeBounds(geom::bounds(0, 0, 0, 0));
}

geom::Bounds UIList::lineBounds(UIWidget& base, int count) {
    geom::Bounds r = base.getBounds(true);
    double x = base.getX(), y = base.getY();
    double top = r.top + y;
    // Lines run downwards from the top, with no gap after the last. For top 0, height 40, gap 6
    // and 3 lines, the bottom is 0 - 3 * 46 + 6 = -132.
    return geom::bounds(r.left + x, r.right + x, top - count * (r.height() + gap) + gap, top);
}

void UIList::layoutComplete(bool) {
    scrollImpl->validate();
}

void UIList::dispose() {
    setDataProvider(nullptr);
    // Needed even after the line above, which returns early when there is no provider and would
    // leave a waiting relayout in place.
    stopFill();
    ScrollBase::dispose();
}

// Stops the callback and the listener before the canvas node is culled, so neither touches the
// renderers afterwards. orderedChildren and _dataProvider keep their contents.
void UIList::destructiveCulling() {
    unscheduleUpdate();
    fillScheduled_ = false;
    if (_dataProvider) _dataProvider->removeEventListener(Event::CHANGE, providerListener_, this);
    if (auto node = std::dynamic_pointer_cast<Canvas>(canvas->cobj())) node->destructiveCulling();
}

}  // namespace korin::display
