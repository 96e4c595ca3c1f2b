#pragma once
// Whether a player could make a tap: every tap entry point of GameClient asks these before and
// right after the touch begins.
//
// Before: the point lies inside the window; the target and all its ancestors are shown; and
// the topmost node drawn at the point (in drawing order, among shown, not fully transparent
// pictures, labels and colour layers; one under half opaque is seen through) belongs to the target: the
// target itself or a node under it. So a widget under another window, under a label or off its own picture
// cannot be tapped. After the began: the touch dispatch gave the touch to the target: one of the claiming
// listeners' nodes is the target, holds it or lies under it (a listener's bare touch layer
// stands for the node that holds it), and a claiming layout stage focused the target's
// control; or a text field under the target took the keyboard (it hears touches without
// claiming them).
#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/Geometry.hpp"

namespace engine {
class Node;
}

namespace e2e {

// With `overlay`, a target covered only by an overlay of its own that hears touches (a guide's
// glow and hand over the button it points at, a layer that lets touches pass) is reported
// there: the tap may go ahead, and counts when the touch then reaches the target.
::testing::AssertionResult playerCanTap(const engine::Vec2& point, const engine::Node& target,
                                        bool* overlay = nullptr);

// The screen's node tree as it stood just before a touch began, kept alive: a listener may
// close its window (or the whole scene) while it handles the began, and the relations are
// judged as the player saw them.
class TouchWitness {
public:
    TouchWitness();
    ::testing::AssertionResult reached(int touchId, const engine::Node& target) const;

private:
    bool under(const engine::Node* node, const engine::Node* ancestor) const;
    bool related(const engine::Node* a, const engine::Node* b) const;
    const engine::Node* parentOf(const engine::Node* node) const;
    void take(const std::shared_ptr<engine::Node>& node);

    std::unordered_map<const engine::Node*, const engine::Node*> parents_;
    std::vector<std::shared_ptr<engine::Node>> kept_;
};

// The centre of what the node draws: its own picture, or the box of the shown pictures under
// it; the centre of its content box when it draws nothing.
engine::Vec2 drawnCentre(const engine::Node& node);
// Where a player taps the node: the centre of what it draws, or, when something lies on the
// centre (a guide's pointing hand, a badge), the first visible spot of two rings of points
// around it (a quarter and nearly half of its size out); the centre when none is.
engine::Vec2 visibleSpot(const engine::Node& node);

}  // namespace e2e
