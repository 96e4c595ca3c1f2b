/*
 * Shows one daily quest and turns taps on its two buttons into calls on the daily-quest
 * controller. build() lays out empty labels and hidden buttons; update_info() then fills them from
 * a report and leaves the status in status_, which decides what a tap does. The buttons never
 * change the status themselves: they send a request or open a feature, and the pane changes with
 * the next update_info().
 */
#include "src/legacy/Quest/KzDailyQuestView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_daily_task.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Quest/KzDailyQuestController.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"

namespace {

const utility::Trace log_daily("[KzDailyQuestView]");
constexpr double kTextSize = 20;
constexpr double kRewardTitleSize = 23;

// 0 covers a missing player manager, a missing own model and a level not yet known.
int own_level() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    const auto& own = players ? players->get_player_owner_model() : nullptr;
    return own ? own->get_level().value_or(0) : 0;
}

}  // namespace

std::shared_ptr<KzDailyQuestView> KzDailyQuestView::create(const LegacyPoint& top_left) {
    auto view = std::shared_ptr<KzDailyQuestView>(new KzDailyQuestView());
    view->build(top_left);
    return view;
}

void KzDailyQuestView::build(const LegacyPoint& top_left) {
    name_ = "KzDailyQuestView";
    const double res = g_res;
    const double x = top_left.x;
    double y = top_left.y;
    const LegacySize box{WIDTH * 0.6 * res, 80 * res};
    desc_label_ = add_label_ttf("", kTextSize * res, {x, y}, KzColor::NORMAL, std::make_pair(0, 1), box, 0);
    if (desc_label_->core_) desc_label_->core_->setName("daily_desc");
    y -= 100 * res;
    add_label_ttf("任务奖励", kRewardTitleSize * res, {x, y}, KzColor::TITLE, std::make_pair(0, 0.5));
    y -= 36 * res;
    // The value starts where its title ends; a title without a size counts as 60 wide. Each call
    // also moves y down by 30, so the order of the calls is the order of the rows on the screen.
    const auto pair = [&](const std::string& title, const std::string& value, const char* name) {
        auto t = add_label_ttf(title, kTextSize * res, {x, y}, KzColor::VALUE, std::make_pair(0, 0.5));
        const double after = x + t->get_content_size().value_or(LegacySize{60 * res, 0}).width;
        auto v = add_label_ttf(value, kTextSize * res, {after, y}, KzColor::VALUE, std::make_pair(0, 0.5));
        if (v->core_) v->core_->setName(name);
        y -= 30 * res;
        return v;
    };
    exp_label_ = pair("经验:", "0", "daily_exp");
    silver_label_ = pair("金币:", "0", "daily_silver");
    // The label is not kept: this row is fixed text that no update touches.
    pair("物品:", "无", "daily_items");
    y -= 10 * res;
    num_label_ = pair("今日任务：", "0/" + std::to_string(daily_quest_max_num), "daily_num");

    const double by = y - 40 * res;
    // The button callbacks hold a bare this, so they check the token first and do nothing once the
    // pane is gone. Holding a shared pointer instead would make the pane and its buttons keep each
    // other alive.
    const auto alive = life_token();
    giveup_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_giveup();
        },
        TOUCH_LAYER_VIEW - 1, std::string("放弃任务"), kTextSize * res);
    giveup_btn_->set_position(x + 80 * res, by);
    if (giveup_btn_->core_) giveup_btn_->core_->setName("daily_giveup");
    add_child(giveup_btn_);
    ok_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) on_ok();
        },
        TOUCH_LAYER_VIEW - 1, std::string("接受"), kTextSize * res);
    ok_btn_->set_position(x + 260 * res, by);
    if (ok_btn_->core_) ok_btn_->core_->setName("daily_ok");
    add_child(ok_btn_);
    // Blank until the first fill.
    ok_btn_->set_visible(false);
    giveup_btn_->set_visible(false);
}

void KzDailyQuestView::update_info(int finish_num, int idx, int status) {
    // QUEST_REFRESH is let through even with 10 finished, since the OK button then offers the new
    // set. In the other statuses a full count ends the day: the buttons go, the message shows and
    // the log closes.
    if (finish_num >= daily_quest_max_num && status != QUEST_REFRESH) {
        ok_btn_->set_visible(false);
        giveup_btn_->set_visible(false);
        if (auto layers = kz_layer_mng()) layers->show_message("辛苦了，今天的日常任务已全部完成！");
        if (auto quests = kz_quest_controller()) quests->close_quest_view();
        return;
    }
    // The counter shows the quest being worked on, not the number finished: 3 finished gives 4/10.
    // With 10 finished and a refresh on offer, 11 is held to 10, which also keeps the reward index
    // in range.
    const int n = std::min(finish_num + 1, daily_quest_max_num);
    set_quest_num(n);
    // The description goes in before the status, because QUEST_REFRESH overwrites it with the
    // price text. The other way round, the kind's text would cover the price.
    set_quest(idx);
    set_status(status);
    // With idx 0 there is no kind, so the reward labels keep what they showed.
    if (idx != 0) set_reward(n);
    ok_btn_->set_visible(true);
}

// Giving up is offered only for an accepted quest. A status outside the four is stored but leaves
// both buttons as they were, and on_ok() then does nothing.
void KzDailyQuestView::set_status(int status) {
    status_ = status;
    switch (status) {
        case QUEST_ACCEPT:
            ok_btn_->set_string("前往任务");
            giveup_btn_->set_visible(true);
            break;
        case QUEST_UNACCEPT:
            ok_btn_->set_string("接受");
            giveup_btn_->set_visible(false);
            break;
        case QUEST_FINISH:
            ok_btn_->set_string("领取奖励");
            giveup_btn_->set_visible(false);
            break;
        case QUEST_REFRESH:
            ok_btn_->set_string("刷新");
            giveup_btn_->set_visible(false);
            desc_label_->set_string("本轮日常任务已经完成,花费100元宝可进行刷新。");
            break;
        default:
            break;
    }
}

// An idx outside 1..8 leaves the previous description in place.
void KzDailyQuestView::set_quest(int idx) {
    if (const auto* kind = daily_kind(idx)) desc_label_->set_string(kind->desc);
}

void KzDailyQuestView::set_quest_num(int quest_num) {
    num_label_->set_string(std::to_string(quest_num) + "/" + std::to_string(daily_quest_max_num));
}

// quest_idx counts from 1 to 10 and the table's arrays from 0: the day's 4th quest reads
// Experience[3] and Silver[3]. Without a row for the level, or with an index out of range, the old
// figures stay and the level is logged.
void KzDailyQuestView::set_reward(int quest_idx) {
    const int level = own_level();
    const auto* row = propDailyTask().get(level);
    if (!row || quest_idx < 1 || quest_idx > daily_quest_max_num) {
        log_daily("prop nil, level:" + std::to_string(level));
        return;
    }
    exp_label_->set_string(static_cast<double>(row->Experience[quest_idx - 1]));
    silver_label_->set_string(static_cast<double>(row->Silver[quest_idx - 1]));
}

// Acts on the status last set. After a tap on "接受" status_ is still QUEST_UNACCEPT until a report
// brings the new one.
void KzDailyQuestView::on_ok() {
    auto daily = kz_daily_quest_controller();
    if (!daily) return;
    switch (status_) {
        case QUEST_ACCEPT:
            daily->daily_quest_guide();
            break;
        case QUEST_UNACCEPT:
            // The way to the feature opens at once, without waiting for the answer.
            daily->daily_quest_accept();
            daily->daily_quest_guide();
            break;
        case QUEST_FINISH:
            daily->daily_quest_finish();
            break;
        case QUEST_REFRESH:
            // The price is the server's to check.
            daily->daily_quest_refresh();
            break;
        default:
            break;
    }
}

// The button is hidden outside QUEST_ACCEPT; the check keeps the request tied to the status as
// well.
void KzDailyQuestView::on_giveup() {
    if (status_ != QUEST_ACCEPT) return;
    if (auto daily = kz_daily_quest_controller()) daily->daily_quest_giveup();
}

static KzModuleRegistrar registrar("legacy.Quest.KzDailyQuestView", [] { return std::any{}; });
