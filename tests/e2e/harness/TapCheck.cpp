/*
 * Judges a simulated tap twice. Before the touch, playerCanTap walks the shown tree in drawing
 * order and compares the last node drawn at the point with the target. Around the touch, a
 * TouchWitness made beforehand records the tree, and its reached then asks the dispatcher who
 * claimed the touch and relates those nodes to the target through the recorded parents. The drawn
 * boxes also serve drawnCentre and visibleSpot, which choose the point to tap.
 */
#include "tests/e2e/harness/TapCheck.hpp"

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/InputDispatcher.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TextInput.hpp"
#include "platform/engine/label/FontLabel.hpp"
#include "platform/engine/nodes/Layout.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Layout/UIStage.hpp"

namespace e2e {

namespace {

// An axis-aligned rectangle in world points. The default one is empty and neutral in join, so a
// union can start from it; points on the edges count as inside.
struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return right <= left || top <= bottom; }
    bool contains(const engine::Vec2& p) const {
        return left <= p.x && p.x <= right && bottom <= p.y && p.y <= top;
    }
    engine::Vec2 centre() const { return engine::Vec2((left + right) / 2, (bottom + top) / 2); }
    Box join(const Box& b) const {
        if (empty()) return b;
        if (b.empty()) return *this;
        return {std::min(left, b.left), std::min(bottom, b.bottom), std::max(right, b.right),
                std::max(top, b.top)};
    }
};

// The node's content rectangle in world points (the box around its four corners).
Box contentBox(const engine::Node& node) {
    const auto& s = node.getContentSize();
    // Starts inside out so that the first corner sets all four sides. For a rotated node the
    // result is the box around it, which is larger than the node's own shape.
    Box b{1e18, 1e18, -1e18, -1e18};
    for (const auto& c : {engine::Vec2(0, 0), engine::Vec2(s.width, 0), engine::Vec2(0, s.height),
                          engine::Vec2(s.width, s.height)}) {
        const auto p = node.convertToWorldSpace(c);
        b.left = std::min(b.left, double(p.x)), b.right = std::max(b.right, double(p.x));
        b.bottom = std::min(b.bottom, double(p.y)), b.top = std::max(b.top, double(p.y));
    }
    return b;
}

// Whether the node puts something on the screen itself, as the renderer draws it.
bool drawsItself(const engine::Node& node) {
    if (node.getDisplayedOpacity() == 0) return false;
    using engine::NodeKind;
    switch (node.kind()) {
        case NodeKind::Sprite:
        case NodeKind::NineSliceSprite:
        case NodeKind::LoadingBar: {
            const auto& sprite = static_cast<const engine::Sprite&>(node);
            // A frameless sprite is a label's glyph: the label stands for it.
            return sprite.getSpriteFrame() || sprite.isPlaceholder();
        }
        case NodeKind::FontLabel:
        case NodeKind::ProgressTimer:
        case NodeKind::ColorLayer:
        case NodeKind::GradientLayer:
            return true;
        default:
            return false;
    }
}

// A node counts as under itself, so a target that draws its own picture passes the same test as
// one drawn by its children.
bool under(const engine::Node* node, const engine::Node* ancestor) {
    for (; node; node = node->getParent())
        if (node == ancestor) return true;
    return false;
}

const char* kindName(engine::NodeKind kind) {
    using engine::NodeKind;
    switch (kind) {
        case NodeKind::Sprite:
            return "picture";
        case NodeKind::FontLabel:
            return "label";
        case NodeKind::NineSliceSprite:
            return "nine-slice picture";
        case NodeKind::LoadingBar:
            return "bar";
        case NodeKind::ProgressTimer:
            return "progress timer";
        case NodeKind::ColorLayer:
            return "colour layer";
        case NodeKind::GradientLayer:
            return "gradient layer";
        default:
            return "node";
    }
}

// The node's name or kind and size, its caption, and the nearest named ancestor.
std::string describe(const engine::Node& node) {
    std::ostringstream out;
    if (node.getName().empty())
        out << "an unnamed " << kindName(node.kind()) << " of " << node.getContentSize().width << "x"
            << node.getContentSize().height;
    else
        out << "'" << node.getName() << "'";
    if (node.kind() == engine::NodeKind::FontLabel)
        out << " \"" << static_cast<const engine::FontLabel&>(node).getString() << "\"";
    for (const auto* parent = node.getParent(); parent; parent = parent->getParent())
        if (!parent->getName().empty()) {
            out << " in '" << parent->getName() << "'";
            break;
        }
    return out.str();
}

// The last node drawn at the point: the walk follows the renderer's order (children of
// negative order, the node, the others) and skips what a clipping layout cuts away.
// A see-through overlay (under half opaque: a faint banner, a fading shade) hides nothing.
constexpr int kCoveringOpacity = 128;

// Each match overwrites found, so the last one drawn wins. The caller starts with null and may
// walk several roots with the same variable, the lower root first.
void topmostAt(const engine::Node& node, const engine::Vec2& point, const engine::Node& target,
               const engine::Node*& found) {
    if (!node.isVisible()) return;
    // A point outside a clipping layout rules out the whole subtree, including children that reach
    // beyond the layout's box.
    if (node.kind() == engine::NodeKind::Layout &&
        static_cast<const engine::Layout&>(node).isClippingEnabled() && !contentBox(node).contains(point))
        return;
    const auto& children = node.getChildren();
    // The index is shared by both loops: with children of order -1, 0 and 2, the first is visited
    // before the node itself and the other two after it. The first loop stops at the first child
    // that is not negative, so it relies on the children being sorted.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        topmostAt(*children[i], point, target, found);
    // Opacity matters only for nodes outside the target: a foreign picture at 100 is passed over
    // and one at 128 covers, while the target's own picture at 100 still counts as found.
    if (drawsItself(node) && contentBox(node).contains(point) &&
        (node.getDisplayedOpacity() >= kCoveringOpacity || under(&node, &target)))
        found = &node;
    for (; i < children.size(); ++i) topmostAt(*children[i], point, target, found);
}

Box drawnBox(const engine::Node& node) {
    if (!node.isVisible()) return {};
    // A node with a picture of its own is measured by that alone; its children are joined only
    // when it draws nothing itself.
    if (drawsItself(node)) return contentBox(node);
    Box b;
    for (const auto& child : node.getChildren()) b = b.join(drawnBox(*child));
    return b;
}

}  // namespace

// The covering node belongs to an overlay apart from the target that hears touches: its
// nearest listening node (itself or an ancestor) holds no part of the target's branch.
bool listeningOverlay(const engine::Node& cover, const engine::Node& target) {
    // Only the nearest listening node decides, and the climb stops before the root, so a listener
    // on the scene itself never makes the cover an overlay.
    for (const engine::Node* n = &cover; n && n->getParent(); n = n->getParent())
        if (n->hasEventListeners()) return !under(&target, n);
    return false;
}

::testing::AssertionResult playerCanTap(const engine::Vec2& point, const engine::Node& target,
                                        bool* overlay) {
    // Cleared first, so every early return below leaves it false; it becomes true only together
    // with a covered failure.
    if (overlay) *overlay = false;
    auto& director = engine::Director::instance();
    const auto size = director.getVisibleSize();
    if (point.x < 0 || point.y < 0 || point.x > size.width || point.y > size.height)
        return ::testing::AssertionFailure()
               << "the point (" << point.x << ", " << point.y << ") lies outside the " << size.width << "x"
               << size.height << " window";
    // The climb checks that each ancestor is shown and ends with top at the root, which tells
    // below whether the target hangs in a tree that is on the screen.
    const engine::Node* top = &target;
    for (const engine::Node* n = &target; n; n = n->getParent()) {
        if (!n->isVisible()) return ::testing::AssertionFailure() << describe(target) << " is hidden";
        top = n;
    }
    if (top != director.getRunningScene().get() && top != director.getNotificationNode().get())
        return ::testing::AssertionFailure() << describe(target) << " is not on the screen";
    // A tap anywhere on the screen has no widget of its own to be drawn.
    if (&target == director.getRunningScene().get()) return ::testing::AssertionSuccess();
    const engine::Node* found = nullptr;
    topmostAt(*director.getRunningScene(), point, target, found);
    // Walked second so that its pictures replace those found in the scene, as it lies above the
    // scene.
    if (director.getNotificationNode()) topmostAt(*director.getNotificationNode(), point, target, found);
    if (!found)
        return ::testing::AssertionFailure() << "nothing is drawn at (" << point.x << ", " << point.y
                                             << "), where " << describe(target) << " should be";
    if (!under(found, &target)) {
        if (overlay) *overlay = listeningOverlay(*found, target);
        return ::testing::AssertionFailure() << describe(target) << " is covered at (" << point.x << ", "
                                             << point.y << ") by " << describe(*found);
    }
    return ::testing::AssertionSuccess();
}

// Build it before the touch begins: a listener may detach nodes while handling the began, and
// their parents could no longer be read afterwards.
TouchWitness::TouchWitness() {
    auto& director = engine::Director::instance();
    take(director.getRunningScene());
    take(director.getNotificationNode());
}

void TouchWitness::take(const std::shared_ptr<engine::Node>& node) {
    if (!node) return;
    // Holding every node keeps its address from being reused, so the raw pointers in parents_ stay
    // valid keys for the life of the witness.
    kept_.push_back(node);
    for (const auto& child : node->getChildren()) {
        parents_[child.get()] = node.get();
        take(child);
    }
}

// The recorded parent comes first, even if the node has moved since. A kept node without a record
// is a root and has none; a node that was not recorded is asked for its present parent.
const engine::Node* TouchWitness::parentOf(const engine::Node* node) const {
    auto it = parents_.find(node);
    if (it != parents_.end()) return it->second;
    // The screen's roots, and nodes made while the touch was handled.
    return std::find_if(kept_.begin(), kept_.end(), [&](const auto& k) { return k.get() == node; }) !=
                   kept_.end()
               ? nullptr
               : node->getParent();
}

bool TouchWitness::under(const engine::Node* node, const engine::Node* ancestor) const {
    for (; node; node = parentOf(node))
        if (node == ancestor) return true;
    return false;
}

// Either direction counts: a listener may sit on a picture inside the target or on a container
// around it. Siblings are not related.
bool TouchWitness::related(const engine::Node* a, const engine::Node* b) const {
    return under(a, b) || under(b, a);
}

::testing::AssertionResult TouchWitness::reached(int touchId, const engine::Node& target) const {
    const auto claimants = engine::Director::instance().getEventDispatcher().touchClaimantNodes(touchId);
    std::ostringstream took;
    for (const engine::Node* c : claimants) {
        // The pointer form of any_cast gives null when the user data holds another type, so nodes
        // that are no layout stage go on to the check below.
        if (const auto* stage = std::any_cast<std::weak_ptr<UIStage>>(&c->getUserData())) {
            auto s = stage->lock();
            // Asked by touch id, since the stage's claim alone does not tell which control inside
            // it got the touch. A stage that is gone or has no focus leaves this null.
            auto focus = s ? s->get_touch_focus(touchId) : nullptr;
            // The stage gave the touch to the target's control, or the target holds the stage.
            if ((focus && focus->core_ && related(focus->core_.get(), &target)) || under(c, &target))
                return ::testing::AssertionSuccess();
            // The stream position is 0 before the first entry, so the comma appears only between
            // entries.
            took << (took.tellp() ? ", " : "")
                 << (focus && focus->core_ ? describe(*focus->core_) : std::string("a layout stage"));
            continue;
        }
        // A bare touch layer stands for the node that holds it (a button's, a tip's).
        const engine::Node* owner = c;
        // All three conditions are needed: a plain node with children is a container and stands
        // for itself, and a root has no parent to stand for it.
        if (c->kind() == engine::NodeKind::Plain && c->getChildrenCount() == 0 && parentOf(c))
            owner = parentOf(c);
        if (related(owner, &target)) return ::testing::AssertionSuccess();
        took << (took.tellp() ? ", " : "") << describe(*owner);
    }
    // A text field hears the began without claiming it and takes the keyboard.
    auto input = engine::Director::instance().getTextInput().current();
    // Checked after the claimants and even when there are none, because a text field shows up only
    // as the current keyboard input.
    if (const auto* field = dynamic_cast<const engine::Node*>(input.get()); field && related(field, &target))
        return ::testing::AssertionSuccess();
    if (claimants.empty())
        return ::testing::AssertionFailure() << "no one took the touch meant for " << describe(target);
    return ::testing::AssertionFailure()
           << "the touch meant for " << describe(target) << " went to " << took.str();
}

// The drawn box can differ from the content box: a container with a small icon in one corner is
// tapped on the icon, not in its empty middle.
engine::Vec2 drawnCentre(const engine::Node& node) {
    const Box b = drawnBox(node);
    return b.empty() ? contentBox(node).centre() : b.centre();
}

engine::Vec2 visibleSpot(const engine::Node& node) {
    const engine::Vec2 centre = drawnCentre(node);
    if (playerCanTap(centre, node)) return centre;
    Box b = drawnBox(node);
    // With nothing drawn there is no area to search, so the content box's centre is returned and
    // the caller's own check reports the reason.
    if (b.empty()) return centre;
    for (double share : {0.25, 0.45}) {
        const double dx = (b.right - b.left) * share, dy = (b.top - b.bottom) * share;
        for (const auto& [i, j] :
             {std::pair{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}) {
            const engine::Vec2 p(centre.x + i * dx, centre.y + j * dy);
            if (playerCanTap(p, node)) return p;
        }
    }
    return centre;
}

}  // namespace e2e
