/*
 * Builds the sweep window and runs its countdown. The player picks a run count or all the power,
 * and the button sends the request; the controller then calls hook_start(true), which locks the
 * choice and starts a timer. The timer's ticks refresh the remaining time and send one run request
 * per run's length, and the results come in through add_battle_info(). finish() or a confirmed
 * close ends the countdown. Two fields steer the rest: is_hooking_ decides what the buttons do,
 * and a set timer_ means that a countdown exists.
 */
#include "src/legacy/Hook/KzHookView.hpp"

#include <cstdio>

#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hook/KzHookController.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

constexpr const char* kScreen = "hook";
constexpr double kTextSize = 20;
// One report line: the run line and its reward text under it.
constexpr double kLineHeight = 70;

// Scales a sprite down to fit the box (placeholder art comes in sizes of its own).
void fit(KzNode& sprite, double w, double h) {
    const auto size = sprite.get_content_size();
    // A missing or zero size would make the division below meaningless, so such a sprite keeps its
    // scale.
    if (!size || size->width <= 0 || size->height <= 0) return;
    // The smaller ratio keeps the proportions: a 64 x 40 sprite in a 32 x 32 box gets min(0.5,
    // 0.8) = 0.5 and ends up 32 x 20.
    const double scale = std::min(w / size->width, h / size->height);
    if (scale < 1) sprite.set_scale(scale);
}

// The sign in the middle of a square button.
void put_icon(KzButton& button, const std::string& frame) {
    const auto size = button.get_content_size().value_or(LegacySize{});
    auto icon = button.add_sprite(frame, {size.width / 2, size.height / 2}, std::make_pair(0.5, 0.5));
    fit(*icon, size.width * 0.6, size.height * 0.6);
}

// Looked up anew on each call and null without a player manager, so callers need a fallback.
std::shared_ptr<KzPlayerModel> own_model() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    return players ? players->get_player_owner_model() : nullptr;
}

}  // namespace

std::shared_ptr<KzHookView> KzHookView::create(int stage_id) {
    // The constructor is private, which rules out std::make_shared here.
    auto view = std::shared_ptr<KzHookView>(new KzHookView(stage_id));
    view->build();
    return view;
}

KzHookView::KzHookView(int stage_id) : stage_id_(stage_id) {
    name_ = "KzHookView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    const auto own = own_model();
    // With no player model or no VIP value the slow pace of 60 seconds applies.
    single_time_ = own && own->get_vip().value_or(0) > 0 ? 1 : 60;
}

std::string KzHookView::clock_text(int seconds) {
    char text[32];
    // The operators work from left to right: 3725 seconds give 3725 / 3600 = 1, 125 / 60 = 2 and
    // 3725 % 60 = 5, so "01:02:05".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

std::string KzHookView::reward_text(int silver, int xiuwei, int exp) {
    // The separators belong to the later parts, and experience starts a second line. Silver 100,
    // xiuwei 0 and exp 50 give "金币:100 \n经验:50"; three zeros give an empty text.
    std::string text;
    if (silver > 0) text += "金币:" + std::to_string(silver);
    if (xiuwei > 0) text += " 修为:" + std::to_string(xiuwei);
    if (exp > 0) text += " \n经验:" + std::to_string(exp);
    return text;
}

// Creates the widgets once and fills in only the fixed texts. The numbers stay blank until
// update_data() runs, which the controller does right after showing the window.
void KzHookView::build() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double left = c.x - width_ / 2, bottom = c.y - height_ / 2;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);
    // Turns layout units, counted from the window's lower left corner, into screen coordinates.
    // With res 1 and the centre at (480, 320) the corner is (80, 120), so at(60, 215) is (140,
    // 335).
    const auto at = [&](double x, double y) { return LegacyPoint{left + x * res, bottom + y * res}; };
    const auto label = [&](const std::string& text, double x, double y, int color, const char* element,
                           std::pair<double, double> anchor = {0, 0.5}, double size = kTextSize) {
        auto l = add_label_ttf(text, size * res, at(x, y), color, anchor);
        l->set_editor(kScreen, element);
        // The engine node gets the element's name with a prefix, such as "hook_need_time_text".
        if (l->core_) l->core_->setName(std::string("hook_") + element);
        return l;
    };
    label("扫荡", WIDTH / 2, HEIGHT - 30, KzColor::TITLE, "title", {0.5, 0.5}, 24);

    auto inner = KzUtil::create_bg2(400 * res, 300 * res);
    inner->set_position(left + 230 * res, bottom + 185 * res);
    add_child(inner);
    label("挂机时间：", 50, 305, KzColor::TITLE, "need_time_title");
    need_time_text_ = label("", 160, 305, KzColor::VALUE, "need_time_text");
    left_time_title_ = label("剩余时间：", 50, 270, KzColor::TITLE, "left_time_title");
    left_time_text_ = label("", 160, 270, KzColor::RED, "left_time_text");
    // The remaining time shows only while a sweep runs; hook_start() switches both labels.
    left_time_title_->set_visible(false);
    left_time_text_->set_visible(false);

    // Choice 1: the run count between the take-away and the add button, and its power.
    const auto box = [&](double y, const char* element) {
        // Returns the frame and the tick separately: the frame stays visible and takes the touch,
        // the tick shows the choice.
        auto s = add_sprite("frameui_tick_bg", at(60, y), std::make_pair(0.5, 0.5));
        fit(*s, 32 * res, 32 * res);
        s->set_editor(kScreen, element);
        auto tick = add_sprite("frameui_tick", at(60, y), std::make_pair(0.5, 0.5));
        fit(*tick, 26 * res, 26 * res);
        return std::make_pair(s, tick);
    };
    std::tie(tick1_bg_, tick1_) = box(215, "tick1_bg");
    label("挂机次数：", 85, 215, KzColor::TITLE, "hook_time_title");
    // The callbacks below hold a raw this and check this token first. A shared pointer in them
    // would make the window, which owns the buttons, keep itself alive.
    const auto alive = life_token();
    sub_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_square_btn",
        [this, alive] {
            if (!alive.expired()) sub_num();
        },
        TOUCH_LAYER_VIEW - 1);
    put_icon(*sub_btn_, "frameui_sub_sprite");
    sub_btn_->set_position(at(220, 215).x, at(220, 215).y);
    sub_btn_->set_editor(kScreen, "sub_btn");
    if (sub_btn_->core_) sub_btn_->core_->setName("hook_sub_btn");
    add_child(sub_btn_);
    hook_num_text_ = label("", 275, 215, KzColor::VALUE, "hook_num_text", {0.5, 0.5});
    add_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_square_btn",
        [this, alive] {
            if (!alive.expired()) add_num();
        },
        TOUCH_LAYER_VIEW - 1);
    put_icon(*add_btn_, "frameui_add_sprite");
    add_btn_->set_position(at(330, 215).x, at(330, 215).y);
    add_btn_->set_editor(kScreen, "add_btn");
    if (add_btn_->core_) add_btn_->core_->setName("hook_add_btn");
    add_child(add_btn_);
    label("消耗体力：", 85, 170, KzColor::TITLE, "need_power_title");
    need_power_text_ = label("", 195, 170, KzColor::VALUE, "need_power_text");

    // Choice 2: every run the remaining power pays for.
    std::tie(tick2_bg_, tick2_) = box(115, "tick2_bg");
    label("消耗完剩余体力", 85, 115, KzColor::TITLE, "all_power_title");
    max_hook_num_text_ = label("", 245, 115, KzColor::VALUE, "max_hook_num_text");
    // Matches the initial chose_type_ of 1, since choose() is not called while building.
    tick2_->set_visible(false);

    hook_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_hook_button();
        },
        TOUCH_LAYER_VIEW - 1, std::string("开始扫荡"), kTextSize * res);
    hook_btn_->set_position(at(230, 40).x, at(230, 40).y);
    hook_btn_->set_editor(kScreen, "hook_btn");
    if (hook_btn_->core_) hook_btn_->core_->setName("hook_btn");
    add_child(hook_btn_);

    // The report list on the right.
    label("战报：", 460, 345, KzColor::TITLE, "info_title");
    // The frame is 16 units larger than the list and placed by its middle, (450 + 152, 40 + 136) =
    // (602, 176), which leaves a border of 8 units around it.
    auto list_bg = KzUtil::create_bg2((LIST_WIDTH + 16) * res, (LIST_HEIGHT + 16) * res);
    list_bg->set_position(left + (450 + LIST_WIDTH / 2) * res, bottom + (40 + LIST_HEIGHT / 2) * res);
    add_child(list_bg);
    battle_info_view_ = std::make_shared<KzLayerMask>(LIST_WIDTH * res, LIST_HEIGHT * res,
                                                      makeColor4(0, 0, 0, 0), TOUCH_LAYER_VIEW);
    battle_info_view_->set_position(left + 450 * res, bottom + 40 * res);
    battle_info_view_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP);
    battle_info_view_->set_editor(kScreen, "battle_info_view");
    add_child(battle_info_view_);

    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) on_close_button();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, c.y + height_ / 2 - 20 * res);
    if (close_button_->core_) close_button_->core_->setName("hook_close");
    add_child(close_button_, 9999);

    register_touch_func([this, alive](double x, double y) { return !alive.expired() && touch_began(x, y); });
}

// Only the two tick frames react, not the texts beside them. The result is true wherever the touch
// lands, so the window claims it.
bool KzHookView::touch_began(double x, double y) {
    if (!is_hooking_) {
        if (tick1_bg_->is_in_pos(x, y)) choose(1);
        if (tick2_bg_->is_in_pos(x, y)) choose(2);
    }
    return true;
}

void KzHookView::choose(int type) {
    if (is_hooking_) return;
    chose_type_ = type;
    tick1_->set_visible(type == 1);
    tick2_->set_visible(type == 2);
    if (type == 2) {
        const auto own = own_model();
        // Whole runs only: 23 power at 5 a run gives 4, and 3 power stays unused. The number is
        // taken at this moment, so a later change of power shows only when choice 2 is picked
        // again.
        max_hook_num_ = (own ? own->get_power() : 0) / SINGLE_POWER;
        max_hook_num_text_->set_string("(" + std::to_string(max_hook_num_) + "次)");
    }
}

// Must follow a change of hook_num_, or the labels and the derived fields go stale. Three runs at
// 60 seconds give 15 power and 180 seconds, shown as "00:03:00".
void KzHookView::update_data() {
    need_power_ = hook_num_ * SINGLE_POWER;
    need_time_ = hook_num_ * single_time_;
    hook_num_text_->set_string(std::to_string(hook_num_));
    need_power_text_->set_string(std::to_string(need_power_));
    need_time_text_->set_string(clock_text(need_time_));
}

void KzHookView::add_num() {
    if (is_hooking_) return;
    ++hook_num_;
    update_data();
}

void KzHookView::sub_num() {
    // The count stops at 0, so it never turns negative through this button.
    if (is_hooking_ || hook_num_ <= 0) return;
    --hook_num_;
    update_data();
}

void KzHookView::on_hook_button() {
    auto controller = kz_hook_controller();
    if (!is_hooking_) {
        // The server checks the count and the power.
        if (controller) controller->hook_start(stage_id_, chose_type_ == 1 ? hook_num_ : max_hook_num_);
        return;
    }
    const int minutes = timer_ ? timer_->minute_ : 0;
    // The confirm captures nothing of the window and looks the controller up when pressed, so it
    // works even if the window has gone by then.
    alert_ = KzAlert::create("是否花费" + std::to_string(minutes) + "元宝加速挂机?", ALERT_OKCANCEL,
                             [] {
                                 if (auto c = kz_hook_controller()) c->hook_speed_up();
                             },
                             {});
}

// Switches the buttons, captions and labels together, so that they agree with is_hooking_. Passing
// false does not end the countdown; finish() removes the timer before it calls this.
void KzHookView::hook_start(bool flag) {
    is_hooking_ = flag;
    add_btn_->set_enable(!flag);
    sub_btn_->set_enable(!flag);
    hook_btn_->set_string(flag ? "加速扫荡" : "开始扫荡");
    left_time_title_->set_visible(flag);
    left_time_text_->set_visible(flag);
    if (flag) start_countdown();
}

void KzHookView::start_countdown() {
    // A countdown left over from before would go on ticking beside the new one and send run
    // requests of its own.
    if (timer_) KzTimerMng::del_cooldown_timer(timer_);
    const int runs = chose_type_ == 1 ? hook_num_ : max_hook_num_;
    // Split below into seconds, minutes and hours: 90 runs at 60 seconds are 5400, passed as 0, 30
    // and 1.
    const int total = runs * single_time_;
    // Has to restart at 0, because the requests fall on multiples of the run's length counted from
    // here.
    tick_count_ = 0;
    left_time_text_->set_string(clock_text(total));
    // The window may go with its scene while the countdown runs on: the ticks hold it.
    const auto self = std::static_pointer_cast<KzHookView>(shared_from_this());
    // The constructor sets 1 or 60, so the modulo in the tick has no zero divisor.
    const int period = single_time_;
    timer_ = KzTimerMng::add_cooldown_timer(total % 60, total % 3600 / 60, total / 3600, 1, [self, period] {
        // Once the sweep is finished or stopped timer_ is empty, and a late tick must not use it
        // or ask for another run.
        if (!self->timer_) return;
        self->left_time_text_->set_string(self->timer_->format_time());
        ++self->tick_count_;
        // One request at the end of a run's time: with a period of 60 they go out at ticks 60, 120
        // and 180, with a period of 1 at each tick.
        if (self->tick_count_ % period == 0)
            if (auto c = kz_hook_controller()) c->do_hook();
    });
}

void KzHookView::clean_battle_info() {
    // The lines have to leave the scroll view before the list that names them is cleared.
    for (auto& line : info_text_list_) battle_info_view_->remove_layer_object(line);
    info_text_list_.clear();
    // The line count sets the height of the next line, so a new report starts at the top again.
    info_num_ = 0;
    if (battle_info_view_->layer_) battle_info_view_->layer_->set_position(0, 0);
}

void KzHookView::add_battle_info(int idx, int silver, int xiuwei, int exp) {
    const double res = g_res;
    ++info_num_;
    auto line = std::make_shared<KzLayer>();
    // The place depends on how many lines this window holds, not on idx: a window reopened in
    // mid-sweep may show run 7 at the top. With res 1 the first line starts at 272, the second at
    // 202 and the fifth at -8, below the visible part.
    const double y = LIST_HEIGHT * res - (info_num_ - 1) * kLineHeight * res;
    line->add_label_ttf("第" + std::to_string(idx) + "次战斗", kTextSize * res, {10 * res, y - 14 * res},
                        KzColor::TITLE, std::make_pair(0, 0.5));
    auto reward = line->add_label_ttf(reward_text(silver, xiuwei, exp), 18 * res, {10 * res, y - 30 * res},
                                      KzColor::VALUE, std::make_pair(0, 1));
    if (reward->core_) reward->core_->setName("hook_battle_reward_text");
    line->set_editor_group(kScreen, "hook_battle_info", info_num_);
    battle_info_view_->add_layer_object(line);
    info_text_list_.push_back(line);
    // The list grows with the lines and glides so that the newest is in view.
    const double used = info_num_ * kLineHeight * res;
    if (used > LIST_HEIGHT * res)
        battle_info_view_->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, used);
    // Moves the layer up by just the part that does not fit. With res 1, four lines use 280 and
    // shift it by 8, five use 350 and shift it by 78, which puts the last line's lower edge at 0.
    const double offset = info_num_ < 3 ? 0 : std::max(0.0, used - LIST_HEIGHT * res);
    if (battle_info_view_->layer_)
        battle_info_view_->layer_->run_action(engine::MoveTo::create(0.5, 0, offset));
}

void KzHookView::finish() {
    if (timer_) KzTimerMng::del_cooldown_timer(timer_);
    // Emptied as well as deleted: ticks check timer_, and on_close_button() takes an empty one as
    // leave to close without a question.
    timer_.reset();
    hook_start(false);
    update_data();
}

void KzHookView::on_close_button() {
    // No countdown means nothing can be lost, so the window closes at once.
    if (!timer_) {
        close();
        return;
    }
    // The question holds the window through this pointer, so the confirm can still use it if the
    // scene drops it meanwhile.
    const auto self = std::static_pointer_cast<KzHookView>(shared_from_this());
    alert_ = KzAlert::create("结束挂机未完成，确定要退出？", ALERT_OKCANCEL, [self] {
        // The sweep may finish while the question is open. The confirm then does nothing, and the
        // window stays with its report until the next tap on the close button.
        if (!self->timer_) return;
        // The timer goes first, so that no further run request follows the stop.
        KzTimerMng::del_cooldown_timer(self->timer_);
        if (auto c = kz_hook_controller()) c->hook_stop();
        self->close();
        self->timer_.reset();
    });
}

// Leaves the countdown alone: a caller that wants the sweep to end has to remove the timer and
// send the stop itself, as the confirm above does.
void KzHookView::close() {
    KzLayerView::close();
}

static KzModuleRegistrar registrar("legacy.Hook.KzHookView", [] { return std::any{}; });
