/*
 * Implements widgets over an engine node made on demand, and the tolerant record readers that
 * configure them. initialize passes the record to construct, whose first property write reaches
 * cobj() and through it the concrete createNode. From then on the node holds position, size, scale
 * and colour, until releaseNode cuts it off and the accessors fall back to neutral values. Touch
 * handlers share pressed and pressedID, and setStage turns a change of stage into events on the
 * widget and the stage.
 */
#include "src/korin/display/UIWidget.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/korin/ClassRecord.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/app/AudioPlayer.hpp"
#include "src/korin/display/Align.hpp"
#include "src/korin/display/Behavior.hpp"
#include "src/korin/display/Stage.hpp"
#include "src/korin/display/UILayer.hpp"

namespace korin::display {

namespace record {
double number(const nlohmann::json& r, const char* key, double fallback) {
    // On a value that is not an object, find gives end(), so the fallback is answered instead of
    // an error.
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<double>() : fallback;
}
bool boolean(const nlohmann::json& r, const char* key, bool fallback) {
    auto it = r.find(key);
    return it != r.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
std::string text(const nlohmann::json& r, const char* key, const std::string& fallback) {
    auto it = r.find(key);
    return it != r.end() && it->is_string() ? it->get<std::string>() : fallback;
}
// Tests presence, not type: a key holding the wrong type still counts, an explicit null does not.
bool has(const nlohmann::json& r, const char* key) {
    auto it = r.find(key);
    return it != r.end() && !it->is_null();
}
std::string subText(const nlohmann::json& r, const char* key, const char* sub) {
    auto it = r.find(key);
    if (it == r.end() || !it->is_object()) return "";
    return text(*it, sub);
}
}  // namespace record

void UIWidget::initialize(const nlohmann::json& rec) {
    construct(rec.is_object() ? rec : nlohmann::json::object());
}

void UIWidget::construct(const nlohmann::json& rec) {
    using namespace record;
    pressed = false;
    pressedID = -1;
    initialized = false;
    data = rec;  // stored before the first property write: node factories read it
    name = text(rec, "name");
    clickSound = text(rec, "clickSound");
    // This write makes the node. A createNode override can rely on data, name and clickSound by
    // now, but not on the fields filled further down.
    setX(number(rec, "x", 0));
    setY(number(rec, "y", 0));
    setAlpha(number(rec, "alpha", 1));
    setScaleX(number(rec, "scaleX", 1));
    setScaleY(number(rec, "scaleY", 1));
    setRotation(number(rec, "rotation", 0));
    setVisible(boolean(rec, "visible", true));
    horizontalAlign = text(rec, "horizontalAlign", Align::NONE);
    left = number(rec, "left", 0);
    center = number(rec, "center", 0);
    right = number(rec, "right", 0);
    verticalAlign = text(rec, "verticalAlign", Align::NONE);
    top = number(rec, "top", 0);
    middle = number(rec, "middle", 0);
    bottom = number(rec, "bottom", 0);
    setAnchorX(number(rec, "anchorX", 0.5));
    setAnchorY(number(rec, "anchorY", 0.5));
    // Reaches the concrete class's setter, with 0 when the record has no width.
    setWidth(number(rec, "width", 0));
    setHeight(number(rec, "height", 0));
    percentWidth = number(rec, "percentWidth", -1);
    percentHeight = number(rec, "percentHeight", -1);
    touchEnabled = boolean(rec, "touchEnabled", false);
    setColor(static_cast<uint32_t>(number(rec, "color", 0xFFFFFF)));
    // Makes x and y mean the lower-left corner; otherwise the node would be placed by its anchor,
    // 0.5 by default.
    cobj()->setIgnoreAnchorPointForPosition(true);
    // The engine node carries the record's name, so a widget can be found in the node tree.
    if (!name.empty()) cobj()->setName(name);
}

std::string UIWidget::classname() const {
    const ClassRecord* rec = classRecord();
    return rec ? rec->classname() : "UIWidget";
}

// A concrete class without its own factory ends here at its first cobj() read, and the message
// names that class.
std::shared_ptr<engine::Node> UIWidget::createNode() {
    assertFail("'" + classname() + "' not implement");
}

const std::shared_ptr<engine::Node>& UIWidget::cobj() {
    // The released flag stops a late read from making a fresh node for a removed widget. The
    // result refers to the member itself, so copy it if the node must outlive releaseNode.
    if (!node_ && !nodeReleased_) node_ = createNode();
    return node_;
}

void UIWidget::releaseNode() {
    node_ = nullptr;
    nodeReleased_ = true;
}

// A removed widget keeps answering its plain accessors with neutral values instead of
// touching a node it no longer has.
#define KZ_NODE_OR(fallback) \
    auto& n = cobj();        \
    if (!n) return fallback;

double UIWidget::getX() {
    KZ_NODE_OR(0) return n->getPositionX();
}
void UIWidget::setX(double x) {
    KZ_NODE_OR() n->setPositionX(x);
}
double UIWidget::getY() {
    KZ_NODE_OR(0) return n->getPositionY();
}
void UIWidget::setY(double y) {
    KZ_NODE_OR() n->setPositionY(y);
}
void UIWidget::setPosition(double x, double y) {
    KZ_NODE_OR() n->setPosition(x, y);
}
engine::Vec2 UIWidget::getPosition() {
    KZ_NODE_OR({}) return n->getPosition();
}
double UIWidget::getScaleX() {
    KZ_NODE_OR(1) return n->getScaleX();
}
void UIWidget::setScaleX(double s) {
    KZ_NODE_OR() n->setScaleX(s);
}
double UIWidget::getScaleY() {
    KZ_NODE_OR(1) return n->getScaleY();
}
void UIWidget::setScaleY(double s) {
    KZ_NODE_OR() n->setScaleY(s);
}
double UIWidget::getRotation() {
    KZ_NODE_OR(0) return n->getRotation();
}
void UIWidget::setRotation(double degrees) {
    KZ_NODE_OR() n->setRotation(degrees);
}
double UIWidget::getAnchorX() {
    KZ_NODE_OR(0.5) return n->getAnchorPoint().x;
}
void UIWidget::setAnchorX(double a) {
    KZ_NODE_OR() n->setAnchorPoint(engine::Vec2(a, n->getAnchorPoint().y));
}
double UIWidget::getAnchorY() {
    KZ_NODE_OR(0.5) return n->getAnchorPoint().y;
}
void UIWidget::setAnchorY(double a) {
    KZ_NODE_OR() n->setAnchorPoint(engine::Vec2(n->getAnchorPoint().x, a));
}
bool UIWidget::getVisible() {
    KZ_NODE_OR(false) return n->isVisible();
}
void UIWidget::setVisible(bool visible) {
    KZ_NODE_OR() n->setVisible(visible);
}
double UIWidget::getAlpha() {
    KZ_NODE_OR(0) return n->getOpacity() / 255.0;
}
void UIWidget::setAlpha(double alpha) {
    KZ_NODE_OR()
    double v = alpha * 255.0;
    // Limited before the cast, because converting an out-of-range double to uint8_t is undefined.
    // Adding 0.5 rounds: alpha 0.5 gives 127.5, stored as 128, and reads back as about 0.502.
    n->setOpacity(static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v + 0.5));
}
uint32_t UIWidget::getColor() {
    KZ_NODE_OR(0) return n->getColorPacked();
}
void UIWidget::setColor(uint32_t color) {
    KZ_NODE_OR() n->setColorPacked(color);
}
double UIWidget::getWidth() {
    KZ_NODE_OR(0) return n->getContentSize().width;
}
void UIWidget::setWidth(double width) {
    KZ_NODE_OR() n->setContentSize(width, n->getContentSize().height);
}
double UIWidget::getHeight() {
    KZ_NODE_OR(0) return n->getContentSize().height;
}
void UIWidget::setHeight(double height) {
    KZ_NODE_OR() n->setContentSize(n->getContentSize().width, height);
}
#undef KZ_NODE_OR

// The link changes before the events go out, so a REMOVED_FORM_STAGE listener already gets nullptr
// from getStage(). Writing the current stage again, or nullptr while on none, raises nothing.
void UIWidget::setStage(const std::shared_ptr<Stage>& stage) {
    auto current = stage_.lock();
    if (stage) {
        if (current == stage) return;
        stage_ = stage;
        // Keeps the widget alive through both dispatches, even if a listener drops the last other
        // reference.
        auto me = self();
        dispatchEvent(Event::ADDED_TO_STAGE);
        stage->dispatchEvent(Event::ADDED_TO_STAGE, me);
    } else if (current) {
        stage_.reset();
        auto me = self();
        dispatchEvent(Event::REMOVED_FORM_STAGE);
        current->dispatchEvent(Event::REMOVED_FORM_STAGE, me);
    }
}

void UIWidget::runCreateComplete() {
    if (createCompleteRan_) return;
    // Set before the hook runs, so a nested call from inside createComplete() returns at once.
    createCompleteRan_ = true;
    createComplete();
}

bool UIWidget::hitRect(double x, double y) {
    return x >= 0 && x <= getWidth() && y >= 0 && y <= getHeight();
}

std::optional<UIWidget::Hit> UIWidget::hit(double x, double y, double, double) {
    if (hitRect(x, y)) return Hit{self(), x, y};
    return std::nullopt;
}

// Further touches are ignored while one is held, so pressedID stays with the first finger. The
// behavior acts before the listeners, and both still see pressed as false.
void UIWidget::touchBegan(double x, double y, int id) {
    if (pressed) return;
    if (behavior) behavior->touchBegan(*this);
    dispatchEvent(TouchEvent::TOUCH_BEGAN, x, y, id);
    pressed = true;
    pressedID = id;
}

void UIWidget::touchMoved(double x, double y, int id) {
    if (behavior) behavior->touchMoved(*this);
    dispatchEvent(TouchEvent::TOUCH_MOVED, x, y, id);
}

void UIWidget::touchEnded(double x, double y, int id) {
    auto keep = self();  // a click handler may remove the widget
    if (behavior) behavior->touchEnded(*this);
    std::shared_ptr<UIWidget> hitWidget;
    // A release outside the rectangle gives neither sound nor CLICK. TOUCH_ENDED follows in both
    // cases and carries the widget only after a click.
    if (UIWidget::hitRect(x, y)) {
        if (!clickSound.empty()) AudioPlayer::playEffect(clickSound);
        dispatchEvent(TouchEvent::CLICK);
        hitWidget = keep;
    }
    dispatchEvent(TouchEvent::TOUCH_ENDED, x, y, id, hitWidget);
    // Cleared last, so CLICK and TOUCH_ENDED listeners still see the widget as pressed.
    pressed = false;
    pressedID = -1;
}

// The rectangle is relative to the unscaled lower-left corner, without x and y. Scaling pivots on
// the anchor: width 100, anchor 0.5 and scale 2 give left = 0.5 * 100 * (1 - 2) = -50 and right =
// -50 + 200 = 150. Rotation is not taken into account.
geom::Bounds UIWidget::getBounds(bool ignoreScale) {
    double sx = ignoreScale ? 1 : getScaleX();
    double sy = ignoreScale ? 1 : getScaleY();
    double w = getWidth(), h = getHeight();
    double l = getAnchorX() * w * (1 - sx);
    double b = getAnchorY() * h * (1 - sy);
    return geom::bounds(l, l + sx * w, b, b + sy * h);
}

// Answers the stage's own bounds when the parent sits directly on the stage, otherwise the
// parent's size from (0, 0). Without a parent the rectangle is empty.
geom::Bounds UIWidget::getRelativeBounds() {
    if (!parent) return geom::bounds(0, 0, 0, 0);
    if (parent->parent && dynamic_cast<Stage*>(parent->parent))
        return static_cast<Stage*>(parent->parent)->bounds;
    return geom::bounds(0, parent->getWidth(), 0, parent->getHeight());
}

void UIWidget::remove() {
    // The pointer from self() keeps the widget alive until removeChild returns. A widget without a
    // parent is left as it is.
    if (parent) parent->removeChild(self());
}

void UIWidget::runAction(const engine::ActionPtr& action) {
    if (auto& n = cobj()) n->runAction(action);
}
void UIWidget::stopAction(const engine::ActionPtr& action) {
    if (auto& n = cobj()) n->stopAction(action.get());
}
void UIWidget::stopActionByTag(int tag) {
    if (auto& n = cobj()) n->stopActionByTag(tag);
}
void UIWidget::stopAllActions() {
    if (auto& n = cobj()) n->stopAllActions();
}
void UIWidget::runSingleAction(const engine::ActionPtr& action) {
    // Stops every action on the node, including those started through runAction.
    stopAllActions();
    runAction(action);
}
void UIWidget::scheduleUpdate(std::function<void(double)> callback, int priority) {
    // On a removed widget the callback is dropped and never runs.
    if (auto& n = cobj()) n->scheduleUpdate(std::move(callback), priority);
}
void UIWidget::unscheduleUpdate() {
    if (auto& n = cobj()) n->unscheduleUpdate();
}

engine::Vec2 UIWidget::convertToNodeSpace(double x, double y) {
    auto& n = cobj();
    // Without a node there is no transform to apply, so the point comes back unchanged.
    return n ? n->convertToNodeSpace(engine::Vec2(x, y)) : engine::Vec2(x, y);
}
engine::Vec2 UIWidget::convertToWorldSpace(double x, double y) {
    auto& n = cobj();
    return n ? n->convertToWorldSpace(engine::Vec2(x, y)) : engine::Vec2(x, y);
}

}  // namespace korin::display
