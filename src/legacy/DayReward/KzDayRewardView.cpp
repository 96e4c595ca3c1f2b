/*
 * Builds the hub window once, then replaces the page beside the tabs each time an entry is
 * selected. Page changes go through config_enter, which clears the old page, its timers and its
 * enter button before build_page or config_dayreport fills a new layer. A page reads its prices
 * and remaining uses only while it is built, so a change of the exchange counter refreshes them by
 * entering the page again. The countdown alone updates a page in place. Closing undoes the counter
 * registration, the timers and the cached pictures.
 */
#include "src/legacy/DayReward/KzDayRewardView.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzResourceUtil.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/DayReward/KzDRBanquetDefine.hpp"
#include "src/legacy/DayReward/KzDRBanquetModel.hpp"
#include "src/legacy/DayReward/KzDRDayReportView.hpp"
#include "src/legacy/DayReward/KzDayRewardConfig.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"
#include "src/legacy/DayReward/KzDayRewardPrice.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

constexpr double kTextSize = 20;
constexpr double kSmallSize = 16;

std::shared_ptr<KzCountMng> counts() {
    return KzSession::get<KzCountMng>("KzCountMng");
}

// The slot is emptied before the timer is deleted, so it never keeps a deleted one. An empty slot
// is left as it is, so callers need no check.
void delete_timer(std::shared_ptr<KzTimer>& timer) {
    if (auto t = std::move(timer)) KzTimerMng::del_timer(t);
    timer.reset();
}

}  // namespace

// build runs after the shared_ptr owns the window, not in the constructor, because it hands life
// tokens to the callbacks it creates.
std::shared_ptr<KzDayRewardView> KzDayRewardView::create() {
    auto view = std::shared_ptr<KzDayRewardView>(new KzDayRewardView());
    view->build();
    return view;
}

KzDayRewardView::KzDayRewardView() {
    name_ = "KzDayRewardView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    // Answers true for every point, inside the window or not.
    register_touch_func([](double, double) { return true; });
}

// Negative input counts as zero. For 3725 seconds the remainder after the hour is 125, which gives
// "02:05"; exactly 3600 gives "00:00".
std::string KzDayRewardView::cooldown_text(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return kz_format("%02d:%02d", static_cast<int>(seconds % 3600 / 60), static_cast<int>(seconds % 60));
}

void KzDayRewardView::build() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double left = c.x - width_ / 2, bottom = c.y - height_ / 2;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);
    auto column = KzUtil::create_bg2((TAB_COLUMN - 20) * res, height_ - 40 * res);
    column->set_position(left + TAB_COLUMN / 2 * res, c.y);
    add_child(column);
    add_label_ttf("每日奖励", 24 * res, {c.x + TAB_COLUMN / 2 * res, bottom + height_ - 30 * res}, KzColor::TITLE,
                  std::make_pair(0.5, 0.5));

    // The callbacks capture a raw this, so each tests this token before it touches a member; a
    // button, timer or counter call may outlive the window.
    const auto alive = life_token();
    const auto& entries = KzDayRewardConfig();
    select_bg_ = std::make_shared<KzSprite>();
    select_bg_->set_sprite_from_frame_name("dayreward_selected");
    add_child(select_bg_, 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        auto tab = std::make_shared<KzButton>(
            "plist", "dayreward_changebtn",
            [this, alive, index] {
                if (!alive.expired()) config_enter(index);
            },
            TOUCH_LAYER_VIEW - 1, entries[i].Name, kTextSize * res);
        // Tabs hang 80 units apart from the top edge: the first lies 80 units below it, the fifth
        // 400.
        tab->set_position(left + TAB_COLUMN / 2 * res, bottom + height_ - (80 + 80 * static_cast<double>(i)) * res);
        if (tab->core_) tab->core_->setName(entries[i].Id);
        add_child(tab, 2);
        // Keyed by Id because config_enter looks the tab up again to place the selection mark.
        tab_buttons_[entries[i].Id] = tab;
    }

    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (alive.expired()) return;
            // Goes through the controller only when this window is the one it holds; otherwise the
            // window closes itself and the controller's view is left alone.
            if (auto c = kz_dayreward_controller(); c && c->dayreward_view_.get() == this)
                c->close_dayreward_view();
            else
                close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, c.y + height_ / 2 - 20 * res);
    if (close_button_->core_) close_button_->core_->setName("dayreward_close");
    add_child(close_button_, 9999);

    // Needs the tabs and the selection mark to exist already, since it moves the mark onto the
    // first tab.
    config_enter(1);

    // Any change of the day's exchanges shows the exchange page with its new price and count.
    if (auto cm = counts())
        dp_gtos_id_ = cm->register_dispatcher(CNT_GOLD_TO_SILVER, [this, alive](int64_t) {
            if (alive.expired()) return;
            // Entering the page replaces enter_button_, so the test of the remaining exchanges has
            // to come afterwards to reach the new button.
            if (auto i = kz_dayreward_entry_index("stone_button_")) config_enter(*i);
            auto c = kz_dayreward_controller();
            if (enter_button_ && c && c->get_buy_gold_lefttime() <= 0) enter_button_->set_enable(false);
        });
}

// An index outside 1 to the number of entries returns before anything changes, so the current page
// stays. Entering the selected entry again is allowed and rebuilds it.
void KzDayRewardView::config_enter(int index) {
    const auto& entries = KzDayRewardConfig();
    if (index < 1 || index > static_cast<int>(entries.size())) return;
    const KzDayRewardEntry& entry = entries[static_cast<size_t>(index - 1)];
    selected_ = index;
    if (auto page = std::move(activity_layer_)) page->remove_from_parent();
    // Both timers end before a new button exists: a tick writes to whatever enter_button_ holds,
    // so a countdown left running would overwrite another entry's caption and state.
    safe_delete_money_tree_timer();
    safe_delete_xinmo_timer();
    enter_button_.reset();
    // The controller must not keep the sign-in panel of the removed page; config_dayreport sets it
    // again when that entry is chosen.
    if (auto c = kz_dayreward_controller()) c->dayreport_view_.reset();
    activity_layer_ = std::make_shared<KzNode>();
    activity_layer_->set_core(engine::Node::create());
    add_child(activity_layer_, 3);
    if (auto tab = tab_buttons_[entry.Id])
        if (const auto p = tab->get_position()) select_bg_->set_position(p->first, p->second);
    // The sign-in page has no enter button, so enter_button_ stays empty while it is shown.
    if (entry.Id == "report_button_") {
        config_dayreport();
        return;
    }
    build_page(entry);
}

// Adds to the current activity_layer_, so config_enter must have created it first. The panel sits
// 95 units right of the centre, half the tab column, to be centred in the space beside the tabs.
void KzDayRewardView::config_dayreport() {
    auto panel = KzDRDayReportView::create();
    const LegacyPoint c = g_pos_center;
    panel->set_position(c.x + TAB_COLUMN / 2 * g_res, c.y - 10 * g_res);
    activity_layer_->add_child(panel);
    if (auto ctl = kz_dayreward_controller()) ctl->dayreport_view_ = panel;
}

// Lays the page out downwards, with y as the running position of the next row. Before scaling, the
// page starts 210 units from the window's left edge and is 590 wide, leaving 20 on the right.
void KzDayRewardView::build_page(const KzDayRewardEntry& entry) {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double page_left = c.x - width_ / 2 + (TAB_COLUMN + 20) * res;
    const double page_width = width_ - (TAB_COLUMN + 40) * res;
    const double top = c.y + height_ / 2 - 60 * res;
    auto& page = *activity_layer_;
    const auto text = [&](const std::string& s, double x, double y, int color, double size = kTextSize) {
        return page.add_label_ttf(s, size * res, {x, y}, color, std::make_pair(0.0, 0.5));
    };

    auto logo = page.add_sprite(entry.Logobg, {page_left + page_width / 2, top - 40 * res}, std::make_pair(0.5, 0.5));
    double y = top - 100 * res;
    text("说明:", page_left, y, KzColor::TITLE);
    y -= 30 * res;
    if (entry.Id == "stone_button_") {
        const int64_t done = counts() ? counts()->get_count(CNT_GOLD_TO_SILVER) : 0;
        // The price is that of the next exchange, not of those already made: with 4 done the fifth
        // costs 2 * 5 = 10, with 12 done the thirteenth costs 20.
        const std::pair<std::string, std::string> lines[] = {
            {"使用:", std::to_string(get_buy_gold_cost(done, 1)) + " 元宝"},
            {"可获得:", std::to_string(kz_exchange_silver()) + " 金币"},
            {"进入等级:", std::to_string(kz_open_value("SYS_TOUCH_REWARD")) + "级"},
        };
        for (const auto& [label, value] : lines) {
            text(label, page_left, y, KzColor::NORMAL);
            auto v = text(value, page_left + 100 * res, y, KzColor::VALUE);
            if (v->core_ && label == std::string("使用:")) v->core_->setName("dayreward_price");
            y -= 28 * res;
        }
    } else {
        // Anchored at its top left, so longer text grows downwards; y then moves by a fixed step
        // whatever the length.
        auto desc = page.add_label_ttf(entry.descMsg, kTextSize * res, {page_left, y + 12 * res}, KzColor::NORMAL,
                                       std::make_pair(0.0, 1.0), LegacySize{page_width, 110 * res});
        y -= 96 * res;
    }
    const auto divider = [&](double at) {
        if (page.core_)
            KzResourceUtil::config_frame_by_three_part_1(*page.core_, KzResourceName::GOLD_LINE, page_width, 8 * res,
                                                         {static_cast<float>(page_left + page_width / 2),
                                                          static_cast<float>(at)});
    };
    divider(y);
    y -= 26 * res;
    text("奖励", page_left, y, KzColor::TITLE);
    text(entry.RewStr, page_left + 80 * res, y, KzColor::GREEN);
    y -= 22 * res;
    divider(y);
    y -= 30 * res;

    // An entry without a LeftTimeFunc counts as having no uses left, which disables its button.
    const int64_t left = entry.LeftTimeFunc ? entry.LeftTimeFunc() : 0;
    auto count_label = text("今日剩余次数:" + std::to_string(left), page_left, y, KzColor::NORMAL);
    if (count_label->core_) count_label->core_->setName("dayreward_left");
    text("（VIP可提升次数）", page_left + 220 * res, y, KzColor::VIP, kSmallSize);

    const auto alive = life_token();
    auto callback = entry.EnterCallback;
    enter_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive, callback] {
            if (!alive.expired() && callback) callback(this);
        },
        TOUCH_LAYER_VIEW - 1, entry.ButtonName, kTextSize * res);
    enter_button_->set_position(page_left + page_width / 2, c.y - height_ / 2 + 45 * res);
    if (enter_button_->core_) enter_button_->core_->setName("dayreward_enter");
    page.add_child(enter_button_);
    // Sets the state by remaining uses first; the cool-down and the banquet case below may
    // override it, so they must follow. Without a controller this state stands.
    enter_button_->set_enable(left > 0);

    auto controller = kz_dayreward_controller();
    if (!controller) return;
    if (entry.Id == "tree_button_")
        run_cooldown(controller->money_tree_cooldown_end_time_, money_tree_timer_, entry);
    else if (entry.Id == "xinmo_button_")
        run_cooldown(controller->xinmo_cooldown_end_time_, xinmo_timer_, entry);
    else if (entry.Id == "peach_button_" && controller->banquet_model_ &&
             controller->banquet_model_->my_banquet_state_ == KzDRBanquetDefine::BANQUET_STATE_OPEN)
        // The host of a running banquet goes back to it whatever is left.
        enter_button_->set_enable(true);
    (void)logo;
}

// An end time already reached starts no timer and leaves the button as build_page set it. With an
// end of 1000 and a clock of 935 the button shows "01:05" and is disabled; at 1000 it gets its
// name back.
void KzDayRewardView::run_cooldown(int64_t end_time, std::shared_ptr<KzTimer>& timer, const KzDayRewardEntry& entry) {
    if (end_time <= kz_dayreward_now()) return;
    const auto alive = life_token();
    const std::string name = entry.ButtonName;
    const auto left_uses = entry.LeftTimeFunc;
    // Points at a member of this window, so it may be followed only after the token test in the
    // tick.
    std::shared_ptr<KzTimer>* slot = &timer;
    auto tick = [this, alive, end_time, name, left_uses, slot] {
        if (alive.expired() || !enter_button_) return;
        const int64_t left = end_time - kz_dayreward_now();
        if (left > 0) {
            enter_button_->set_string(cooldown_text(left));
            enter_button_->set_enable(false);
            return;
        }
        enter_button_->set_string(name);
        // The uses are asked for again here, since they may have changed during the countdown.
        enter_button_->set_enable(left_uses && left_uses() > 0);
        // Stays the last step, as it deletes the timer that is running this tick.
        delete_timer(*slot);
    };
    timer = KzTimerMng::add_timer(1, [tick](double) { tick(); });
    // Shows the countdown at once instead of leaving the plain caption until the timer first
    // fires. The slot is filled beforehand, so even this first call could delete the timer.
    tick();
}

void KzDayRewardView::safe_delete_money_tree_timer() {
    delete_timer(money_tree_timer_);
}

void KzDayRewardView::safe_delete_xinmo_timer() {
    delete_timer(xinmo_timer_);
}

void KzDayRewardView::close() {
    auto keep = self();  // the close callback drops the controller's reference to this window
    // Clearing the id makes a repeated close skip the unregistering.
    if (dp_gtos_id_) {
        if (auto cm = counts()) cm->unregister_dispacher(CNT_GOLD_TO_SILVER, *dp_gtos_id_);
        dp_gtos_id_.reset();
    }
    safe_delete_money_tree_timer();
    safe_delete_xinmo_timer();
    KzLayerView::close();
    if (auto c = kz_dayreward_controller()) c->dayreport_view_.reset();
    auto& frames = engine::SpriteFrameCache::instance();
    auto& textures = engine::TextureCache::instance();
    // Drops the frames and textures of both the hub and the banquet, after the window itself has
    // closed. The hub's sheet must be loaded again before the next hub is built.
    frames.removeSpriteFramesFromFile(std::string(RESOURCE_PATH) + KzDayRewardController::SHEET);
    textures.removeTextureForKey(std::string(RESOURCE_PATH) + KzDayRewardController::PICTURE);
    frames.removeSpriteFramesFromFile(std::string(RESOURCE_PATH) + KzDRBanquetDefine::BANQUET_RESOURCE_PLIST);
    textures.removeTextureForKey(std::string(RESOURCE_PATH) + KzDRBanquetDefine::BANQUET_RESOURCE_PNG);
}

static KzModuleRegistrar registrar("legacy.DayReward.KzDayRewardView", [] { return std::any{}; });
