/*
 * Turns touches on a coloured layer into moves of the element it is attached to. init_editor ties
 * the two together, takes over the element's size and registers the touch handler. A touch then
 * focuses the element through the session's store, and each move shifts it by the finger's step
 * and reports the new position there. The element is held weakly, so the handle never keeps it
 * alive.
 */
#include "src/legacy/Editor/KzLayerEditor.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Editor/KzUIEditor.hpp"
#include "src/legacy/GlobalDefine.hpp"

namespace {
// Looked up at each use, so the handle follows the session's present store; the result can be null
// and callers test it.
KzUIEditor* store() {
    return KzSession::get<KzUIEditor>("KzUIEditor").get();
}
}  // namespace

KzLayerEditor::KzLayerEditor(const LegacyColor& color, double width, double height)
    : KzLayerColor(color, width, height) {
    name_ = "KzLayerEditor";
}

void KzLayerEditor::init_editor(const std::shared_ptr<KzNode>& element, const std::string& element_name) {
    node_ = element;
    element_name_ = element_name;
    priority_ = TOUCH_LAYER_TOP;
    // An element without a content size leaves the handle at the size it was constructed with.
    if (auto size = element->get_content_size()) set_content_size(size->width, size->height);
    set_anchor_point(0.5, 0.5);
    const bool running = store() && store()->is_running();
    set_enable_touch(running);
    set_visible(running);
    // The handler is kept with this layer, so a strong pointer would make the layer hold itself.
    // shared_from_this also means that init_editor cannot run from the constructor.
    std::weak_ptr<KzLayerEditor> weak = std::static_pointer_cast<KzLayerEditor>(shared_from_this());
    register_touch_handler(
        [weak](const std::string& phase, double x, double y, int) {
            auto self = weak.lock();
            if (!self) return false;
            if (phase == PHASE_BEGAN) return self->on_touch_begin(x, y);
            if (phase == PHASE_MOVED) self->on_touch_move(x, y);
            if (phase == PHASE_ENDED) self->on_touch_end(x, y);
            // Only a began touch that hits the handle answers true.
            return false;
        },
        priority_ - 1);
    set_focus(false);
    start_.reset();
    move_.reset();
}

void KzLayerEditor::set_enable_touch(bool flag) {
    if (core_) setLayerTouchEnabled(core_, flag);
}

void KzLayerEditor::register_touch_handler(LegacyTouchCallback callback, int priority) {
    if (core_) registerLayerTouchHandler(core_, std::move(callback), false, priority, true);
}

// The true branch calls the store, which in turn calls set_focus(false) on the previous handle.
// The false branch must not call the store back, or the two would loop.
void KzLayerEditor::set_focus(bool flag) {
    if (flag) {
        auto element = node_.lock();
        if (store() && element) store()->focus_on(element);
        set_color({255, 0, 0, std::nullopt});
        set_opacity(100);
    } else {
        set_color({0, 255, 0, std::nullopt});
        set_opacity(50);
    }
}

bool KzLayerEditor::on_touch_begin(double x, double y) {
    if (!is_in_pos(x, y)) return false;
    start_ = LegacyPoint{x, y};
    move_ = start_;
    set_focus(true);
    trace("touch_editor");
    return true;
}

void KzLayerEditor::on_touch_move(double x, double y) {
    auto element = node_.lock();
    // move_ is set only between a begin that hit and its end, so stray moves are ignored.
    if (!move_ || !element || element->is_removed()) return;
    // The element jumps to the finger at once: the recorded position is then the one shown.
    const LegacyPoint p = element->get_point_position();
    // Moves by the step since the last event: an element at x 40 goes to 47 when the finger goes
    // from 100 to 107.
    const double nx = p.x + (x - move_->x);
    const double ny = p.y + (y - move_->y);
    element->set_position(nx, ny);
    // A batch element's handle is not its child and does not follow by itself. For an element at x
    // 200 with width 60 it goes to 170.
    if (element->is_batch_) {
        auto size = element->get_content_size().value_or(LegacySize{});
        set_position(nx - size.width / 2, ny - size.height / 2);
    }
    if (store()) store()->update_pos(nx, ny);
    move_ = LegacyPoint{x, y};
}

void KzLayerEditor::on_touch_end(double, double) {
    start_.reset();
    move_.reset();
}
