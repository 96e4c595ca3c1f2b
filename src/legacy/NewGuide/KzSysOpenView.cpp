/*
 * Builds the new-feature pop-up and the dimmed layer its icon later flies over. The view is filled
 * by set_open_sys and put in a scene by show(); a tap on the icon or the timer then leads to the
 * same close(). Closing runs the callback that starts the flight, and the UI lock is held from
 * show() until the end of close().
 */
#include "src/legacy/NewGuide/KzSysOpenView.hpp"

#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/NewGuide/KzFrameLoop.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

constexpr double kFontSize = 22;

std::shared_ptr<KzSprite> frame_sprite(const std::string& name) {
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_sprite_from_frame_name(name);
    return sprite;
}

}  // namespace

KzSysOpenView::KzSysOpenView() {
    name_ = "KzSysOpenView";
    // Accepts every touch, wherever it falls.
    register_touch_func([](double, double) { return true; });
}

void KzSysOpenView::set_open_sys(const KzUIButtonRow& row, const std::string& desc) {
    const LegacyPoint c = g_pos_center;
    config_button_bg(*this, KzResourceName::BUTTONBG_1, 180, 30, {c.x, c.y + 120});
    auto title = std::make_shared<KzLabelTTF>(TITLE, "Arial", kFontSize);
    title->set_color(KzColor::create(KzColor::TITLE));
    title->set_position(c.x, c.y + 120);
    add_child(title, 2);

    auto glow = frame_sprite("ui_gzbg.png");
    glow->set_position(c.x, c.y + 30);
    add_child(glow, 1);
    // The side pieces and the ring are children of the glow and use its own space; with no known
    // size they gather at its lower-left corner.
    const auto size = glow->get_content_size().value_or(LegacySize{});
    auto left = frame_sprite("frameui_opensys_bg");
    left->set_anchor_point(1, 0);
    left->set_position(0, 0);
    glow->add_child(left);
    auto right = frame_sprite("frameui_opensys_bg");
    right->set_anchor_point(1, 0);
    // Mirrored about its anchor, so it reaches out to the right.
    right->set_scaleX(-1);
    right->set_position(size.width, 0);
    glow->add_child(right);
    auto ring = frame_sprite("frameui_opensys_quan");
    ring->set_position(size.width / 2, size.height / 2);
    glow->add_child(ring);

    // The button and the timer hold the view weakly: the view owns the button, and the timer may
    // fire after the view is gone. The view must already be in a shared pointer here, so this
    // cannot run from the constructor.
    const std::weak_ptr<KzSysOpenView> weak = std::static_pointer_cast<KzSysOpenView>(shared_from_this());
    icon_ = std::make_shared<KzButton>(
        "plist", row.res,
        [weak] {
            if (auto view = weak.lock()) view->close();
        },
        TOUCH_LAYER_VIEW);
    icon_->set_position(c.x, c.y + 30);
    add_child(icon_, 3);

    auto description = std::make_shared<KzLabelTTF>(desc.empty() ? " " : desc, "Arial", kFontSize);
    description->set_color(KzColor::create(KzColor::TITLE));
    // 120 below the icon, so 90 below the screen centre.
    description->set_position(c.x, c.y + 30 - 120);
    add_child(description, 2);

    guidesprite_ = frame_sprite("frameui_guide_hand");
    // Hung by the middle of its top edge, so the position is where the top of the hand stands, 30
    // right of the icon's centre.
    guidesprite_->set_anchor_point(0.5, 1);
    guidesprite_->set_position(c.x + 30, c.y + 30);
    KzFrameLoop::pulse(*guidesprite_);
    add_child(guidesprite_, 4);

    // The time runs from here and not from show(), so any delay between the two shortens the
    // display.
    close_timer_ = KzTimerMng::add_timer(CLOSE_SECONDS, [weak](double) {
        if (auto view = weak.lock()) view->close();
    });
}

void KzSysOpenView::show() {
    if (auto quests = kz_quest_controller()) quests->close_npcview();
    // A scene that was set but has since gone is not replaced by the current one: the view is then
    // not shown and takes no lock.
    std::shared_ptr<KzNode> scene = has_scene_ ? scene_.lock() : kz_current_scene();
    if (!scene) return;
    scene->add_child(self(), SHOW_LAYER_VIEW);
    if (auto guide = kz_new_guide()) guide->lock_ui();
}

void KzSysOpenView::close() {
    // The tap and the timer can both arrive; the second call stops here, so the callback runs
    // once.
    if (closed_) return;
    closed_ = true;
    // Leaving the parent and the callback, which resets the controller's pointer, can drop the
    // last other references, while members are still used below.
    auto keep = self();
    remove_from_parent();
    if (auto callback = close_callback_) callback();
    if (close_timer_) {
        KzTimerMng::del_timer(close_timer_);
        close_timer_.reset();
    }
    if (auto guide = kz_new_guide()) guide->unlock_ui();
}

// ---- the flight layer ----

std::shared_ptr<KzSysOpenSpriteLayer> KzSysOpenSpriteLayer::create() {
    auto layer = std::make_shared<KzSysOpenSpriteLayer>();
    // Separate from the constructor because build() needs shared_from_this, which works only once
    // a shared pointer owns the layer.
    layer->build();
    return layer;
}

KzSysOpenSpriteLayer::KzSysOpenSpriteLayer() {
    name_ = "KzSysOpenSpriteLayer";
}

void KzSysOpenSpriteLayer::build() {
    auto dim = std::make_shared<KzLayerColor>(LegacyColor{0, 0, 0, 100}, g_screen_width + 100,
                                              g_screen_height + 100);
    add_child(dim);
    // The layer's origin moves to the screen's lower-left point, which is why fly_to_bar subtracts
    // that point from its positions.
    set_position(g_pos_leftBottom.x, g_pos_leftBottom.y);
    const std::weak_ptr<KzSysOpenSpriteLayer> weak =
        std::static_pointer_cast<KzSysOpenSpriteLayer>(shared_from_this());
    set_enable_touch(true);
    // Only the start of a touch is passed to on_touch_begin; other phases, or a layer already
    // gone, answer false.
    register_touch_handler(
        [weak](const std::string& phase, double x, double y, int) {
            auto layer = weak.lock();
            return layer && phase == PHASE_BEGAN && layer->on_touch_begin(x, y);
        },
        TOUCH_LAYER_GUIDE);
}
