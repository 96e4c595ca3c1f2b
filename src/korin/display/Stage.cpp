#include "src/korin/display/Stage.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Director.hpp"
#include "src/korin/display/DisplayClasses.hpp"

namespace korin::display {

std::shared_ptr<Stage> Stage::create() { return makeWidget<Stage>("Stage", nlohmann::json::object()); }

void Stage::construct(const nlohmann::json& rec) {
    UILayer::construct(rec);
    touchChildren = true;
    // The stage is its own stage without raising attachment events for itself.
    setStageSilently(std::static_pointer_cast<Stage>(self()));
    listener_ = engine::TouchListener::create();
    std::weak_ptr<Stage> weak = std::static_pointer_cast<Stage>(self());
    listener_->onTouchBegan = [weak](const engine::Touch& t) {
        auto s = weak.lock();
        return s && s->onTouchBegan(t.getLocation().x, t.getLocation().y, t.getId());
    };
    listener_->onTouchMoved = [weak](const engine::Touch& t) {
        if (auto s = weak.lock()) s->onTouchMoved(t.getLocation().x, t.getLocation().y, t.getId());
    };
    listener_->onTouchEnded = [weak](const engine::Touch& t) {
        if (auto s = weak.lock()) s->onTouchEnded(t.getLocation().x, t.getLocation().y, t.getId());
    };
    listener_->onTouchCancelled = [weak](const engine::Touch& t) {
        if (auto s = weak.lock()) s->onTouchEnded(FAR_POINT, FAR_POINT, t.getId());
    };
    engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_,
                                                                                           cobj().get());
    updateBounds();
}

void Stage::setStage(const std::shared_ptr<Stage>&) { assertFail("readonly property"); }

void Stage::updateBounds() {
    auto& director = engine::Director::instance();
    engine::Vec2 origin = director.getVisibleOrigin();
    engine::Size visible = director.getVisibleSize();
    bounds = geom::bounds(origin.x, origin.x + visible.width, origin.y, origin.y + visible.height);
    engine::Size design = director.getWinSize();
    UILayer::setWidth(design.width);
    UILayer::setHeight(design.height);
}

bool Stage::onTouchBegan(double x, double y, int id) {
    auto h = hit(x, y, x, y);
    setFocus(h ? h->widget : nullptr);
    if (!h) return false;
    _touches[id] = h->widget;
    h->widget->touchBegan(h->x, h->y, id);
    return true;
}

bool Stage::onTouchMoved(double x, double y, int id) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return false;
    auto widget = it->second;
    if (widget->hasNode()) {
        engine::Vec2 p = widget->convertToNodeSpace(x, y);
        widget->touchMoved(p.x, p.y, id);
    }
    return true;
}

bool Stage::onTouchEnded(double x, double y, int id) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return false;
    auto widget = it->second;
    _touches.erase(it);
    if (widget->hasNode()) {
        engine::Vec2 p = widget->convertToNodeSpace(x, y);
        widget->touchEnded(p.x, p.y, id);
    }
    return true;
}

void Stage::finishTouch() {
    // Ended at the far point, as a cancel is: a touch cut short must not click.
    auto touches = std::move(_touches);
    _touches.clear();
    for (auto& [id, widget] : touches) {
        if (!widget->hasNode()) continue;
        engine::Vec2 p = widget->convertToNodeSpace(FAR_POINT, FAR_POINT);
        widget->touchEnded(p.x, p.y, id);
    }
}

void Stage::setFocus(const std::shared_ptr<UIWidget>& focus) {
    if (focus == _focus) return;
    auto old = _focus;
    if (old) old->dispatchEvent(Event::FOCUS_OUT);
    _focus = focus;
    if (focus) focus->dispatchEvent(Event::FOCUS_IN);
}

}  // namespace korin::display
