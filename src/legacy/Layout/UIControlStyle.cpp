/*
 * Supplies the press hooks: do-nothing defaults from the constructor and one shared style that
 * animates the control's scale.
 */
#include "src/legacy/Layout/UIControlStyle.hpp"

#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/Layout/UIControl.hpp"

UIControlStyle::UIControlStyle()
    : touch_began([](UIControl&) {}), touch_moved([](UIControl&) {}), touch_ended([](UIControl&) {}) {}

const std::shared_ptr<UIControlStyle>& UIControlStyle::Scale() {
    // Built on the first call and handed out ever after, so changing a hook on it affects every
    // control using it.
    static const std::shared_ptr<UIControlStyle> scale = [] {
        auto s = std::make_shared<UIControlStyle>();
        s->touch_began = [](UIControl& c) { c.run_action(engine::ScaleTo::create(0.1, 1.3, 1.3)); };
        s->touch_moved = nullptr;
        s->touch_ended = [](UIControl& c) { c.run_action(engine::ScaleTo::create(0.1, 1, 1)); };
        return s;
    }();
    return scale;
}
