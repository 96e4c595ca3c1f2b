/*
 * Builds a window around the screen's centre, puts it on a scene, routes its touches and takes it
 * down again. The constructor notes the scene and map layer of that moment as weak references, and
 * show and close work from those later, so an open window does not keep a departed scene alive.
 * show and close form a pair: one hides the map's players and takes the UI lock, the other
 * reverses both. Sizes live in width_ and height_; the frame builders place the close button from
 * them and the corner getters recompute from them at each call.
 */
#include "src/legacy/Layer/KzLayerView.hpp"

#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzSceneOnScreen.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
constexpr int kCloseButtonZ = 9999;
}

KzLayerView::KzLayerView() {
    const double res = g_res;
    set_enable_touch(true);
    // The handler and the button callbacks below capture a plain this, so they carry a token that
    // expires with the window and test it first. Capturing a strong reference instead would let
    // the window's own handler keep it alive.
    const auto alive = life_token();
    register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            if (alive.expired()) return false;
            // The answer to the began phase decides whether the touch is claimed, so it alone is
            // passed back; moved and ended fall through to false.
            if (phase == PHASE_BEGAN) return on_touch_begin(x, y);
            if (phase == PHASE_MOVED)
                on_touch_move(x, y);
            else if (phase == PHASE_ENDED)
                on_touch_end(x, y);
            return false;
        },
        TOUCH_LAYER_VIEW);
    name_ = "KzLayerView";
    width_ = 700 * res;
    height_ = 630 * res;
    auto scene = KzSceneOnScreen::node();
    scene_ = scene;
    // A weak reference that locks to null cannot tell "made without a scene" from "the scene has
    // gone since". This flag keeps the two apart for show.
    has_scene_ = scene != nullptr;
    scene_id_ = KzSceneOnScreen::id();
    if (auto layer_mng = kz_layer_mng()) map_layer_ = layer_mng->get_layer(SHOW_LAYER_MAP);

    // Starts fully transparent and fades to opacity 50 of 255, about a fifth, in 0.1 s. The added
    // 100 * res makes the layer taller than the screen.
    auto dim =
        std::make_shared<KzLayerColor>(makeColor4(0, 0, 0, 0), g_screen_width, g_screen_height + 100 * res);
    dim->set_position(0, 0);
    add_child(dim);
    dim->run_action(engine::FadeTo::create(0.1, 50));
}

bool KzLayerView::on_touch_begin(double x, double y) {
    if (!touch_begin_func_) return false;
    // Calls a copy, because the function may register new touch functions while it runs, and
    // replacing a std::function during its own call would destroy the code's captured state under
    // it. The moved and ended paths copy for the same reason.
    auto began = touch_begin_func_;
    return began(x, y);
}

void KzLayerView::on_touch_move(double x, double y) {
    if (auto moved = touch_move_func_) moved(x, y);
}

void KzLayerView::on_touch_end(double x, double y) {
    if (auto ended = touch_end_func_) ended(x, y);
}

// Replaces all three functions together: a moved or ended function left out becomes empty and
// drops the one registered before.
void KzLayerView::register_touch_func(BeganFunc began, TouchFunc moved, TouchFunc ended) {
    touch_begin_func_ = std::move(began);
    touch_move_func_ = std::move(moved);
    touch_end_func_ = std::move(ended);
}

void KzLayerView::show() {
    // A window goes to the scene it was made in; only one made with no scene takes the
    // scene current now. A window whose scene has gone is not shown.
    std::shared_ptr<KzNode> scene = has_scene_ ? scene_.lock() : KzSceneOnScreen::node();
    if (!scene) return;
    auto layer_mng = kz_layer_mng();
    // The layer manager's top layer is used only if it hangs on the very scene chosen above; it
    // may belong to another scene by now. In that case, or with no layer manager, the window goes
    // straight onto the scene at the view layer's order.
    auto top = on_top_layer_ && layer_mng ? layer_mng->get_layer(SHOW_LAYER_TOP) : nullptr;
    if (top && top->get_parent() == scene)
        top->add_child(self());
    else
        scene->add_child(self(), SHOW_LAYER_VIEW);
    if (auto map = map_layer_.lock(); map && KzUpcall<KzTownMapLayers>::get())
        KzUpcall<KzTownMapLayers>::get()->set_players_visible(*map, false);
    // Reached only after the window has been added: a window whose scene is gone returns above and
    // takes no lock.
    if (auto* lock = KzUpcall<KzUiLock>::get()) lock->lock_ui();
}

void KzLayerView::close() {
    // Leaving the parent may release the last other reference to the window. This one keeps the
    // members below valid until the method ends.
    auto keep = self();
    remove_from_parent();
    if (auto callback = close_callback_) callback();
    if (auto map = map_layer_.lock(); map && KzUpcall<KzTownMapLayers>::get())
        KzUpcall<KzTownMapLayers>::get()->set_players_visible(*map, true);
    if (auto* lock = KzUpcall<KzUiLock>::get()) lock->unlock_ui();
}

// Shared tail of configUI and configUI_frame. dx and dy are offsets from the screen's centre, and
// the button must not be null. The callers have already resolved width_ and height_, so the two
// optional sizes have no effect here.
void KzLayerView::frame(std::optional<double> width, std::optional<double> height,
                        std::shared_ptr<KzButton> button, double dx, double dy) {
    const LegacyPoint c = g_pos_center;
    ng_center = std::make_shared<KzSprite>();
    ng_center->set_sprite_from_file(std::string(RESOURCE_PATH) + "figure/center_bottom.png");
    ng_center->set_anchor_point(0.5, 0.5);
    ng_center->set_position(c.x, c.y);
    add_child(ng_center);
    close_button_ = std::move(button);
    close_button_->set_position(c.x + dx, c.y + dy);
    // The high order keeps the button above content that a subclass adds later with a lower one.
    add_child(close_button_, kCloseButtonZ);
    (void)width;
    (void)height;
}

// Without arguments and with res 1 the size is 850 by 606, so the button sits 425 - 10 = 415 right
// of the centre and 303 - 100 = 203 above it. Sizes passed in are taken as they are, without
// scaling by res.
void KzLayerView::configUI(std::optional<double> width, std::optional<double> height) {
    const double res = g_res;
    width_ = width.value_or(850 * res);
    height_ = height.value_or(606 * res);
    const auto alive = life_token();
    auto button = std::make_shared<KzButton>(
        "plist", "ui_close.png",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    frame(width, height, std::move(button), width_ / 2 - 10 * res, height_ / 2 - 100 * res);
}

// Differs from configUI in the button's picture and offsets. With the default size and res 2 the
// window is 1700 by 1212, and the button lies 850 - 4 = 846 right and 606 - 180 = 426 up.
void KzLayerView::configUI_frame(std::optional<double> width, std::optional<double> height) {
    const double res = g_res;
    width_ = width.value_or(850 * res);
    height_ = height.value_or(606 * res);
    const auto alive = life_token();
    auto button = std::make_shared<KzButton>(
        "png", std::string(RESOURCE_PATH) + "ui/frame/close.png",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    // The 4 is not scaled by the resolution factor.
    frame(width, height, std::move(button), width_ / 2 - 4, height_ / 2 - 90 * res);
}

// Reads width_ and height_ as they stand, so a subclass sets them before calling this. For 700 by
// 630 at res 1 the button lands 330 right of and 295 above the centre.
void KzLayerView::add_window_frame(const std::string& close_name) {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, c.y + height_ / 2 - 20 * res);
    if (close_button_->core_) close_button_->core_->setName(close_name);
    add_child(close_button_, kCloseButtonZ);
}

LegacyPoint KzLayerView::get_center() const {
    return g_pos_center;
}
LegacyPoint KzLayerView::get_top() const {
    // Y grows upward, so the top is centre plus half the height: 315 above it for a height of 630.
    // The sibling getters follow the same pattern.
    auto c = g_pos_center;
    return {c.x, c.y + height_ / 2};
}
LegacyPoint KzLayerView::get_bottom() const {
    auto c = g_pos_center;
    return {c.x, c.y - height_ / 2};
}
LegacyPoint KzLayerView::get_left() const {
    auto c = g_pos_center;
    return {c.x - width_ / 2, c.y};
}
LegacyPoint KzLayerView::get_left_top() const {
    auto c = g_pos_center;
    return {c.x - width_ / 2, c.y + height_ / 2};
}
LegacyPoint KzLayerView::get_left_bottom() const {
    auto c = g_pos_center;
    return {c.x - width_ / 2, c.y - height_ / 2};
}
LegacyPoint KzLayerView::get_right() const {
    auto c = g_pos_center;
    return {c.x + width_ / 2, c.y};
}
LegacyPoint KzLayerView::get_right_top() const {
    auto c = g_pos_center;
    return {c.x + width_ / 2, c.y + height_ / 2};
}
LegacyPoint KzLayerView::get_right_bottom() const {
    auto c = g_pos_center;
    return {c.x + width_ / 2, c.y - height_ / 2};
}

void KzLayerView::config_button_bg(KzNode& layer, const std::vector<std::string>& frames, double width,
                                   double height, const LegacyPoint& center, int kind) {
    // A position past the end of the list reads as an empty name, so callers may pass fewer than
    // four frames.
    auto name = [&](size_t i) { return i < frames.size() ? frames[i] : std::string(); };
    auto sprite = [&](const std::string& frame, double ax, double ay, double x, double y) {
        auto s = std::make_shared<KzSprite>();
        s->set_sprite_from_frame_name(frame);
        s->set_anchor_point(ax, ay);
        s->set_position(x, y);
        layer.add_child(s);
        return s;
    };
    // A missing or non-positive size counts as 1, which keeps the scale divisions below from
    // dividing by zero.
    auto size_of = [](const std::shared_ptr<KzSprite>& s) {
        auto size = s->get_content_size().value_or(LegacySize{1, 1});
        return LegacySize{size.width > 0 ? size.width : 1, size.height > 0 ? size.height : 1};
    };
    if (name(0).empty()) return;
    auto middle = sprite(name(0), 0.5, 0.5, center.x, center.y);
    const LegacySize ms = size_of(middle);
    // Also serves as the side inset further down: it is how many points one source pixel of the
    // centre picture covers after stretching.
    const double s = width / ms.width;
    middle->set_scaleX(s);
    middle->set_scaleY(height / ms.height);

    // One strip picture serves both borders. The anchors keep it inside the box: the upper copy
    // hangs down from the top border, the lower one stands on the bottom border.
    if (!name(2).empty()) {
        auto top = sprite(name(2), 0.5, 1, center.x, center.y + height / 2);
        auto bottom = sprite(name(2), 0.5, 0, center.x, center.y - height / 2);
        top->set_scaleX(width / size_of(top).width);
        bottom->set_scaleX(width / size_of(bottom).width);
    }
    auto side = [&](double sign) {
        if (name(1).empty()) return;
        // For width 200 and a centre picture 10 wide, s is 20, so the right edge starts at centre
        // + 80 and the left one at centre - 80.
        const double x = center.x + sign * (width / 2 - s);
        auto edge = sprite(name(1), 0, 0.5, x, center.y);
        edge->set_scaleY(height / size_of(edge).height);
        // The anchor is at x 0, so a negative scale mirrors the picture about its starting point
        // and the left edge grows outward to the left.
        if (sign < 0) edge->set_scaleX(-1);
        // Corners depend on the edge: with no side frame the lambda has already returned, even if
        // a corner frame was given.
        if (name(3).empty()) return;
        auto upper = sprite(name(3), 0, 1, x, center.y + height / 2);
        auto lower = sprite(name(3), 0, 0, x, center.y - height / 2);
        if (sign < 0) {
            upper->set_scaleX(-1);
            lower->set_scaleX(-1);
        }
    };
    if (kind != -1) side(1);
    if (kind != 1) side(-1);
}

static KzModuleRegistrar registrar("legacy.Layer.KzLayerView", [] { return std::any{}; });
