#pragma once
// The widget base: one engine node per widget, node-backed properties, touch hooks,
// the hit test, bounds, actions, the per-frame callback and the stage attachment events.
//
// Two-phase construction. A widget is made (std::make_shared through the class
// registry) and then initialised with its record by initialize(), which runs the
// construct() chain from UIWidget down to the concrete class. Every class follows the
// one pattern: it overrides construct() and calls its base's construct() first, and it
// overrides createNode() when it owns a node kind of its own. Because construct() runs
// on a complete C++ object, the base's property writes reach the concrete class's
// setters, and the first read of cobj() reaches the concrete node factory.
//
// Positions are the lower-left corner of the unscaled rectangle whatever the anchor;
// scale and rotation pivot on the anchor. Colours are 0xRRGGBB.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/Action.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/korin/EventDispatcher.hpp"
#include "src/korin/Geom.hpp"

namespace korin::display {

class Behavior;
class Stage;
class UILayer;

class UIWidget : public EventDispatcher {
public:
    UIWidget() = default;
    ~UIWidget() override = default;

    // Phase two: a record that is not an object is replaced by an empty one.
    void initialize(const nlohmann::json& record);

    // ---- fields (plain, set from the record by construct) ----
    bool pressed = false;
    int pressedID = -1;
    bool initialized = false;
    nlohmann::json data = nlohmann::json::object();
    std::string name;
    std::string clickSound;
    std::string horizontalAlign;
    double left = 0, center = 0, right = 0;
    std::string verticalAlign;
    double top = 0, middle = 0, bottom = 0;
    double percentWidth = -1, percentHeight = -1;
    bool touchEnabled = false;
    std::shared_ptr<Behavior> behavior;
    // The layer that holds the widget (it owns the widget); nullptr before it is added
    // and after removal.
    UILayer* parent = nullptr;

    // ---- the engine node ----
    // Made by createNode() on first read; nullptr after the widget was removed.
    const std::shared_ptr<engine::Node>& cobj();
    void setCobj(std::shared_ptr<engine::Node> node) { node_ = std::move(node); }
    bool hasNode() const { return node_ != nullptr; }
    // Marks the widget removed: cobj() answers nullptr from now on.
    void releaseNode();

    // ---- node-backed properties ----
    double getX();
    virtual void setX(double x);
    double getY();
    virtual void setY(double y);
    void setPosition(double x, double y);
    engine::Vec2 getPosition();
    double getScaleX();
    virtual void setScaleX(double s);
    double getScaleY();
    virtual void setScaleY(double s);
    double getRotation();
    virtual void setRotation(double degrees);
    double getAnchorX();
    virtual void setAnchorX(double a);
    double getAnchorY();
    virtual void setAnchorY(double a);
    bool getVisible();
    virtual void setVisible(bool visible);
    double getAlpha();
    virtual void setAlpha(double alpha);
    uint32_t getColor();
    virtual void setColor(uint32_t color);
    virtual double getWidth();
    virtual void setWidth(double width);
    virtual double getHeight();
    virtual void setHeight(double height);

    // The stage the widget is on, or nullptr. Writing a stage raises ADDED_TO_STAGE on
    // the widget and then on the stage; writing nullptr while on one raises
    // REMOVED_FORM_STAGE the same way.
    std::shared_ptr<Stage> getStage() const { return stage_.lock(); }
    virtual void setStage(const std::shared_ptr<Stage>& stage);

    // ---- hooks ----
    virtual void dispose() {}
    virtual void createComplete() {}
    // Runs createComplete() the first time only. A tree root built without a parent
    // completes when it is built and again at its first layout pass; the second run would
    // repeat every listener its hook adds.
    void runCreateComplete();
    // Run by a layout after it placed the widget (buttons centre their caption ...).
    virtual void layoutComplete(bool /*recursion*/) {}
    struct Hit {
        std::shared_ptr<UIWidget> widget;
        double x = 0, y = 0;
    };
    // (x, y) in the widget's own space; answers the widget and the point when inside
    // [0, width] x [0, height], edges included.
    virtual std::optional<Hit> hit(double x, double y, double worldX, double worldY);
    bool hitRect(double x, double y);
    virtual void touchBegan(double x, double y, int id);
    virtual void touchMoved(double x, double y, int id);
    virtual void touchEnded(double x, double y, int id);

    geom::Bounds getBounds(bool ignoreScale = false);
    geom::Bounds getRelativeBounds();
    void remove();

    // ---- actions and per-frame callback ----
    void runAction(const engine::ActionPtr& action);
    void stopAction(const engine::ActionPtr& action);
    void stopActionByTag(int tag);
    void stopAllActions();
    void runSingleAction(const engine::ActionPtr& action);
    void scheduleUpdate(std::function<void(double dt)> callback, int priority = 0);
    void unscheduleUpdate();

    engine::Vec2 convertToNodeSpace(double x, double y);
    engine::Vec2 convertToWorldSpace(double x, double y);

    // Widgets named in this widget's layout when it is their naming root (weak: the
    // tree owns them).
    std::map<std::string, std::weak_ptr<UIWidget>> namedWidgets;
    // Widgets of a built tree, with this widget as naming root, whose records name
    // handlers: the widget and its event map (event text -> handler name).
    struct Binding {
        std::weak_ptr<UIWidget> widget;
        nlohmann::json events;
    };
    std::vector<Binding> todoBindings;
    // Listeners bound by ui::bindEvent, per handler object, for ui::unbindEvent.
    struct BoundListener {
        std::weak_ptr<UIWidget> widget;
        std::string event;
        Listener listener;
    };
    std::map<const void*, std::vector<BoundListener>> boundListeners;

    // The registered class name ("UIWidget" for an object made without its record).
    std::string classname() const;
    std::shared_ptr<UIWidget> self() { return std::static_pointer_cast<UIWidget>(shared_from_this()); }

protected:
    // The construction chain; overrides call the base first.
    virtual void construct(const nlohmann::json& record);
    // The node factory of the concrete class.
    virtual std::shared_ptr<engine::Node> createNode();
    // The stage's own link to itself: no attachment events.
    void setStageSilently(const std::shared_ptr<Stage>& stage) { stage_ = stage; }

private:
    std::shared_ptr<engine::Node> node_;
    bool nodeReleased_ = false;
    bool createCompleteRan_ = false;
    std::weak_ptr<Stage> stage_;
};

// Record readers with defaults; a key of another type counts as absent.
namespace record {
double number(const nlohmann::json& r, const char* key, double fallback);
bool boolean(const nlohmann::json& r, const char* key, bool fallback);
std::string text(const nlohmann::json& r, const char* key, const std::string& fallback = "");
bool has(const nlohmann::json& r, const char* key);
// r[key][sub] as a text ("" when absent).
std::string subText(const nlohmann::json& r, const char* key, const char* sub);
}  // namespace record

}  // namespace korin::display
