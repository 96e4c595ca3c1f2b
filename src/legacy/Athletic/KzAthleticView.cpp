/*
 * Builds the arena screen from the arena controller's data and turns touches and button clicks
 * into controller calls. create() makes the object, then lays out the standing, the reward row and
 * the opponents, and starts the countdown when a cool-down is running. Without a controller these
 * sections stay empty, and the setters that refresh single controls later pass over ones that were
 * not built. One board at a time sits on top in pop_layer, and close() ends the timer and the
 * board before the view itself leaves.
 */
#include "src/legacy/Athletic/KzAthleticView.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Athletic/KzAthleticController.hpp"
#include "src/legacy/Athletic/KzAthleticDefine.hpp"
#include "src/legacy/Athletic/KzAthleticHeroBoard.hpp"
#include "src/legacy/Athletic/KzAthleticRecord.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_athletic.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace D = KzAthleticDefine;

namespace {

// Names of the screen's controls (tests and the editor find them by these).
void name_node(KzNode& node, const std::string& name) {
    if (node.core_) node.core_->setName(name);
}

}  // namespace

// Two steps, because config_view may start the countdown, which calls shared_from_this(); a
// shared_ptr has to own the object by then, so the constructor cannot do it.
std::shared_ptr<KzAthleticView> KzAthleticView::create() {
    auto view = std::shared_ptr<KzAthleticView>(new KzAthleticView());
    view->config_view();
    return view;
}

KzAthleticView::KzAthleticView() {
    name_ = "KzAthleticView";
    width_ = g_screen_width;
    height_ = g_screen_height;
    const auto alive = life_token();
    // The token tells the handler that the view is gone before it uses this. The answer is true
    // whether or not a figure was hit.
    register_touch_func([this, alive](double x, double y) {
        if (!alive.expired()) touch_opponent(x, y);
        return true;
    });
}

// Offsets count from the middle slot: with g_res 1, indexes 0 to 4 land at -360, -180, 0, 180 and
// 360 from the centre, and index 7 is clamped to 4, so it also gets 360.
double KzAthleticView::slot_x(size_t index) {
    const size_t slot = std::min<size_t>(index, SLOTS - 1);
    return g_pos_center.x + (static_cast<double>(slot) - (SLOTS - 1) / 2.0) * SLOT_PITCH * g_res;
}

// Hours are not wrapped at a day: 3725 gives 01:02:05 and 90000 gives 25:00:00.
std::string KzAthleticView::cool_down_text(int64_t seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "冷却时间: %02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds % 3600 / 60), static_cast<int>(seconds % 60));
    return buf;
}

// Integer division drops the part below ten thousand, so 129999 shows as 12 and 9999 as 0, padded
// with spaces to four places.
std::string KzAthleticView::reward_text(uint32_t rank, uint32_t silver) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "第%d位奖励：%4dW", static_cast<int>(rank),
                  static_cast<int>(silver / 10000));
    return buf;
}

void KzAthleticView::config_view() {
    const double res = g_res;
    const auto alive = life_token();
    auto bg = std::make_shared<KzSprite>();
    bg->set_sprite_from_file(D::ATHLETIC_BACKGROUND_PATH());
    // Scales the picture to the window's width: one 640 wide in a window of 1280 gets factor 2.
    // Without a known width above 0 it keeps its own scale, which also avoids a division by zero.
    if (const auto size = bg->get_content_size(); size && size->width > 0)
        bg->set_scale(g_winSize.width / size->width);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(g_pos_center.x, g_pos_center.y);
    add_child(bg);

    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_comeback",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(g_pos_rightTop.x - 60 * res, g_pos_rightTop.y - 45 * res);
    name_node(*close_button_, "athletic_back");
    // Above the view's other controls at 10 and 11, but below an open board at 10000.
    add_child(close_button_, 9999);

    config_standing();
    config_reward();
    config_opponents();
    if (auto c = kz_athletic_controller(); c && c->role_athletic_info_.cd_time_ > 0) start_count_down();
}

void KzAthleticView::config_standing() {
    auto c = kz_athletic_controller();
    if (!c) return;
    const double res = g_res;
    const auto& own = c->role_athletic_info_;
    const double left = g_pos_leftTop.x + 40 * res, top = g_pos_leftTop.y - 40 * res;
    std::string name;
    if (auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
        players && players->get_player_owner_model())
        name = players->get_player_owner_model()->get_player_name().value_or("");
    auto title =
        add_label_ttf(name, D::BIG_FONT_SIZE * res, {left, top}, KzColor::TITLE, std::make_pair(0.0, 0.5));
    name_node(*title, "athletic_own_name");
    const std::pair<const char*, uint32_t> rows[] = {
        {"排名：", own.rank_}, {"连胜：", own.series_}, {"战力：", own.gs_}};
    double y = top - 42 * res;
    for (const auto& [label, value] : rows) {
        auto l = add_label_ttf(label + std::to_string(value), D::FONT_SIZE * res, {left, y}, KzColor::NORMAL,
                               std::make_pair(0.0, 0.5));
        // Compares pointers, not texts: label is the array's own element, so this holds for the
        // first row alone.
        if (label == rows[0].first) name_node(*l, "athletic_own_rank");
        y -= 34 * res;
    }

    // Bottom right: the challenges left and the buy button.
    const double bottom = g_pos_rightBottom.y + 50 * res;
    const double right = g_pos_rightBottom.x - 50 * res;
    const auto alive = life_token();
    add_time_button_ = std::make_shared<KzButton>(
        "plist", D::FRAME_ADD_TIME,
        [this, alive] {
            if (!alive.expired()) ask_add_time();
        },
        TOUCH_LAYER_VIEW - 1);
    add_time_button_->set_position(right, bottom);
    name_node(*add_time_button_, "athletic_add_time");
    add_child(add_time_button_, 10);
    add_time_plus_sign_ = std::make_shared<KzSprite>();
    add_time_plus_sign_->set_sprite_from_frame_name(D::FRAME_PLUS_SIGN);
    add_time_plus_sign_->set_position(right, bottom);
    add_child(add_time_plus_sign_, 11);
    left_challenge_label_ =
        add_label_ttf("今日剩余次数：" + std::to_string(c->left_challenge_), D::FONT_SIZE * res,
                      {right - 40 * res, bottom}, KzColor::NORMAL, std::make_pair(1.0, 0.5));
    name_node(*left_challenge_label_, "athletic_left_challenge");
    // Needs the button and the plus sign in place, since it sets both; called earlier it would
    // change nothing.
    set_add_time_enable(c->add_time_ > 0);

    // Bottom left: the two boards.
    const double bl = g_pos_leftBottom.x + 70 * res;
    auto heroes = std::make_shared<KzButton>(
        "plist", D::FRAME_HERO_BOARD,
        [alive] {
            if (alive.expired()) return;
            if (auto self = kz_athletic_controller()) self->ask_hero_list();
        },
        TOUCH_LAYER_VIEW - 1, std::string("英雄榜"), D::SMALL_FONT_SIZE * res);
    heroes->set_position(bl, bottom + 15 * res);
    name_node(*heroes, "athletic_hero_board");
    add_child(heroes, 10);
    auto records = std::make_shared<KzButton>(
        "plist", D::FRAME_RECORD,
        [alive] {
            if (alive.expired()) return;
            if (auto self = kz_athletic_controller()) self->show_record_list();
        },
        TOUCH_LAYER_VIEW - 1, std::string("战报"), D::SMALL_FONT_SIZE * res);
    records->set_position(bl + 120 * res, bottom + 15 * res);
    name_node(*records, "athletic_record");
    add_child(records, 10);
}

// Lays the row out from left to right: x moves past each piece by its width plus a gap, so the row
// follows the length of its texts. When a label reports no size, an assumed width (220 or 90,
// times res) takes its place.
void KzAthleticView::config_reward() {
    auto c = kz_athletic_controller();
    if (!c) return;
    const double res = g_res;
    const double y = g_pos_top.y - 45 * res;
    double x = g_pos_center.x - 250 * res;
    auto text = add_label_ttf(reward_text(c->role_athletic_info_.rank_, c->reward_money_), D::FONT_SIZE * res,
                              {x, y}, KzColor::TITLE, std::make_pair(0.0, 0.5));
    name_node(*text, "athletic_reward");
    x += text->get_content_size().value_or(LegacySize{220 * res, 0}).width + 6 * res;
    // The reward row's money pictures as high as the row.
    x += kz_fit_height(*add_sprite("frameui_silver", {x, y}, std::make_pair(0.0, 0.5)), 32 * res) + 8 * res;
    char xiuwei[32];
    std::snprintf(xiuwei, sizeof xiuwei, "%6d", static_cast<int>(c->reward_xiuwei_));
    auto xw = add_label_ttf(xiuwei, D::FONT_SIZE * res, {x, y}, KzColor::VALUE, std::make_pair(0.0, 0.5));
    x += xw->get_content_size().value_or(LegacySize{90 * res, 0}).width + 6 * res;
    kz_fit_height(*add_sprite("frameui_xiuwei", {x, y}, std::make_pair(0.0, 0.5)), 32 * res);
    const auto* row = propAthletic().get(1);
    auto when =
        add_label_ttf(row ? row->reward_time_text() : std::string(), D::SMALL_FONT_SIZE * res,
                      {g_pos_center.x - 250 * res, y - 36 * res}, KzColor::NORMAL, std::make_pair(0.0, 0.5));
    name_node(*when, "athletic_reward_time");
    const auto alive = life_token();
    reward_button_ = std::make_shared<KzButton>(
        "plist", "frameui_orangebutton",
        [alive] {
            if (alive.expired()) return;
            if (auto self = kz_athletic_controller()) self->get_reward();
        },
        TOUCH_LAYER_VIEW - 1, std::string("领取"), 24.0 * res);
    reward_button_->set_position(g_pos_center.x + 330 * res, y - 18 * res);
    name_node(*reward_button_, "athletic_get_reward");
    add_child(reward_button_, 10);
    // Has to follow the creation of reward_button_; before that the call would have no effect.
    reset_reward_button();
}

void KzAthleticView::config_opponents() {
    auto c = kz_athletic_controller();
    if (!c) return;
    const double res = g_res;
    const double foot = g_pos_center.y - 110 * res;
    challenge_list_.clear();
    for (size_t i = 0; i < c->challenge_list_.size(); ++i) {
        const auto& entry = c->challenge_list_[i];
        auto model = std::make_shared<KzPlayerModel>();
        model->player_id_ = static_cast<int>(entry.player_id_);
        model->sn_ = static_cast<int>(entry.player_sn_);
        const auto* unit = propMonPartner().get(entry.player_sn_);
        // An opponent without a row in the partner table gets id 1, which serves both as look and
        // as job.
        const int res_id = unit ? static_cast<int>(unit->ResId) : 1;
        model->res_id_ = res_id;
        model->job_ = res_id;
        model->player_name_ = entry.player_name_;
        const double x = slot_x(i);
        add_sprite(D::FRAME_BASE, {x, foot - 10 * res}, std::make_pair(0.5, 0.5));
        auto rank = add_label_ttf(std::to_string(entry.rank_), D::FONT_SIZE * res, {x, foot - 12 * res},
                                  KzColor::VALUE, std::make_pair(0.5, 0.5));
        name_node(*rank, "athletic_rank_" + std::to_string(i + 1));
        auto figure = KzPlayer::create(static_cast<int>(entry.player_id_), model);
        if (figure) {
            // Hidden, not removed: the position of the figure's own name label is read further
            // down to find the head.
            if (figure->uishadow_) figure->uishadow_->set_visible(false);
            if (figure->name_ttf_) figure->name_ttf_->set_visible(false);
            figure->set_scale(FIGURE_SCALE);
            figure->set_position(x, foot);
            add_child(figure, 6);
            name_node(*figure, "athletic_opponent_" + std::to_string(i + 1));
        }
        // Stored even when null, so that an index here equals the index in the controller's list.
        // touch_opponent sends that index plus 1; leaving out a missing figure would make the
        // later ones challenge the wrong opponent.
        challenge_list_.push_back(figure);
        // The figure's own (hidden) name label stands on its head point, in the figure's space.
        const auto head = figure && figure->name_ttf_ ? figure->name_ttf_->get_position() : std::nullopt;
        // The head height is in the figure's unscaled space and the new label in the view's, hence
        // FIGURE_SCALE. With res 1, a head point at 200 puts the name 200 * 0.7 + 12 = 152 above
        // foot; without one it stands 120 above. The label is anchored at its bottom edge, so it
        // grows upward.
        const double name_y =
            head ? foot + head->second * FIGURE_SCALE + NAME_GAP * res : foot + NAME_ROW * res;
        auto name =
            add_label_ttf(entry.player_name_ + "  " + std::to_string(entry.player_level_) + "级",
                          D::SMALL_FONT_SIZE * res, {x, name_y}, KzColor::NORMAL, std::make_pair(0.5, 0.0));
        name_node(*name, "athletic_name_" + std::to_string(i + 1));
        add_label_ttf("战力：" + std::to_string(entry.player_gs_), D::SMALL_FONT_SIZE * res,
                      {x, foot - 45 * res}, KzColor::VALUE, std::make_pair(0.5, 0.5));
    }
    challenge_list_len_ = challenge_list_.size();
}

// ---- counters ----

void KzAthleticView::reset_reward_button() {
    auto c = kz_athletic_controller();
    set_reward_enable(c && c->reward_status_ == D::ATHLETIC_HAVE_REWARD);
}

void KzAthleticView::set_reward_enable(bool flag) {
    if (reward_button_) reward_button_->set_enable(flag);
}

// Changes the label only and ignores the second count. touch_opponent tests the controller's
// left_challenge_, which has to be updated separately. The wording must match the label built in
// config_standing.
void KzAthleticView::reset_challenge_time(uint32_t left, uint32_t) {
    if (left_challenge_label_) left_challenge_label_->set_string("今日剩余次数：" + std::to_string(left));
}

void KzAthleticView::set_add_time_enable(bool flag) {
    if (add_time_button_) add_time_button_->set_enable(flag);
    if (add_time_plus_sign_) add_time_plus_sign_->set_opacity(flag ? 255 : DIMMED);
}

// The price shown is the one at the moment of asking. The callback captures nothing and looks the
// controller up again, so it does not depend on this view still being there.
void KzAthleticView::ask_add_time() {
    auto c = kz_athletic_controller();
    if (!c) return;
    KzAlert::create("增加挑战次数需要" + std::to_string(c->add_time_price()) + "元宝", ALERT_OKCANCEL, [] {
        if (auto self = kz_athletic_controller()) self->add_challenge_time();
    });
}

// ---- cool-down ----

void KzAthleticView::start_count_down() {
    // Removes an earlier timer first, so that a restart does not leave two running.
    safe_del_count_down_timer();
    // Held weakly, because the view holds the timer: a strong pointer in the callback would keep
    // the view alive.
    const std::weak_ptr<KzAthleticView> weak = std::static_pointer_cast<KzAthleticView>(shared_from_this());
    count_down_timer_ = KzTimerMng::add_timer(1, [weak](double) {
        if (auto self = weak.lock()) self->count_down_step();
    });
    // Shows the time without waiting for the first tick. The timer is already stored, so a step
    // that finds no time left can delete it.
    count_down_step();
}

// Asks the controller for the time left at each step instead of counting down itself; a missing
// controller counts as 0. The first step with time left builds the label and the button, later
// ones only change the text, and a step at 0 or below removes everything.
void KzAthleticView::count_down_step() {
    auto c = kz_athletic_controller();
    const int64_t left = c ? c->cd_left() : 0;
    if (left <= 0) {
        clear_challenge_time();
        return;
    }
    if (count_down_label_) {
        count_down_label_->set_string(cool_down_text(left));
        return;
    }
    const double res = g_res;
    const double y = g_pos_bottom.y + 50 * res;
    count_down_label_ = add_label_ttf(cool_down_text(left), D::FONT_SIZE * res,
                                      {g_pos_center.x - 40 * res, y}, KzColor::RED, std::make_pair(0.5, 0.5));
    name_node(*count_down_label_, "athletic_cool_down");
    const auto alive = life_token();
    clear_cd_button = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) ask_clear_cd();
        },
        TOUCH_LAYER_VIEW - 1, std::string("清除"), D::BIG_FONT_SIZE * res);
    clear_cd_button->set_scale(0.8);
    clear_cd_button->set_position(g_pos_center.x + 150 * res, y);
    name_node(*clear_cd_button, "athletic_clear_cd");
    add_child(clear_cd_button, 10);
}

void KzAthleticView::ask_clear_cd() {
    auto c = kz_athletic_controller();
    if (!c) return;
    KzAlert::create("清除冷却时间需要" + std::to_string(c->clear_cd_price()) + "元宝", ALERT_OKCANCEL, [] {
        if (auto self = kz_athletic_controller()) self->clear_challenge_cd();
    });
}

// Setting cd_time_ to 0 is what allows challenges again, since touch_opponent tests that field and
// not the time left. A repeated call finds nothing more to remove, and start_count_down can follow
// later.
void KzAthleticView::clear_challenge_time() {
    if (auto c = kz_athletic_controller()) c->role_athletic_info_.cd_time_ = 0;
    safe_del_count_down_label();
    safe_del_count_down_timer();
    safe_del_cd_button();
}

void KzAthleticView::safe_del_count_down_timer() {
    if (count_down_timer_) KzTimerMng::del_timer(count_down_timer_);
    count_down_timer_.reset();
}

// Clearing the pointer matters as much as the removal: count_down_step builds a new label and
// button only when count_down_label_ is null.
void KzAthleticView::safe_del_count_down_label() {
    if (count_down_label_) count_down_label_->remove_from_parent();
    count_down_label_.reset();
}

void KzAthleticView::safe_del_cd_button() {
    if (clear_cd_button) clear_cd_button->remove_from_parent();
    clear_cd_button.reset();
}

// ---- opponents ----

bool KzAthleticView::touch_opponent(double x, double y) {
    // Where figures overlap, the first one in list order is hit; slots without a figure are passed
    // over. A hit that cannot lead to a challenge still answers true.
    for (size_t i = 0; i < challenge_list_.size(); ++i) {
        const auto& figure = challenge_list_[i];
        if (!figure || !figure->is_in_pos(x, y)) continue;
        auto c = kz_athletic_controller();
        if (!c) return true;
        // The cool-down is tested before the count, so when both forbid a challenge the player
        // sees the cool-down message.
        if (c->role_athletic_info_.cd_time_ > 0) {
            KzAlert::create("处于冷却时间");
        } else if (c->left_challenge_ == 0) {
            KzAlert::create("剩余挑战次数为0");
        } else {
            // Opponents are numbered from 1 in the request: the figure at index 2 sends 3.
            c->send_pt_challenge(i + 1);
            if (auto layers = kz_layer_mng()) layers->set_wait();
        }
        return true;
    }
    return false;
}

// ---- boards ----

void KzAthleticView::open_board(std::shared_ptr<KzLayerView> board) {
    if (pop_layer) {
        // Takes the old board out of pop_layer before closing it, so that its close callback finds
        // nothing to clear; the local copy keeps it alive until close() returns.
        auto old = pop_layer;
        pop_layer.reset();
        old->close();
    }
    pop_layer = board;
    // The view owns the board, so the board's callback holds the view weakly to avoid a cycle. raw
    // is only compared, never dereferenced.
    const std::weak_ptr<KzAthleticView> weak = std::static_pointer_cast<KzAthleticView>(shared_from_this());
    const KzLayerView* raw = board.get();
    board->set_close_callback([weak, raw] {
        if (auto self = weak.lock()) self->board_closed(raw);
    });
    add_child(board, 10000);
}

// Clears pop_layer only while it still holds this board; a callback from a replaced board leaves
// the new one alone.
void KzAthleticView::board_closed(const KzLayerView* board) {
    if (pop_layer.get() == board) pop_layer.reset();
}

void KzAthleticView::show_record() {
    auto c = kz_athletic_controller();
    open_board(KzAthleticRecord::create(c ? c->convert_record() : std::vector<std::string>{}));
}

void KzAthleticView::init_hero_list() {
    auto c = kz_athletic_controller();
    open_board(KzAthleticHeroBoard::create(c ? c->hero_list_ : std::vector<KzAthleticHero>{},
                                           c ? c->role_athletic_info_.rank_ : 0));
}

// The timer stops first, so that no tick works on a view being taken down; then the board goes,
// the controller forgets the view, and the base class closes it last. keep holds the view until
// the end, as these steps can drop other references to it.
void KzAthleticView::close() {
    auto keep = self();
    safe_del_count_down_timer();
    if (pop_layer) {
        auto board = pop_layer;
        pop_layer.reset();
        board->close();
    }
    if (auto c = kz_athletic_controller()) c->forget_view(this);
    KzLayerView::close();
}

static KzModuleRegistrar registrar("legacy.Athletic.KzAthleticView", [] { return std::any{}; });
