#pragma once
// The display node: one element of the scene tree. A parent owns its children
// (std::shared_ptr); the parent link is a raw back pointer that the parent clears when
// it lets the child go. Node kinds (sprites, labels, layers ...) derive from it and
// override the virtual hooks (draw, visit, setContentSize, setOpacity, setColor ...).
//
// Children are kept ordered by local z, then by order of arrival (stable). Draw order:
// children with z < 0, then the node itself, then children with z >= 0; so the last
// child in that order is drawn on top.
//
// A node's actions and scheduled callbacks run only while the node is running (it is
// part of a running scene or of the director's notification node). Removing a node with
// clean-up stops its actions and cancels its scheduled callbacks for the whole subtree.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Geometry.hpp"
#include "platform/engine/core/Scheduler.hpp"

namespace engine {

// The drawn kind of a node: each kind that a renderer draws in its own way answers its own,
// and kinds derived from one of them answer their base's. Renderers read it instead of
// trying one cast after another.
enum class NodeKind : uint8_t {
    Plain,  // draws nothing itself (containers, scenes, layers)
    Sprite,
    FontLabel,
    NineSliceSprite,
    LoadingBar,
    ProgressTimer,
    ColorLayer,
    GradientLayer,
    DrawNode,
    ClippingNode,
    Layout,
};

class Action;
class ActionManager;
class Renderer;
class ShaderProgram;

class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int INVALID_TAG = -1;

    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- tree ----
    virtual void addChild(const std::shared_ptr<Node>& child);
    virtual void addChild(const std::shared_ptr<Node>& child, int localZOrder);
    virtual void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag);
    // Detaches a child; with clean-up its subtree's actions and callbacks end.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    // Removes every child the predicate picks, in one pass over the children (a node with
    // thousands of children loses them in time proportional to their number).
    void removeChildrenIf(const std::function<bool(const Node&)>& pick, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    Node* getParent() const { return parent_; }
    // Ordered by (z, arrival).
    const std::vector<std::shared_ptr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    std::shared_ptr<Node> getChildByTag(int tag) const;
    std::shared_ptr<Node> getChildByName(const std::string& name) const;
    // Shared handle to this node (nullptr when it is not owned by a shared_ptr).
    std::shared_ptr<Node> shared() { return weak_from_this().lock(); }

    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // ---- geometry ----
    virtual void setPosition(const Vec2& p);
    void setPosition(double x, double y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(double x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(double y) { setPosition(Vec2(position_.x, y)); }
    double getPositionX() const { return position_.x; }
    double getPositionY() const { return position_.y; }

    // Fractions of the content size (0..1).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    // When set, the position places the lower-left corner whatever the anchor; the
    // anchor then only pivots scale, rotation and skew.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    void setContentSize(double w, double h) { setContentSize(Size(w, h)); }
    virtual const Size& getContentSize() const { return size_; }

    void setScale(double s) { setScale(s, s); }
    virtual void setScale(double sx, double sy);
    void setScaleX(double sx) { setScale(sx, scaleY_); }
    void setScaleY(double sy) { setScale(scaleX_, sy); }
    // The x scale (the two are the same for a uniformly scaled node).
    double getScale() const { return scaleX_; }
    double getScaleX() const { return scaleX_; }
    double getScaleY() const { return scaleY_; }
    virtual void setRotation(double degrees);
    double getRotation() const { return rotation_; }
    void setSkewX(double degrees);
    void setSkewY(double degrees);
    double getSkewX() const { return skewX_; }
    double getSkewY() const { return skewY_; }
    // The turn about the node's own vertical axis through its anchor point, in degrees: 0 faces
    // the viewer, 90 shows the edge, 180 the back (mirrored). A positive turn first brings the
    // right edge nearer the viewer. It is not part of the node-to-parent transform: the renderer
    // draws the node and its children turned, in perspective while the director's projection is
    // Projection::_3D and flat (the width following the cosine) otherwise.
    void setRotationY(double degrees) { rotationY_ = degrees; }
    double getRotationY() const { return rotationY_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // ---- opacity and colour ----
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the parent's displayed opacity / 255 when the parent cascades.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(const Color3& color);
    void setColor(uint8_t r, uint8_t g, uint8_t b) { setColor(Color3(r, g, b)); }
    // Packed r x 65536 + g x 256 + b.
    void setColorPacked(uint32_t packed) { setColor(Color3::fromPacked(packed)); }
    const Color3& getColor() const { return color_; }
    uint32_t getColorPacked() const { return color_.packed(); }
    const Color3& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // ---- transforms ----
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // Points in node space are relative to the lower-left corner of the content box;
    // the AR forms are relative to the anchor point.
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // The content box mapped into the parent's space (axis-aligned hull).
    Rect getBoundingBox() const;

    // ---- actions ----
    // Starts the action on this node; answers it (for stopAction and tags).
    std::shared_ptr<Action> runAction(std::shared_ptr<Action> action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    // A node can be given its own action manager and scheduler (battle sprites step
    // theirs with the battle's clock). Moving a node with running actions to another
    // manager drops those actions.
    void setActionManager(std::shared_ptr<ActionManager> manager);
    const std::shared_ptr<ActionManager>& getActionManager() const { return actionManager_; }
    void setScheduler(std::shared_ptr<Scheduler> scheduler);
    const std::shared_ptr<Scheduler>& getScheduler() const { return scheduler_; }

    // ---- scheduling ----
    // The node's one per-frame update: the virtual update(dt), or the given callback.
    // Installing another replaces it. Lower priority runs earlier.
    void scheduleUpdate(int priority = 0);
    void scheduleUpdate(std::function<void(double dt)> callback, int priority = 0);
    void unscheduleUpdate();
    // Repeating callback every `interval` seconds (0: every frame).
    ScheduleId schedule(std::function<void(double dt)> callback, double interval = 0);
    // One call after `delay` seconds.
    ScheduleId scheduleOnce(std::function<void(double dt)> callback, double delay);
    void unschedule(ScheduleId id);
    void unscheduleAllCallbacks();
    virtual void update(double dt);

    // ---- life cycle ----
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and scheduled callbacks of the whole subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Pauses or resumes this node's actions and callbacks (onExit / onEnter do this).
    void pause();
    void resume();

    // ---- user data ----
    void setUserData(std::any data) { userData_ = std::move(data); }
    std::any& getUserData() { return userData_; }
    const std::any& getUserData() const { return userData_; }

    // ---- drawing ----
    virtual NodeKind kind() const { return NodeKind::Plain; }
    // The shader program the node draws with; nullptr means the engine's plain textured
    // program. Every node kind has the slot, so a program set on any node reaches the
    // renderer; kinds that draw through children (battle sprites) pass it on by overriding.
    virtual void setGLProgram(std::shared_ptr<ShaderProgram> program) { program_ = std::move(program); }
    const std::shared_ptr<ShaderProgram>& getGLProgram() const { return program_; }
    // Walks the subtree in draw order; skips invisible nodes. `parentToWorld` is the
    // parent's node-to-world transform.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws this node alone with its node-to-world transform. Nothing in the base.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // Children in order, sorting first when an insertion or z change left them unsorted.
    void sortAllChildren() const;
    // Arrival counter of this node among its siblings (for stable z ordering).
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // Bookkeeping for the event dispatcher: set while a listener is bound to this node,
    // so that a node's destruction removes its listeners without scanning all of them.
    void setHasEventListeners(bool has) { hasEventListeners_ = has; }
    bool hasEventListeners() const { return hasEventListeners_; }

protected:
    // Recomputes displayed opacity / colour of this node and, when cascading, its
    // subtree. Kinds that keep derived state override these (call the base first).
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3& parentColor);
    void insertChild(const std::shared_ptr<Node>& child, int z);
    void detachChild(size_t index, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<std::shared_ptr<Node>> children_;
    mutable bool childrenDirty_ = false;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;

    bool visible_ = true;

    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3 color_;
    Color3 displayedColor_;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool hasEventListeners_ = false;
    bool hasScheduled_ = false;
    std::any userData_;
    std::shared_ptr<ShaderProgram> program_;
    std::shared_ptr<ActionManager> actionManager_;
    std::shared_ptr<Scheduler> scheduler_;
    std::function<void(double)> updateCallback_;
    int updatePriority_ = 0;

private:
    // Geometry, set only through the setters above: each of them marks the node-to-parent
    // transform for recomputing, so a node that does not move costs no trigonometry.
    AffineTransform computeNodeToParentTransform() const;
    void geometryChanged() { toParentDirty_ = true; }
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    bool ignoreAnchor_ = false;
    double scaleX_ = 1, scaleY_ = 1;
    double rotation_ = 0;
    double skewX_ = 0, skewY_ = 0;
    double rotationY_ = 0;
    mutable bool toParentDirty_ = true;
    mutable AffineTransform toParent_;
};

}  // namespace engine
