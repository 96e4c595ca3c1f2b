#pragma once
// The translucent drag handle the position editor attaches to each unlocked element.
// Touching it makes its element the current one of the store; dragging moves the element
// and records the new position. Its touch and visibility follow the store's running state.
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/LegacyTouch.hpp"

class KzLayerEditor : public KzLayerColor {
public:
    KzLayerEditor(const LegacyColor& color, double width, double height);

    void init_editor(const std::shared_ptr<KzNode>& element, const std::string& element_name);
    void set_enable_touch(bool flag);
    void register_touch_handler(LegacyTouchCallback callback, int priority);
    // True: the store focuses the element, red at opacity 100. False: green at opacity 50.
    void set_focus(bool flag);
    bool on_touch_begin(double x, double y);
    void on_touch_move(double x, double y);
    void on_touch_end(double x, double y);

    std::weak_ptr<KzNode> node_;
    // The element's name (the node's own name_ stays its kind tag).
    std::string element_name_;
    int priority_ = 0;
    std::optional<LegacyPoint> start_;
    std::optional<LegacyPoint> move_;
};
