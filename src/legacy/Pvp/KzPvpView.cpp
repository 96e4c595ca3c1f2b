/*
 * Lays out the matching screen and moves it from waiting, through searching, to a found opponent
 * or a cancel. It opens with the find button disabled under a wait overlay, which
 * set_find_button_enable() lifts. on_find() then switches between starting and cancelling a
 * search, with has_find_flag_ telling which is due. set_fighter_info() fills the opponent's card
 * and takes both buttons away, and their null pointers later tell pvp_cancel() that the search is
 * past. Attribute callbacks refresh the bottom bar until close() removes them.
 */
#include "src/legacy/Pvp/KzPvpView.hpp"

#include <algorithm>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_pk_level.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Pvp/KzPVPMatchTimeLayer.hpp"
#include "src/legacy/Pvp/KzPvpController.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Tips/KzPVPTips.hpp"

namespace {

constexpr double kText = 22;
constexpr const char* kUnknown = "???";

std::shared_ptr<KzDispacher> dispacher() {
    return KzSession::get<KzDispacher>("KzDispacher");
}

void name_node(const std::shared_ptr<KzNode>& node, const std::string& name) {
    if (node && node->core()) node->core()->setName(name);
}

// Scales a small picture of the bottom bar to `size` points at most either way; answers its
// width on the screen.
double fit(const std::shared_ptr<KzSprite>& sprite, double size) {
    // A missing picture counts as width 0, so the caller can still place the text that follows it.
    if (!sprite || !sprite->core()) return 0;
    const auto box = sprite->core()->getContentSize();
    const double longest = std::max<double>(box.width, box.height);
    // Only ever shrinks: a 64 x 32 picture with size 32 gets scale 0.5 and is reported 32 wide,
    // while a 20 x 20 one keeps its scale.
    if (longest > size) sprite->core()->setScale(static_cast<float>(size / longest));
    return box.width * sprite->core()->getScale();
}

}  // namespace

std::shared_ptr<KzPvpView> KzPvpView::create() {
    auto view = std::shared_ptr<KzPvpView>(new KzPvpView());
    view->config_view();
    return view;
}

KzPvpView::KzPvpView() {
    name_ = "KzPvpView";
    width_ = g_screen_width;
    height_ = g_screen_height;
    const auto alive = life_token();
    register_touch_func([](double, double) { return true; }, {},
                        [this, alive](double, double) {
                            // The view claims every touch from the start, but a tap leaves the
                            // screen only after pvp_cancel() has set leave_on_tap_.
                            if (!alive.expired() && leave_on_tap_) on_back();
                        });
}

// Falls back to the unknown portrait when the loaded frames have none for this job, so a new or
// invalid job number still shows a picture.
std::string KzPvpView::portrait_frame(int64_t job) {
    const std::string name = "pk_pvp_job" + std::to_string(job);
    return kz_sprite_frame(name) ? name : "pk_pvp_unknown";
}

void KzPvpView::config_view() {
    // The server data and the player model are fetched before any layout, because the cards, the
    // bottom bar and the band read them while they are built. The address and port are only stored
    // here, for connect().
    if (auto login = kz_login_controller())
        if (auto info = login->get_server_info()) {
            server_name_ = std::get<0>(*info);
            center_ip_ = std::get<1>(*info);
            center_port_ = std::get<2>(*info);
        }
    if (auto players = KzSession::get<KzPlayerMng>("KzPlayerMng")) player_model_ = players->get_player_owner_model();

    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    auto bg = add_sprite("pk_pvp_bg", g_pos_leftBottom, std::make_pair(0.0, 0.0));
    if (bg && bg->core()) {
        // The background is scaled by width alone from the bottom left corner, so its height
        // follows the picture's proportions and need not match the screen's. The test on w avoids
        // a division by zero for an empty picture.
        const double w = bg->core()->getContentSize().width;
        if (w > 0) bg->core()->setScale(g_screen_width / w);
    }
    add_sprite("pk_pvp_vs", {c.x, c.y + 60 * res}, std::make_pair(0.5, 0.5), 2);

    add_back_button();
    const auto alive = life_token();
    find_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_find();
        },
        TOUCH_LAYER_VIEW - 1, std::string("寻找对手"), kText * res);
    find_button_->set_position(c.x, c.y - 150 * res);
    name_node(find_button_, "pvp_find");
    add_child(find_button_, 5);
    // Stays disabled until set_find_button_enable() allows it or a positive ZHANYI value arrives.
    find_button_->set_enable(false);

    show_wait_overlay();
    config_bottom_bar();
    config_cards();
    register_dispacher();
    config_band();
}

void KzPvpView::add_back_button() {
    const auto alive = life_token();
    close_button_ = std::make_shared<KzButton>(
        "plist", "frameui_comeback",
        [this, alive] {
            if (!alive.expired()) on_back();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(g_pos_rightTop.x - 60 * g_res, g_pos_rightTop.y - 50 * g_res);
    name_node(close_button_, "pvp_back");
    add_child(close_button_, 5);
}

// Uses the address and port that config_view() took from the login data; without a controller
// nothing happens.
void KzPvpView::connect() {
    if (auto controller = kz_pvp_controller()) controller->connect_center_server(center_ip_, center_port_);
}

// Lays the bar out from left to right with x as a running cursor: the four groups start 30, 290,
// 520 and 740 units of g_res from the left edge. A missing player model shows zeros and the name
// of realm 0.
void KzPvpView::config_bottom_bar() {
    const double res = g_res;
    const double y = g_pos_bottom.y + 40 * res;
    double x = g_pos_left.x + 30 * res;
    const auto& m = player_model_;
    add_label_ttf("战意:", kText * res, {x, y}, KzColor::TITLE, std::make_pair(0.0, 0.5));
    // The icons get a layer of their own so that update_zhanyi_show() can clear and redraw them
    // without touching the labels.
    zhanyi_layer_ = std::make_shared<KzLayer>();
    zhanyi_layer_->set_position(x + 70 * res, y);
    add_child(zhanyi_layer_, 3);
    update_zhanyi_show(m ? m->get_val(KzAttrCode::ZHANYI).value_or(0) : 0);
    x += 260 * res;
    add_label_ttf("境界:", kText * res, {x, y}, KzColor::TITLE, std::make_pair(0.0, 0.5));
    realm_label_ = add_label_ttf(kz_pvp_realm_name(m ? m->get_val(KzAttrCode::JINGJIE).value_or(0) : 0), kText * res,
                                 {x + 60 * res, y}, KzColor::VALUE, std::make_pair(0.0, 0.5));
    x += 230 * res;
    // A picture after its label, the value after the picture, whatever the picture's width.
    const auto value_after = [&](const std::string& label, const std::string& picture, const std::string& value) {
        add_label_ttf(label, kText * res, {x, y}, KzColor::TITLE, std::make_pair(0.0, 0.5));
        auto icon = add_sprite(picture, {x + 62 * res, y}, std::make_pair(0.0, 0.5), 3);
        // The picture starts at 62 and the value at 70 plus the picture's width, so a gap of 8
        // remains: a 32 wide picture puts the value at 102.
        const double w = fit(icon, 32 * res);
        return add_label_ttf(value, kText * res, {x + 70 * res + w, y}, KzColor::VALUE, std::make_pair(0.0, 0.5));
    };
    xinfa_label_ = value_after("心法:", "frameui_xinfa", std::to_string(m ? m->get_val(KzAttrCode::XINFA).value_or(0) : 0));
    x += 220 * res;
    // This count comes from the figure controller, not from the player model like the other values
    // of the bar.
    const auto figures = kz_figure_controller();
    shendan_label_ = value_after("神丹:", "frameui_shendan", std::to_string(figures ? figures->get_shendan_num() : 0));

    auto rules = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton", [] { KzPVPTips::open(); }, TOUCH_LAYER_VIEW - 1, std::string("玩法说明"),
        kText * res);
    rules->set_position(g_pos_rightBottom.x - 90 * res, y);
    name_node(rules, "pvp_rules");
    add_child(rules, 5);
}

// Both cards share one set of rows, the own card at a quarter of the screen's width and the
// opponent's at three quarters.
void KzPvpView::config_cards() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double own_x = c.x - g_screen_width / 4, enemy_x = c.x + g_screen_width / 4;
    const double top = c.y + 170 * res;
    const auto& m = player_model_;
    // Row 0 lies 20 units above the centre and each further row 34 lower, so row 4 is at 20 - 136
    // = 116 below it.
    const auto line = [&](double x, int row) { return LegacyPoint{x, top - 150 * res - 34 * res * row}; };

    add_sprite(portrait_frame(m ? m->get_val(KzAttrCode::JOB).value_or(0) : 0), {own_x, top - 60 * res},
               std::make_pair(0.5, 0.5), 2);
    own_name_ = add_label_ttf(m ? m->player_name_.value_or("") : "", kText * res, line(own_x, 0), KzColor::TITLE,
                              std::make_pair(0.5, 0.5));
    // The fighting value is taken from the main partner's model, while the name, realm and record
    // come from the player's; it stays 0 when there is no main partner.
    int power = 0;
    if (auto players = KzSession::get<KzPlayerMng>("KzPlayerMng"))
        if (auto main = players->get_main_partner_model()) power = main->get_val(KzAttrCode::GS).value_or(0);
    own_power_ = add_label_ttf("战力:" + std::to_string(power), kText * res, line(own_x, 1), KzColor::NORMAL,
                               std::make_pair(0.5, 0.5));
    own_realm_ = add_label_ttf("境界:" + kz_pvp_realm_name(m ? m->get_val(KzAttrCode::JINGJIE).value_or(0) : 0),
                               kText * res, line(own_x, 2), KzColor::NORMAL, std::make_pair(0.5, 0.5));
    own_record_ = add_label_ttf(kz_pvp_record_line(m ? static_cast<uint64_t>(m->pvp_win_num_) : 0,
                                                   m ? static_cast<uint64_t>(m->pvp_fail_num_) : 0),
                                kText * res, line(own_x, 3), KzColor::NORMAL, std::make_pair(0.5, 0.5));
    own_server_ = add_label_ttf(server_name_, kText * res, line(own_x, 4), KzColor::GREEN, std::make_pair(0.5, 0.5));

    // The opponent's labels are created with placeholders and kept as members, so that
    // set_fighter_info() only has to replace their texts and the portrait's frame.
    enemy_portrait_ = add_sprite("pk_pvp_unknown", {enemy_x, top - 60 * res}, std::make_pair(0.5, 0.5), 2);
    enemy_name_ = add_label_ttf(kUnknown, kText * res, line(enemy_x, 0), KzColor::TITLE, std::make_pair(0.5, 0.5));
    enemy_power_ = add_label_ttf(std::string("战力:") + kUnknown, kText * res, line(enemy_x, 1), KzColor::NORMAL,
                                 std::make_pair(0.5, 0.5));
    enemy_realm_ = add_label_ttf(std::string("境界:") + kUnknown, kText * res, line(enemy_x, 2), KzColor::NORMAL,
                                 std::make_pair(0.5, 0.5));
    enemy_record_ = add_label_ttf("???战???胜 (???%)", kText * res, line(enemy_x, 3), KzColor::NORMAL,
                                  std::make_pair(0.5, 0.5));
    enemy_server_ = add_label_ttf("来自 ???", kText * res, line(enemy_x, 4), KzColor::GREEN, std::make_pair(0.5, 0.5));
    name_node(enemy_name_, "pvp_enemy_name");
}

void KzPvpView::config_band() {
    const double res = g_res;
    const double y = g_pos_top.y - 30 * res;
    auto band = std::make_shared<KzLayerColor>(makeColor4(0, 0, 0, 150), g_screen_width, 44 * res);
    // The band is 44 high and starts 22 below the text line, which puts the words at its middle.
    band->set_position(g_pos_leftTop.x, y - 22 * res);
    // At the labels' own order, before them: the band darkens the screen behind its words,
    // not the words.
    add_child(band, 0);
    // Shown as it is when the table has no row for the player's realm.
    int64_t silver = 1;
    const int realm = player_model_ ? player_model_->get_val(KzAttrCode::JINGJIE).value_or(0) : 0;
    if (const auto* row = propPkLevel().get(realm)) silver = row->daily_reward_silver();
    double x = g_pos_left.x + 40 * res;
    add_label_ttf("境界合体的奖励:", kText * res, {x, y}, KzColor::TITLE, std::make_pair(0.0, 0.5));
    x += 190 * res;
    add_sprite("frameui_silver", {x, y}, std::make_pair(0.0, 0.5), 3);
    add_label_ttf(std::to_string(silver), kText * res, {x + 40 * res, y}, KzColor::VALUE, std::make_pair(0.0, 0.5));
    x += 200 * res;
    add_label_ttf("领取时间:", kText * res, {x, y}, KzColor::TITLE, std::make_pair(0.0, 0.5));
    add_label_ttf("每日凌晨刷新", kText * res, {x + 110 * res, y}, KzColor::VALUE, std::make_pair(0.0, 0.5));
}

// The returned ids are kept because close() needs them to remove the same three registrations.
void KzPvpView::register_dispacher() {
    auto d = dispacher();
    if (!d) return;
    const auto alive = life_token();
    zhanyi_id_ = d->registe_dispacher(KzAttrCode::ZHANYI, [this, alive](int value) {
        // The dispatcher holds this callback independently of the view, so the token must be
        // tested before any member is touched.
        if (alive.expired()) return;
        update_zhanyi_show(value);
        // Brings the button back after "战意不足" without reopening the screen. A value of 0 leaves
        // the button as it is, and on_find() then refuses the press.
        if (value > 0 && find_button_) {
            find_button_->set_enable(true);
            // A search in progress goes on, so its button keeps reading "取消".
            if (!has_find_flag_) find_button_->set_string(std::string("寻找对手"));
        }
    });
    jingjie_id_ = d->registe_dispacher(KzAttrCode::JINGJIE, [this, alive](int value) {
        if (!alive.expired() && realm_label_) realm_label_->set_string(kz_pvp_realm_name(value));
    });
    xinfa_id_ = d->registe_dispacher(KzAttrCode::XINFA, [this, alive](int value) {
        if (alive.expired()) return;
        if (xinfa_label_) xinfa_label_->set_string(std::to_string(value));
        // The shendan count has no registration of its own here, so its label is read again
        // whenever XINFA is reported.
        const auto figures = kz_figure_controller();
        if (shendan_label_) shendan_label_->set_string(std::to_string(figures ? figures->get_shendan_num() : 0));
    });
}

// Redraws the whole row instead of adjusting it: a value of 3 puts icons at 0, 30 and 60 units,
// each at most 26 wide. Zero or a negative value leaves the layer empty.
void KzPvpView::update_zhanyi_show(int value) {
    if (!zhanyi_layer_) return;
    zhanyi_layer_->remove_all_children();
    for (int i = 0; i < value; ++i) {
        auto pip = zhanyi_layer_->add_sprite("frameui_zhanyi", {30 * g_res * i, 0}, std::make_pair(0.0, 0.5));
        fit(pip, 26 * g_res);
    }
}

void KzPvpView::set_find_button_enable(bool flag) {
    // The overlay goes first, whatever the flag says and even when the button has already been
    // taken away, so the player is not left waiting under it.
    remove_wait_overlay();
    if (!find_button_) return;
    const int zhanyi = player_model_ ? player_model_->get_val(KzAttrCode::ZHANYI).value_or(0) : 0;
    // A lack of zhanyi outweighs the flag: with 0 left, a call with true still ends in a disabled
    // button.
    if (zhanyi <= 0) {
        find_button_->set_string(std::string("战意不足"));
        find_button_->set_enable(false);
        return;
    }
    find_button_->set_enable(flag);
}

void KzPvpView::on_find() {
    auto controller = kz_pvp_controller();
    if (!controller || !find_button_) return;
    // A refused stage check returns before any state has changed, so no request goes out and the
    // caption stays the same.
    if (auto scenes = kz_scene_controller(); scenes && !scenes->check_enter_stage(PVP_STAGE_ID)) return;
    const int zhanyi = player_model_ ? player_model_->get_val(KzAttrCode::ZHANYI).value_or(0) : 0;
    if (zhanyi <= 0) {
        find_button_->set_string(std::string("战意不足"));
        find_button_->set_enable(false);
        return;
    }
    if (!has_find_flag_) {
        // The flag decides what the next press does, and it also keeps a ZHANYI update from
        // putting the search caption back over "取消".
        has_find_flag_ = true;
        find_button_->set_string(std::string("取消"));
        controller->on_pvp_match_fighter();
        // Clears a countdown left from an earlier search, so two of them can never lie on top of
        // each other.
        remove_countdown_layer();
        countdown_layer_ = KzPVPMatchTimeLayer::create(SEARCH_SECONDS);
        // The countdown is placed relative to the button: with the button 150 units below the
        // centre it appears 90 below.
        const auto at = find_button_->get_position().value_or(std::pair{0.0, 0.0});
        countdown_layer_->set_position(at.first, at.second + 60 * g_res);
        add_child(countdown_layer_, 6);
    } else {
        has_find_flag_ = false;
        controller->send_pvp_cancel();
        pvp_cancel();
    }
}

// The cancel has to be sent before the reset, because the reset gives up the connection it travels
// on. Closing comes last, once the screen's own state is cleared; the local controller pointer
// stays valid throughout.
void KzPvpView::on_back() {
    auto controller = kz_pvp_controller();
    if (!controller) return;
    controller->send_pvp_cancel();
    controller->reset_center_server();
    pvp_cancel();
    controller->close_pvp_view();
}

void KzPvpView::set_fighter_info(const KzPvpFighter& fighter) {
    if (enemy_name_) enemy_name_->set_string(fighter.player_name_);
    if (enemy_power_) enemy_power_->set_string("战力:" + std::to_string(fighter.gs_));
    if (enemy_realm_) enemy_realm_->set_string("境界:" + kz_pvp_realm_name(fighter.jingjie_));
    if (enemy_server_) enemy_server_->set_string(fighter.server_name_);
    if (enemy_record_) enemy_record_->set_string(kz_pvp_record_line(fighter.pvp_win_num_, fighter.pvp_fail_num_));
    // From now on the start countdown leads into the battle: no cancel, no leaving.
    if (auto back = std::move(close_button_)) back->remove_from_parent();
    if (auto find = std::move(find_button_)) find->remove_from_parent();
    // A job without a portrait of its own gets the unknown picture again.
    if (enemy_portrait_) enemy_portrait_->set_sprite_from_frame_name(portrait_frame(fighter.job_));
}

// The member is null afterwards, so calling this with no countdown, or twice in a row, does
// nothing.
void KzPvpView::remove_countdown_layer() {
    if (auto layer = std::move(countdown_layer_)) layer->remove_from_parent();
}

// Ends the search on the screen only; telling the centre is left to the caller. It may run several
// times for one exit, as on_back() calls it and close() calls it again, so each step tolerates
// work already done.
void KzPvpView::pvp_cancel() {
    has_find_flag_ = false;
    if (find_button_) find_button_->set_string(std::string("寻找对手"));
    if (enemy_name_) enemy_name_->set_string(kUnknown);
    if (enemy_power_) enemy_power_->set_string(std::string("战力:") + kUnknown);
    remove_countdown_layer();
    // Cancelled after the opponent was shown: the buttons stay gone, and a tap anywhere
    // leaves the screen as the back button would.
    if (!find_button_ && !close_button_ && !closing_ && !leave_on_tap_) {
        // Set together with the hint, so a second cancel does not add a second label, and from
        // here on the touch handler leads to on_back().
        leave_on_tap_ = true;
        leave_hint_ = add_label_ttf(LEAVE_HINT, kText * g_res, {g_pos_center.x, g_pos_center.y - 150 * g_res},
                                    KzColor::TITLE, std::make_pair(0.5, 0.5));
    }
}

void KzPvpView::close() {
    // Must be set before pvp_cancel(), which would otherwise add the leave hint to a screen that
    // is already going away when both buttons are gone.
    closing_ = true;
    pvp_cancel();
    if (auto d = dispacher()) {
        // Each registration is removed by its attribute code together with the id it was given, so
        // other listeners to the same attribute are left alone.
        d->delete_dispacher(KzAttrCode::ZHANYI, zhanyi_id_);
        d->delete_dispacher(KzAttrCode::JINGJIE, jingjie_id_);
        d->delete_dispacher(KzAttrCode::XINFA, xinfa_id_);
    }
    KzLayerView::close();
    const std::string sheet = std::string(RESOURCE_PATH) + KzPvpController::PVP_SHEET;
    // Frames and texture sit in two separate caches, the first addressed by the plist and the
    // second by the image, so both are cleared. This follows the base close, and the sheet has to
    // be loaded again before the screen is next built.
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(sheet);
    engine::TextureCache::instance().removeTextureForKey(std::string(RESOURCE_PATH) +
                                                          KzPvpController::PVP_SHEET_IMAGE);
}

// Runs during static initialisation and registers the module's name with an empty value.
static KzModuleRegistrar registrar("legacy.Pvp.KzPvpView", [] { return std::any{}; });
