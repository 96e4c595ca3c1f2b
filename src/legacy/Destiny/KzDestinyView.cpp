/*
 * Builds the star chart window and turns a drag of an orb into a move, equip or merge request to
 * the destiny controller. The window draws places once, then fills them with orb sprites from the
 * model, kept in one list for the bag and one for the orbit. A drag runs from on_touch_begin
 * through on_touch_end to a drop method, which checks the rules and sends the move.
 * touch_stage_lock_ blocks a new drag until put_back or show_model sets it to idle. hit_button_
 * remembers the place dropped on, so that hit_button_gz can settle the dragged sprite there.
 */
#include "src/legacy/Destiny/KzDestinyView.hpp"

#include <cmath>

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Destiny/KzDestiny.hpp"
#include "src/legacy/Destiny/KzDestinyController.hpp"
#include "src/legacy/Destiny/KzDestinyMng.hpp"
#include "src/legacy/Destiny/KzDestinyShopView.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {
const utility::Trace log_chart("[KzDestinyView]");
constexpr const char* kModule = "destiny";
// Higher than the orb layer's 50, so that no orb covers the close button.
constexpr int kTopZ = 300;
constexpr double kPi = 3.14159265358979323846;
// The orbit's middle and the figure, from the centre.
constexpr double kOrbitX = 251, kOrbitY = 20, kFigureY = -70;
constexpr double kOrbitRadius = 146;
constexpr double kFigureScale = 0.6;

std::shared_ptr<KzDestinyController> controller() {
    return kz_destiny_controller();
}

// Gives 0 when there is no main partner or its level is not known.
int64_t main_level() {
    auto main = kz_main_partner();
    return main ? main->get_level().value_or(0) : 0;
}

void refuse(const std::string& text) {
    show_floating_message(text);
}
}  // namespace

// The counter sits behind a shared pointer, so copies of the returned function go on counting
// together. The value is raised before it is returned: the first order is SHOW_LAYER_TOP + 1.
std::function<int()> order_counter() {
    auto next = std::make_shared<int>(SHOW_LAYER_TOP);
    return [next] {
        ++*next;
        log_chart("order " + std::to_string(*next));
        return *next;
    };
}

// The move takes 0.3 s and the fades 0.2 + 0.1 s, so both end together, and then the sprite leaves
// its parent. The callback holds a weak pointer because the sprite owns the action: a strong one
// would make the sprite keep itself alive.
void run_action_fly_in(const std::shared_ptr<KzNode>& sprite, const LegacyPoint& point) {
    if (!sprite) return;
    std::weak_ptr<KzNode> weak = sprite;
    sprite->run_action(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::MoveTo::create(0.3, point.x, point.y),
              engine::Sequence::create({engine::FadeIn::create(0.2), engine::FadeOut::create(0.1)})}),
         engine::CallFunction::create([weak] {
             if (auto s = weak.lock()) s->remove_from_parent();
         })}));
}

// Cells count from 1, five to a row, from the top left. Cell 7 gives row 1 and column 1, so it
// lies at -411 + 95 = -316 and 142 - 83 = 59 from the screen's centre, before scaling by g_res.
LegacyPoint KzDestinyView::cell_center(int cell) {
    const int row = (cell - 1) / 5, column = (cell - 1) % 5;
    return {g_pos_center.x + (-411 + 95 * column) * g_res, g_pos_center.y + (142 - 83 * row) * g_res};
}

// Slots count from 1 at the top and go clockwise in steps of 36 degrees, since x takes the sine
// and y the cosine. The orbit is an ellipse: 146 * 1.15 = 167.9 to the sides and 146 * 0.97 =
// 141.62 up and down. Slot 1 is thus at (251, 161.62) from the centre and slot 6, at 180 degrees,
// at (251, -121.62).
LegacyPoint KzDestinyView::slot_center(int slot) {
    const double theta = 36.0 * (slot - 1) * kPi / 180.0;
    return {g_pos_center.x + (kOrbitX + kOrbitRadius * 1.15 * std::sin(theta)) * g_res,
            g_pos_center.y + (kOrbitY + kOrbitRadius * 0.97 * std::cos(theta)) * g_res};
}

bool KzDestinyView::in_figure_area(double x, double y) {
    // 517 < x < 930 and 175 < y < 528 on the 960 x 640 screen, whose centre is (480, 320).
    const double dx = (x - g_pos_center.x) / g_res, dy = (y - g_pos_center.y) / g_res;
    // These are the bounds above less the centre: 517 - 480 = 37, 930 - 480 = 450, 175 - 320 =
    // -145 and 528 - 320 = 208. A point right on an edge is outside.
    return dx > 37 && dx < 450 && dy > -145 && dy < 208;
}

// config_view has to run first: the calls after it look up the gaze buttons, the slot places and
// the labels that it creates. Without a manager the stage counts as 0, which has no gaze button,
// so none is enabled.
KzDestinyView::KzDestinyView() {
    name_ = "KzDestinyView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    // The window's own touch handler calls on_touch_begin, on_touch_move and on_touch_end.
    config_view();
    auto mng = kz_destiny_mng();
    set_gaze_button(mng ? mng->destiny_stage_ : 0);
    if (auto main = kz_main_partner()) set_partner_equip(main->get_partner_id().value_or(0));
    if (auto owner = kz_owner_model()) update_money(owner->get_silver(), owner->get_gold());
    update_attr();
}

void KzDestinyView::config_view() {
    const auto c = g_pos_center;
    // The callbacks below capture this token next to the raw this pointer and test it first, so
    // that a press or a money change arriving after the window is gone does not touch it.
    const auto alive = life_token();
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(c.x, c.y);
    add_child(bg);
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * g_res, c.y + height_ / 2 - 20 * g_res);
    if (close_button_->core()) close_button_->core()->setName("destiny_close");
    add_child(close_button_, kTopZ);

    // The left panel (bag and buttons) and the right panel (orbit).
    const double top = c.y + height_ / 2, bottom = c.y - height_ / 2, left = c.x - width_ / 2;
    auto left_bg = KzUtil::create_bg2(480 * g_res, 470 * g_res);
    left_bg->set_anchor_point(0, 0);
    left_bg->set_position(left + 15 * g_res, bottom + 15 * g_res);
    add_child(left_bg);
    auto right_bg = KzUtil::create_bg2(430 * g_res, 470 * g_res);
    right_bg->set_anchor_point(0, 0);
    right_bg->set_position(left + 505 * g_res, bottom + 15 * g_res);
    add_child(right_bg);

    config_button_bg(*this, KzResourceName::BUTTONBG_1, 80 * g_res, 45 * g_res, {c.x, top - 5 * g_res});
    auto title = std::make_shared<KzLabelTTF>(std::string("星象图"), "Arial", 28.0);
    title->set_position(c.x, top - 5 * g_res);
    add_child(title, 20);

    auto figure_bg = std::make_shared<KzSprite>();
    figure_bg->set_sprite_from_frame_name("destiny_figure_bg");
    figure_bg->set_position(c.x + kOrbitX * g_res, c.y + kOrbitY * g_res);
    add_child(figure_bg, 1);

    // The counts along the top of the left panel.
    auto count = [&](const char* caption, const char* icon_frame, double x) {
        auto icon = std::make_shared<KzSprite>();
        icon->set_sprite_from_frame_name(icon_frame);
        kz_fit_height(*icon, 26 * g_res);  // as high as the count's line
        icon->set_position(x, top - 55 * g_res);
        add_child(icon, 5);
        auto cap = std::make_shared<KzLabelTTF>(std::string(caption), "Arial", 20.0);
        cap->set_anchor_point(0, 0.5);
        cap->set_position(x + 18 * g_res, top - 55 * g_res);
        add_child(cap, 5);
        auto value = std::make_shared<KzLabelTTF>(std::string("0"), "Arial", 20.0);
        value->set_anchor_point(0, 0.5);
        value->set_position(x + 66 * g_res, top - 55 * g_res);
        add_child(value, 5);
        return value;
    };
    // The labels start at "0"; the constructor fills them through update_money and update_attr
    // once the window is built.
    silver_ttf_ = count("金币 ", "frameui_silver", left + 40 * g_res);
    gold_ttf_ = count("元宝 ", "frameui_gold", left + 195 * g_res);
    destiny_fragment_ttf_ = count("星石 ", "destiny_fragment", left + 350 * g_res);

    destiny_ttf_ = std::make_shared<KzLabelTTF>(std::string("星魂：0"), "Arial", 22.0);
    destiny_ttf_->set_position(c.x + kOrbitX * g_res, bottom + 38 * g_res);
    destiny_ttf_->set_editor(kModule, "destiny_ttf");
    add_child(destiny_ttf_, 5);

    for (int slot = 1; slot <= KzDestinyMng::ORBIT_SLOTS; ++slot) {
        // The ban is worked out once, from the main partner's level at this moment. The picture
        // and the is_banned_ flag read by drop_on_slot come from the same result and so agree.
        const bool banned = is_ban(slot);
        auto place = std::make_shared<KzSprite>();
        place->set_sprite_from_frame_name(banned ? "destiny_gz_ban" : "destiny_gz_bg");
        const auto at = slot_center(slot);
        place->set_position(at.x, at.y);
        if (place->core()) place->core()->setName("destiny_slot_" + std::to_string(slot));
        add_child(place, 3);
        equip_gz_list_[slot] = place;
        is_banned_[slot] = banned;
    }
    for (int cell = 1; cell <= KzDestinyMng::BAG_CELLS; ++cell) {
        auto place = std::make_shared<KzSprite>();
        place->set_sprite_from_frame_name("destiny_gz_bg");
        const auto at = cell_center(cell);
        place->set_position(at.x, at.y);
        if (place->core()) place->core()->setName("destiny_cell_" + std::to_string(cell));
        add_child(place, 3);
        // These places stay for the window's life. They give an orb its position and serve as the
        // drop targets in on_touch_end, whether or not an orb lies on them.
        bag_gz_list_[cell] = place;
    }

    // The five gaze buttons, stage 1 to 5 from the left, with arrows between them.
    const double gaze_y = c.y - 120 * g_res;
    static const char* const gaze_frames[] = {"destiny_btn1", "destiny_btn2", "destiny_btn3", "destiny_btn4",
                                              "destiny_btn5"};
    for (int stage = 1; stage <= 5; ++stage) {
        // Buttons are 88 apart, but the fifth stands 12 further right: stage 4 is at -147 and
        // stage 5 at -47 instead of -59.
        const double x = c.x + (-411 + 88 * (stage - 1) + (stage == 5 ? 12 : 0)) * g_res;
        auto b = std::make_shared<KzButton>(
            "plist", gaze_frames[stage - 1],
            [this, alive] {
                if (!alive.expired()) press_gaze();
            },
            TOUCH_LAYER_VIEW);
        b->set_position(x, gaze_y);
        b->set_enable(false);
        if (b->core()) b->core()->setName("destiny_gaze_" + std::to_string(stage));
        add_child(b, 10);
        gaze_buttons_[stage] = b;
        if (stage < 5) {
            auto arrow = std::make_shared<KzSprite>();
            arrow->set_sprite_from_frame_name("destiny_arrow");
            arrow->set_scale(0.5);
            // Half of the 88 step puts the arrow midway. The last gap is 12 wider, so its arrow
            // moves 6 more: -147 + 50 = -97, the middle of -147 and -47.
            arrow->set_position(x + (44 + (stage == 4 ? 6 : 0)) * g_res, gaze_y);
            add_child(arrow, 9);
        }
    }

    // The action is a member function pointer, called on this window after the life check. A font
    // size is passed just when there is a caption.
    auto button = [&](const std::string& frame, std::optional<std::string> caption, double x, double y,
                      const char* node, void (KzDestinyView::*action)()) {
        auto b = std::make_shared<KzButton>(
            "plist", frame,
            [this, alive, action] {
                if (!alive.expired()) (this->*action)();
            },
            TOUCH_LAYER_VIEW, caption, caption ? std::optional<double>(22.0) : std::nullopt);
        b->set_position(x, y);
        if (b->core()) b->core()->setName(node);
        add_child(b, 10);
        return b;
    };
    const double row_y = c.y - 212 * g_res;
    onekey_merge_btn_ = button("frameui_normalbutton", std::string("一键吞噬"), c.x - 380 * g_res, row_y,
                               "destiny_onekey_merge", &KzDestinyView::press_onekey_merge);
    onekey_gaze_btn_ = button("frameui_normalbutton", std::string("一键观星"), c.x - 235 * g_res, row_y,
                              "destiny_onekey_gaze", &KzDestinyView::press_onekey_gaze);
    gold_destiny_btn_ = button("destiny_gold_btn", std::string("天之痕"), c.x - 110 * g_res, row_y,
                               "destiny_gold_stage", &KzDestinyView::press_gold_stage);
    shop_btn_ = button("destiny_store_btn", std::string("商店"), c.x - 25 * g_res, row_y, "destiny_shop",
                       &KzDestinyView::open_shop);

    // Creates the orb layer at once, at 50 and therefore over the places at 3, the figure at 4 and
    // the buttons at 10.
    get_batch_node();

    // Each registration returns an id, kept so that close_clear can take the same listener off
    // again.
    if (auto d = kz_dispacher()) {
        silver_dispach_ = d->registe_dispacher(KzAttrCode::SILVER, [this, alive](int value) {
            if (!alive.expired() && silver_ttf_) silver_ttf_->set_string(KzUtil::transfor_wan(value));
        });
        gold_dispach_ = d->registe_dispacher(KzAttrCode::GOLD, [this, alive](int value) {
            if (!alive.expired() && gold_ttf_) gold_ttf_->set_string(KzUtil::transfor_wan(value));
        });
    }
}

// The layer is made on the first call, and later calls return the same node, so add_destiny can
// call this without regard to order.
std::shared_ptr<KzNode> KzDestinyView::get_batch_node() {
    if (!orb_layer_) {
        orb_layer_ = std::make_shared<KzNode>();
        orb_layer_->set_core(engine::Node::create());
        add_child(orb_layer_, 50);
    }
    return orb_layer_;
}

// The listeners are taken off before the base class closes the window.
void KzDestinyView::close() {
    close_clear();
    KzLayerView::close();
}

// An id of 0 stands for no registration. Both are set to 0 at the end, so a second call removes
// nothing twice.
void KzDestinyView::close_clear() {
    if (auto d = kz_dispacher()) {
        if (silver_dispach_) d->delete_dispacher(KzAttrCode::SILVER, silver_dispach_);
        if (gold_dispach_) d->delete_dispacher(KzAttrCode::GOLD, gold_dispach_);
    }
    silver_dispach_ = gold_dispach_ = 0;
}

// ---- gaze buttons and counts ----

void KzDestinyView::set_gaze_button(int stage) {
    if (stage == 6) stage = 5;
    if (gold_destiny_btn_) gold_destiny_btn_->set_enable(stage < 5);
    auto it = gaze_buttons_.find(stage);
    if (it == gaze_buttons_.end() || it->second == curr_gaze_btn_) return;
    it->second->set_enable(true);
    show_noet_effect(stage);
    if (curr_gaze_btn_) curr_gaze_btn_->set_enable(false);
    curr_gaze_btn_ = it->second;
}

// The old effect is always removed first, so a repeated call does not stack two. Just level 5 gets
// a new one: an endless animation at 0.15 s a frame, at order 11 over the button's 10.
void KzDestinyView::show_noet_effect(int level) {
    if (guidebg_) guidebg_->remove_from_parent();
    guidebg_.reset();
    if (level != 5) return;
    auto frames = KzUtil::numbered_frames("topeffec_tips_", 11);
    auto fifth = gaze_buttons_[5];
    if (frames.empty() || !fifth) return;
    guidebg_ = std::make_shared<KzSprite>();
    guidebg_->set_frame(frames.front());
    guidebg_->set_scale(0.6);
    const auto at = fifth->get_point_position();
    guidebg_->set_position(at.x - 5 * g_res, at.y - 5 * g_res);
    add_child(guidebg_, 11);
    guidebg_->run_action(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.15))));
}

// Like the other three actions on the orbs below, this is refused with a message while
// onekey_gazing_flag_ is set.
void KzDestinyView::press_gaze() {
    if (!check_onekey_gaze_destiny()) return;
    if (auto c = controller()) c->send_destiny_gaze_star();
}

void KzDestinyView::press_onekey_merge() {
    if (!check_onekey_gaze_destiny()) return;
    if (auto c = controller()) c->send_destiny_onekey_merge();
}

void KzDestinyView::press_onekey_gaze() {
    if (!check_onekey_gaze_destiny()) return;
    if (auto c = controller()) c->send_destiny_onekey_gazestar();
}

void KzDestinyView::press_gold_stage() {
    if (!check_onekey_gaze_destiny()) return;
    auto alerts = KzSession::get<KzAlertController>(KzAlertController::MEMBER);
    // With the "destiny_gold" mark set, the request goes out without the question. No alert
    // controller or no stored mark counts as not set, so the player is asked.
    if (alerts && alerts->get_noshow_alert("destiny_gold").value_or(false)) {
        if (auto c = controller()) c->send_destiny_gold_stage();
        return;
    }
    std::weak_ptr<KzAlertController> weak_alerts = alerts;
    // The last callback stores the mark as soon as its value changes, before the player has
    // answered. Cancelling therefore sets it back to false, or the next press would spend the 元宝
    // without asking. The controllers are looked up or locked when a callback runs, and none of
    // these callbacks needs the window.
    KzAlert::create(
        "是否花费200元宝点亮天之痕？", ALERT_OKCANCEL,
        [] {
            if (auto c = controller()) c->send_destiny_gold_stage();
        },
        [weak_alerts] {
            if (auto a = weak_alerts.lock()) a->set_noshow_alert("destiny_gold", false);
        },
        std::nullopt, std::nullopt, true,
        [weak_alerts](bool value) {
            if (auto a = weak_alerts.lock()) a->set_noshow_alert("destiny_gold", value);
        });
}

void KzDestinyView::open_shop() {
    // While destiny_shop_view_ is set no second shop is built.
    if (destiny_shop_view_) return;
    destiny_shop_view_ = std::make_shared<KzDestinyShopView>();
    destiny_shop_view_->show();
}

// A value that is not given leaves its label unchanged, so one count can be updated alone.
void KzDestinyView::update_money(std::optional<double> silver, std::optional<double> gold) {
    if (silver && silver_ttf_) silver_ttf_->set_string(KzUtil::transfor_wan(*silver));
    if (gold && gold_ttf_) gold_ttf_->set_string(KzUtil::transfor_wan(*gold));
}

void KzDestinyView::update_attr() {
    auto mng = kz_destiny_mng();
    if (!mng) return;
    if (destiny_ttf_) destiny_ttf_->set_string("星魂：" + std::to_string(mng->destiny_value_));
    if (destiny_fragment_ttf_) destiny_fragment_ttf_->set_string(std::to_string(mng->destiny_fragment_));
}

// The label is created on the first call and reused afterwards. The numbers are joined as they
// are: 1, 5 and 9 show as "1:5:9".
void KzDestinyView::display_time_counter(int hours, int minutes, int seconds) {
    if (!lucky_star_label_) {
        lucky_star_label_ = std::make_shared<KzLabelTTF>(std::string(" "), "Arial", 25.0);
        lucky_star_label_->set_position(g_pos_center.x + 220 * g_res,
                                        g_pos_center.y - height_ / 2 + 77 * g_res);
        add_child(lucky_star_label_, 20);
    }
    lucky_star_label_->set_string(std::to_string(hours) + ":" + std::to_string(minutes) + ":" +
                                  std::to_string(seconds));
}

// Dropping the pointer makes the next display_time_counter build a new label.
void KzDestinyView::cansel_time_counter() {
    if (lucky_star_label_) lucky_star_label_->remove_from_parent();
    lucky_star_label_.reset();
}

// ---- the partner and the orb sprites ----

bool KzDestinyView::is_ban(int slot) const {
    return slot > KzDestinyMng::open_slots(main_level());
}

void KzDestinyView::set_partner_equip(int64_t partner_id) {
    // The same partner is skipped just when its figure exists; if the figure could not be made
    // before, the call tries again.
    if (current_partner_ && current_partner_id_ == partner_id) return;
    current_partner_id_ = partner_id;
    if (current_partner_) current_partner_->remove_from_parent();
    current_partner_.reset();
    auto players = kz_player_mng();
    auto model = players ? players->get_partner_model(static_cast<int>(partner_id)) : nullptr;
    if (model) current_partner_ = KzPlayer::create(static_cast<int>(partner_id), model);
    if (current_partner_) {
        // The figure serves as a picture here, so its name is blanked and its shadow removed.
        if (current_partner_->name_ttf_) current_partner_->name_ttf_->set_string(std::string(" "));
        if (current_partner_->uishadow_) current_partner_->uishadow_->remove_from_parent();
        current_partner_->set_position(g_pos_center.x + kOrbitX * g_res, g_pos_center.y + kFigureY * g_res);
        // The figure stands inside the orbit, clear of its slots.
        current_partner_->set_scale(kFigureScale);
        add_child(current_partner_, 4);
    }
    auto mng = kz_destiny_mng();
    const auto* orbit = mng ? mng->orbit_of(partner_id) : nullptr;
    // The model has no orbit for this partner yet, so it is requested instead of drawn. show_model
    // can draw it once the model holds it, as it looks up current_partner_id_ again.
    if (!orbit) {
        if (auto c = controller()) c->send_destiny_equip_info(partner_id);
        return;
    }
    update_all(equip_button_list_, *orbit, equip_gz_list_);
}

// Replaces all sprites of one list. They must leave their parent before the list is cleared,
// because the orb layer holds them too and would go on showing them. An orb is placed by its
// record's own index_, not by the map key, and null records are skipped.
void KzDestinyView::update_all(ButtonList& buttons, const std::map<int, KzDestinyVoPtr>& records,
                               const PlaceList& places) {
    for (auto& [index, sprite] : buttons)
        if (sprite) sprite->remove_from_parent();
    buttons.clear();
    for (const auto& [index, record] : records) {
        if (!record) continue;
        add_destiny(buttons, std::make_shared<KzDestiny>(record, record->id_), record->index_, places);
    }
}

// Puts the sprite on the place with this index and enters it in the list. An index without a place
// is logged and changes nothing, so an orb is never listed without being shown.
void KzDestinyView::add_destiny(ButtonList& buttons, const std::shared_ptr<KzDestiny>& sprite, int index,
                                const PlaceList& places) {
    auto place = places.find(index);
    if (place == places.end() || !place->second || !sprite) {
        log_chart("add_destiny, no place for " + std::to_string(index));
        return;
    }
    const auto at = place->second->get_point_position();
    sprite->set_position(at.x, at.y);
    if (sprite->core()) sprite->core()->setName("destiny_orb_" + std::to_string(index));
    get_batch_node()->add_child(sprite);
    auto before = buttons.find(index);
    // The sprite that lay here before is taken off the layer. The test against the new sprite
    // keeps an orb that is added again at its own index from removing itself.
    if (before != buttons.end() && before->second && before->second != sprite)
        before->second->remove_from_parent();
    buttons[index] = sprite;
}

void KzDestinyView::del_destiny(ButtonList& buttons, int index) {
    auto it = buttons.find(index);
    if (it == buttons.end() || !it->second) {
        log_chart("del_destiny, nothing at " + std::to_string(index));
        return;
    }
    it->second->remove_from_parent();
    buttons.erase(it);
}

// Settles a drop on an empty place: the dragged sprite itself snaps to the place in hit_button_
// and enters the list under the given index, so no new sprite is needed. False means that no such
// drop is waiting, as after a merge or a drop on the figure. Just hit_button_ is cleared; the drag
// fields and the touch lock stay as they are.
bool KzDestinyView::hit_button_gz(ButtonList& buttons, int index) {
    if (!hit_button_ || !tmp_sprite_) return false;
    const auto& places = hit_button_->first == FROM_BAG ? bag_gz_list_ : equip_gz_list_;
    auto place = places.find(hit_button_->second);
    if (place != places.end() && place->second) {
        const auto at = place->second->get_point_position();
        tmp_sprite_->set_position(at.x, at.y);
    }
    if (tmp_sprite_->core()) tmp_sprite_->core()->setName("destiny_orb_" + std::to_string(index));
    buttons[index] = tmp_sprite_;
    hit_button_.reset();
    return true;
}

void KzDestinyView::onekey_merge_effect(const KzDestinyVoPtr& record) {
    if (!record) return;
    auto target = bag_button_list_.find(record->index_);
    if (target == bag_button_list_.end() || !target->second) {
        // No sprite in the merged orb's cell: the bag is shown again from the model.
        if (auto mng = kz_destiny_mng()) update_all(bag_button_list_, mng->destiny_bag_list_, bag_gz_list_);
        return;
    }
    // The orb in the merged cell stays and takes over the new record, while the rest of the bag's
    // sprites fly to it.
    target->second->set_vo(record);
    const auto at = target->second->get_point_position();
    for (auto it = bag_button_list_.begin(); it != bag_button_list_.end();) {
        if (it->first == record->index_) {
            ++it;
            continue;
        }
        run_action_fly_in(it->second, at);
        // The entry goes at once, although the sprite stays on the layer until its flight ends, so
        // a touch cannot pick up an orb in flight.
        it = bag_button_list_.erase(it);
    }
}

// Drops any drag and draws both lists from the model again. The dragged sprite is removed by hand
// because a sent move has already taken it out of its list, where update_all would not find it.
// With no orbit known for the partner, the orbit's sprites stay.
void KzDestinyView::show_model() {
    if (tmp_sprite_) tmp_sprite_->remove_from_parent();
    forget_drag();
    hit_button_.reset();
    touch_stage_lock_ = DRAG_IDLE;
    auto mng = kz_destiny_mng();
    if (!mng) return;
    update_all(bag_button_list_, mng->destiny_bag_list_, bag_gz_list_);
    if (const auto* orbit = mng->orbit_of(current_partner_id_))
        update_all(equip_button_list_, *orbit, equip_gz_list_);
}

// ---- the drop rules ----

bool KzDestinyView::check_onekey_gaze_destiny() {
    if (!onekey_gazing_flag_) return true;
    refuse("正在观星中");
    return false;
}

bool KzDestinyView::check_equip(const KzDestinyVo& dragged) {
    if (dragged.can_equip()) return true;
    refuse((dragged.prop_ ? dragged.prop_->Name : std::string()) + "不能装备");
    return false;
}

// A result of -2 means that the top level is reached and -1 that the two do not merge; anything
// else lets the merge go on.
bool KzDestinyView::check_can_merge(const KzDestinyVo& dragged, const KzDestinyVo& target) {
    switch (dragged.can_merge(target)) {
        case -2:
            refuse("等级已达到最高级");
            return false;
        case -1:
            refuse("不能合并");
            return false;
        default:
            return true;
    }
}

// An orb from the bag may not bring an attribute that the partner already wears in another slot.
// The target's own slot is exempt: with that attribute worn in slot 3 alone, a drop on slot 3
// passes and can merge, while a drop on slot 5 is refused. A null target exempts no slot. Orbs
// from the orbit pass, as do orbs without an attribute and partners without a known orbit.
bool KzDestinyView::check_destiny_repeat(int origin, const KzDestinyVo& dragged, const KzDestinyVo* target) {
    if (origin != FROM_BAG) return true;
    auto mng = kz_destiny_mng();
    const auto* orbit = mng ? mng->orbit_of(current_partner_id_) : nullptr;
    const auto attr = dragged.attribute();
    if (!orbit || !attr) return true;
    for (const auto& [slot, worn] : *orbit) {
        if (!worn || worn->attribute() != attr) continue;
        if (!target || slot != target->index_) {
            refuse("你已经装备了同种属性星魂");
            return false;
        }
    }
    return true;
}

// cmp_destiny decides which orb swallows the other, so the dragged one may be the one that is
// lost. An orb without a prop shows an empty name.
std::string KzDestinyView::get_merge_info(const KzDestinyVo& dragged, const KzDestinyVo& target) {
    const bool dragged_wins = dragged.cmp_destiny(target);
    const auto& winner = dragged_wins ? dragged : target;
    const auto& loser = dragged_wins ? target : dragged;
    auto name = [](const KzDestinyVo& v) { return v.prop_ ? v.prop_->Name : std::string(); };
    return name(winner) + " 将吞噬 " + name(loser) + " ?";
}

// ---- touches ----

KzDestinyView::ButtonList& KzDestinyView::list_of(int origin) {
    return origin == FROM_ORBIT ? equip_button_list_ : bag_button_list_;
}

// Leaves the sprite where it is and does not touch the lock; callers that end the drag set the
// lock themselves.
void KzDestinyView::forget_drag() {
    tmp_sprite_.reset();
    tmp_pos_ = {};
    src_type_ = 0;
    src_index_ = 0;
}

// The position has to be restored before forget_drag, which clears tmp_pos_. This is the way out
// of every refused or cancelled drop; without the idle lock no orb could be picked up again.
void KzDestinyView::put_back() {
    if (tmp_sprite_) tmp_sprite_->set_position(tmp_pos_.x, tmp_pos_.y);
    forget_drag();
    touch_stage_lock_ = DRAG_IDLE;
}

bool KzDestinyView::on_touch_begin(double x, double y) {
    // A drag under way, or a drop still waiting, keeps its fields: a second touch must not reach
    // forget_drag.
    if (touch_stage_lock_ != DRAG_IDLE) return true;
    forget_drag();
    if (!check_onekey_gaze_destiny()) return true;
    if (!order_order_func_) order_order_func_ = order_counter();
    // The loop does not stop at the first hit, so the last one wins, and the bag is searched after
    // the orbit and wins over it.
    auto pick = [&](ButtonList& list, int origin) {
        for (const auto& [index, sprite] : list)
            if (sprite && sprite->is_in_pos(x, y)) {
                tmp_sprite_ = sprite;
                src_type_ = origin;
                src_index_ = index;
            }
    };
    pick(equip_button_list_, FROM_ORBIT);
    pick(bag_button_list_, FROM_BAG);
    if (!tmp_sprite_) return true;
    // put_back needs this starting position.
    tmp_pos_ = tmp_sprite_->get_point_position();
    touch_stage_lock_ = DRAG_MOVING;
    // The order rises with each pick, so the orb picked last is drawn over those picked before it.
    if (auto parent = tmp_sprite_->get_parent()) parent->reorder_child(tmp_sprite_, order_order_func_());
    return true;
}

void KzDestinyView::on_touch_move(double x, double y) {
    if (touch_stage_lock_ == DRAG_MOVING && tmp_sprite_) tmp_sprite_->set_position(x, y);
}

// The bag's cells are tried first, then the slots, then the figure's area, which takes orbs from
// the bag alone and needs a known orbit. A drop anywhere else goes back. The lock is set to
// dropped beforehand, so it holds while an alert is open or a move is on its way.
void KzDestinyView::on_touch_end(double x, double y) {
    if (touch_stage_lock_ != DRAG_MOVING || !tmp_sprite_) return;
    touch_stage_lock_ = DRAG_DROPPED;
    hit_button_.reset();
    for (const auto& [cell, place] : bag_gz_list_)
        if (place && place->is_in_pos(x, y)) return drop_on_bag(cell);
    for (const auto& [slot, place] : equip_gz_list_)
        if (place && place->is_in_pos(x, y)) return drop_on_slot(slot);
    auto mng = kz_destiny_mng();
    if (in_figure_area(x, y) && src_type_ == FROM_BAG && mng && mng->orbit_of(current_partner_id_))
        return drop_on_figure();
    put_back();
}

// Source and target list together choose the move type. An orb from slot 3 to cell 8 goes out as
// DESTINY_EQUIP_TO_BAG with 3, 8 and the current partner; a move within the bag carries partner 0.
// The drag fields must still be set here, as src_type_ and src_index_ are read.
void KzDestinyView::send_move(int dst_list, int dst_index) {
    auto c = controller();
    if (!c) return put_back();
    int type = 0;
    if (src_type_ == FROM_BAG)
        type = dst_list == FROM_BAG ? KzDestinyMng::DESTINY_BAG_TO_BAG : KzDestinyMng::DESTINY_BAG_TO_EQUIP;
    else
        type =
            dst_list == FROM_BAG ? KzDestinyMng::DESTINY_EQUIP_TO_BAG : KzDestinyMng::DESTINY_EQUIP_TO_EQUIP;
    const int64_t partner = type == KzDestinyMng::DESTINY_BAG_TO_BAG ? 0 : current_partner_id_;
    c->send_destiny_move(type, src_index_, dst_index, partner);
}

void KzDestinyView::ask_merge(const std::shared_ptr<KzDestiny>& target, int target_list, int target_index) {
    const auto& dragged = *tmp_sprite_->destinyVo_;
    // An orb let go over its own place finds itself as the target. That counts as a tap and shows
    // its tips.
    if (target == tmp_sprite_) {
        tmp_sprite_->show_tips();
        return put_back();
    }
    if (!target->destinyVo_ || !check_can_merge(dragged, *target->destinyVo_)) return put_back();
    const auto alive = life_token();
    std::weak_ptr<KzDestiny> weak_target = target;
    KzAlert::create(
        get_merge_info(dragged, *target->destinyVo_), ALERT_OKCANCEL,
        [this, alive, weak_target, target_list, target_index] {
            if (alive.expired()) return;
            if (!check_onekey_gaze_destiny()) return put_back();
            // The drag may have been dropped by show_model while the question was open; then there
            // is nothing left to merge.
            if (!tmp_sprite_) return;
            // Both sprites leave the layer and their lists before the move is sent, so hit_button_
            // stays empty and the merged orb needs a sprite of its own.
            if (auto t = weak_target.lock()) t->remove_from_parent();
            list_of(target_list).erase(target_index);
            tmp_sprite_->remove_from_parent();
            list_of(src_type_).erase(src_index_);
            send_move(target_list, target_index);
        },
        [this, alive] {
            if (!alive.expired()) put_back();
        });
}

// An occupied cell leads to a merge question, not to a swap. For an empty cell the target is noted
// in hit_button_ before the move is sent.
void KzDestinyView::drop_on_bag(int cell) {
    auto target = bag_button_list_.find(cell);
    if (target != bag_button_list_.end() && target->second) return ask_merge(target->second, FROM_BAG, cell);
    if (!check_onekey_gaze_destiny()) return put_back();
    hit_button_ = std::make_pair(FROM_BAG, cell);
    send_move(FROM_BAG, cell);
    // The sprite stays on the layer at the drop point, held by tmp_sprite_, until hit_button_gz
    // lists it again. If send_move had no controller it has put the orb back and set both fields
    // to 0; cells count from 1, so nothing is erased and the orb stays listed.
    list_of(src_type_).erase(src_index_);
}

// The order of the checks matters: a closed slot is refused first, then a repeated attribute, and
// this before the merge question, so a merge cannot get round that rule. check_equip applies to an
// empty slot alone.
void KzDestinyView::drop_on_slot(int slot) {
    if (is_banned_[slot]) {
        refuse("星魂位未开启");
        return put_back();
    }
    auto target = equip_button_list_.find(slot);
    const bool occupied = target != equip_button_list_.end() && target->second;
    const KzDestinyVo* target_vo = occupied ? target->second->destinyVo_.get() : nullptr;
    if (!check_destiny_repeat(src_type_, *tmp_sprite_->destinyVo_, target_vo)) return put_back();
    if (occupied) return ask_merge(target->second, FROM_ORBIT, slot);
    if (!check_onekey_gaze_destiny()) return put_back();
    if (!check_equip(*tmp_sprite_->destinyVo_)) return put_back();
    hit_button_ = std::make_pair(FROM_ORBIT, slot);
    send_move(FROM_ORBIT, slot);
    list_of(src_type_).erase(src_index_);
}

// Equips into the lowest slot that is open and free in the model. With slots 1 and 2 worn and 3
// open, the orb goes to 3. No target is passed to the repeat check, so the same attribute in any
// slot refuses the drop.
void KzDestinyView::drop_on_figure() {
    const auto& dragged = *tmp_sprite_->destinyVo_;
    if (!check_destiny_repeat(FROM_BAG, dragged, nullptr)) return put_back();
    if (!check_onekey_gaze_destiny()) return put_back();
    if (!check_equip(dragged)) return put_back();
    auto mng = kz_destiny_mng();
    const auto* orbit = mng ? mng->orbit_of(current_partner_id_) : nullptr;
    for (int slot = 1; slot <= KzDestinyMng::ORBIT_SLOTS; ++slot) {
        if ((orbit && orbit->count(slot)) || is_ban(slot)) continue;
        auto c = controller();
        if (!c) break;
        c->send_destiny_move(KzDestinyMng::DESTINY_BAG_TO_EQUIP, src_index_, slot, current_partner_id_);
        // The sprite is removed at once and hit_button_ stays empty, so unlike a drop on a slot
        // this orb is not settled by hit_button_gz.
        tmp_sprite_->remove_from_parent();
        bag_button_list_.erase(src_index_);
        return;
    }
    refuse("装备星魂已满");
    put_back();
}

namespace {
// Registers the module's name at program start, with a factory that returns an empty value.
const KzModuleRegistrar reg("legacy.Destiny.KzDestinyView", [] { return std::any{}; });
}  // namespace
