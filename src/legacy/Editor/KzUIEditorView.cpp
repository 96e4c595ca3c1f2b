/*
 * Builds the editing bar in code and passes values both ways between its fields and the session's
 * store. The update methods write names, coordinates and a colour id into the bar, while the
 * button actions parse the field texts and hand the numbers to the store, which does the moving
 * and colouring. The store is looked up again at each use and may be absent, so its callers test
 * it first. Two pieces of state steer the touches: the store's running flag, flipped by the start
 * button, and the last drag point, which is set only while a drag is under way.
 */
#include "src/legacy/Editor/KzUIEditorView.hpp"

#include <cmath>
#include <cstdlib>

#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Configure.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Editor/KzUIEditor.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzTextFieldTTF.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

constexpr const char* STORE_MODULE = "editor";

// Rounds down to a whole number, so 12.9 shows as "12" and -0.5 as "-1". The fields are also the
// source for on_pos, so confirming an untouched field sends the rounded value, not the exact one.
std::string number_text(double v) {
    return std::to_string(static_cast<long long>(std::floor(v)));
}

// Does nothing for a button that was not created or has no layer, so callers need not check
// either.
void switch_touch(const std::shared_ptr<KzButton>& button, bool flag) {
    if (button && button->layer_) button->layer_->set_enable_touch(flag);
}

}  // namespace

KzUIEditor* KzUIEditorView::store() {
    return KzSession::get<KzUIEditor>("KzUIEditor").get();
}

// The view must be held by a shared_ptr before config_view runs, because that calls
// shared_from_this; this is why the building is not done in the constructor. The store keeps only
// a weak reference, so the caller has to keep the returned view alive.
std::shared_ptr<KzUIEditorView> KzUIEditorView::create() {
    auto view = std::make_shared<KzUIEditorView>();
    if (auto* s = store()) s->set_view(view);
    view->config_view();
    return view;
}

KzUIEditorView::KzUIEditorView() = default;

void KzUIEditorView::config_view() {
    bg_ = std::make_shared<KzLayerColor>(LegacyColor{0, 0, 100, 100}, 0.98 * g_screen_width, 100.0);
    add_child(bg_);
    bg_->set_visible(false);
    // The bar is placed before anything goes onto it: when every element is editable, its
    // own handle then lies under the bar's buttons, fields and their handles.
    if (auto* s = store()) s->set_editor(*bg_, STORE_MODULE, "bg", true, std::nullopt);
    const std::string pic = Configure::get("RESOURCE_PATH") + "ui/btn1.png";
    // The callbacks hold the view weakly. The view owns its buttons, so a strong pointer inside
    // their callbacks would form a cycle and the view would never be freed.
    std::weak_ptr<KzUIEditorView> weak = std::static_pointer_cast<KzUIEditorView>(shared_from_this());
    // Turns a member function into a button callback that does nothing once the view is gone.
    auto call = [weak](void (KzUIEditorView::*method)()) {
        return [weak, method] {
            if (auto self = weak.lock()) ((*self).*method)();
        };
    };

    // The start button is a child of the view and not of the bar, so it stays visible while the
    // bar is hidden and can bring it back.
    const LegacyPoint left_top = get_left_top();
    start_btn_ = add_button("png", pic, call(&KzUIEditorView::on_start), -2,
                            store() && store()->is_running() ? "Stop" : "Start", std::nullopt, std::nullopt,
                            {left_top.x + 80, left_top.y - 50});
    const LegacyPoint bar_lb = bg_->get_left_bottom();
    save_btn_ = bg_->add_button("png", pic,
                                [] {
                                    if (auto* s = store()) s->save();
                                },
                                -2, "save", std::nullopt, std::nullopt, {bar_lb.x + 900, bar_lb.y + 55});

    // The (0, 0) positions from here on are placeholders; the set_editor calls below place these
    // elements from their store entries.
    moudle_ttf_ = bg_->add_label_ttf("moudle...", 25, {0, 0}, 1);
    name_ttf_ = bg_->add_label_ttf("name...", 25, {0, 0}, 1);
    auto x_ttf = bg_->add_label_ttf("x:", 30, {0, 0}, 1);
    auto y_ttf = bg_->add_label_ttf("y:", 30, {0, 0}, 1);
    auto width_ttf = bg_->add_label_ttf("color:", 30, {0, 0}, 1);
    x_field_ =
        std::make_shared<KzTextFieldTTF>("xxxxxxx", LegacySize{220, 50}, std::nullopt, std::nullopt, 30);
    y_field_ =
        std::make_shared<KzTextFieldTTF>("yyyyyyy", LegacySize{220, 50}, std::nullopt, std::nullopt, 30);
    color_field_ =
        std::make_shared<KzTextFieldTTF>("XX", LegacySize{220, 50}, std::nullopt, std::nullopt, 30);
    for (const auto& field : {x_field_, y_field_, color_field_}) bg_->add_child(field);
    x_field_->set_position(g_pos_top.x + 200, g_pos_top.y - 50);
    y_field_->set_position(g_pos_top.x + 200, g_pos_top.y - 100);
    pos_btn_ = bg_->add_button("png", pic, call(&KzUIEditorView::on_pos), TOUCH_LAYER_TOP - 20, "ok",
                               std::nullopt, std::nullopt, {0, 0});
    size_btn_ = bg_->add_button("png", pic, call(&KzUIEditorView::on_color), TOUCH_LAYER_TOP - 20, "ok",
                                std::nullopt, std::nullopt, {0, 0});

    if (auto* s = store()) {
        // The strings are the keys of the store entries and need not match the variables: the
        // colour label and field are kept under "width_ttf" and "width_field". Renaming a key here
        // cuts the element off from its saved position.
        const std::pair<std::shared_ptr<KzNode>, const char*> placed[] = {
            {moudle_ttf_, "moudle_ttf"}, {name_ttf_, "name_ttf"},  {x_field_, "x_field"},
            {y_field_, "y_field"},       {x_ttf, "x_ttf"},         {y_ttf, "y_ttf"},
            {pos_btn_, "pos_btn"},       {width_ttf, "width_ttf"}, {color_field_, "width_field"},
            {size_btn_, "size_btn"}};
        for (const auto& [node, name] : placed)
            if (node) s->set_editor(*node, STORE_MODULE, name, true, std::nullopt);
    }

    // The bar starts hidden, so its layer and buttons start without touch as well; on_start turns
    // the layer and the save button on.
    set_enable_touch(false);
    switch_touch(save_btn_, false);
    switch_touch(pos_btn_, false);
    switch_touch(size_btn_, false);
    // Only the answer to "began" carries meaning: true claims the touch. The other phases act on
    // the view and return false.
    register_touch_handler(
        [weak](const std::string& phase, double x, double y, int) {
            auto self = weak.lock();
            if (!self) return false;
            if (phase == "began") return self->on_touch_begin(x, y);
            if (phase == "moved") self->on_touch_move(x, y);
            if (phase == "ended") self->on_touch_end(x, y);
            return false;
        },
        TOUCH_LAYER_TOP - 10);
}

void KzUIEditorView::update_name(const std::string& module, const std::string& name) {
    if (moudle_ttf_) moudle_ttf_->set_string(module);
    if (name_ttf_) name_ttf_->set_string(name);
}

void KzUIEditorView::update_pos(double x, double y) {
    if (x_field_) x_field_->set_string(number_text(x));
    if (y_field_) y_field_->set_string(number_text(y));
}

// The bar has no width or height field, so a reported size is dropped.
void KzUIEditorView::update_size(double, double) {}

// An element without a colour id shows as 0.
void KzUIEditorView::update_color(std::optional<int> color_id) {
    if (color_field_) color_field_->set_string(std::to_string(color_id.value_or(0)));
}

void KzUIEditorView::on_start() {
    auto* s = store();
    if (!s) return;
    // The new state is derived from the store's flag, not from a copy in the view, so the bar, the
    // button text and the store cannot drift apart.
    const bool running = !s->is_running();
    s->start(running);
    bg_->set_visible(running);
    set_enable_touch(running);
    switch_touch(save_btn_, running);
    if (start_btn_) start_btn_->set_string(running ? "Stop" : "Start");
}

void KzUIEditorView::on_pos() {
    const std::string x = x_field_->get_string(), y = y_field_->get_string();
    trace("change_pos:" + x + " , " + y);
    // atof reads the leading number and yields 0 for text that has none, so an empty field means
    // coordinate 0.
    if (auto* s = store()) s->set_pos(std::atof(x.c_str()), std::atof(y.c_str()));
}

void KzUIEditorView::on_color() {
    if (auto* s = store()) s->set_color_id(std::atoi(color_field_->get_string().c_str()));
}

bool KzUIEditorView::on_touch_begin(double x, double y) {
    // A touch outside the bar is declined.
    if (!bg_ || !bg_->is_in_pos(x, y)) return false;
    // A touch on the x or y field opens the keyboard and returns before move_ is set, so moving
    // the finger afterwards does not drag the bar.
    if (x_field_->is_in_pos(x, y)) {
        x_field_->attach_with_ime();
        return true;
    }
    if (y_field_->is_in_pos(x, y)) {
        y_field_->attach_with_ime();
        return true;
    }
    if (color_field_->is_in_pos(x, y)) color_field_->attach_with_ime();
    start_ = LegacyPoint{x, y};
    move_ = start_;
    return true;
}

void KzUIEditorView::on_touch_move(double x, double y) {
    if (!move_) return;
    // Moves by the step since the last point, not since the start: from (100, 50) to (110, 45) the
    // bar shifts by (10, -5), and the next step counts from (110, 45).
    bg_->run_action(engine::MoveBy::create(0.01, x - move_->x, y - move_->y));
    move_ = LegacyPoint{x, y};
}

void KzUIEditorView::on_touch_end(double, double) {
    start_.reset();
    move_.reset();
}

namespace {
// Registers the module name with an empty value; the class itself is reached through its header.
const KzModuleRegistrar reg_view("legacy.Editor.KzUIEditorView", [] { return std::any{}; });
}  // namespace
