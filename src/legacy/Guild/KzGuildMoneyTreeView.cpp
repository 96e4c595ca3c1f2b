/*
 * Shows the money tree from a detail record and turns presses of its two buttons into events for
 * the screen's listener. create builds the widgets through config_view, and the update and enable
 * methods rely on them being there. update_view fills in the level, log and growth, while the
 * buttons are switched separately through the two enable setters. Going back runs its own callback
 * instead of an event.
 */
#include "src/legacy/Guild/KzGuildMoneyTreeView.hpp"

#include <algorithm>

#include "platform/engine/core/Node.hpp"
#include "platform/engine/nodes/ProgressTimer.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Guild/GuildViewHelper.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzProcessTimer.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

std::shared_ptr<KzGuildMoneyTreeView> KzGuildMoneyTreeView::create(double width, double height) {
    auto view = std::shared_ptr<KzGuildMoneyTreeView>(new KzGuildMoneyTreeView(width, height));
    view->config_view();
    return view;
}

KzGuildMoneyTreeView::KzGuildMoneyTreeView(double width, double height) : KzGuildScreen(width, height, "聚宝树") {
    name_ = "KzGuildMoneyTreeView";
}

// 150 of 200 gives 75. Growth beyond the maximum stops at 100 and negative growth at 0; the early
// return avoids dividing by zero.
double KzGuildMoneyTreeView::percent_of(int64_t growth, int64_t max_growth) {
    if (max_growth <= 0) return 0;
    return std::clamp(100.0 * static_cast<double>(growth) / static_cast<double>(max_growth), 0.0, 100.0);
}

void KzGuildMoneyTreeView::config_view() {
    layout_->add_bg2();
    const auto alive = life_token();
    // The token is tested before back_ is read, since back_ belongs to the view and may be gone
    // with it. An unset callback does nothing.
    GuildViewHelper::create_close_back_button(*this, width_, height_, false, [this, alive] {
        if (!alive.expired() && back_) back_();
    });
    // The tree and its level.
    auto tree = add_sprite("guild_moneytree_bg", {255, 300}, std::make_pair(0.5, 0.5));
    const LegacySize size = tree->get_content_size().value_or(LegacySize{400, 240});
    // Taking the smaller ratio keeps the picture's proportions and fits it into 420 by 240. The
    // fallback size 400 by 240 gives min(1.05, 1) = 1.
    if (size.width > 0 && size.height > 0) tree->set_scale(std::min(420 / size.width, 240 / size.height));
    level_ttf_ = add_label_ttf("LV0", 24, {55, 450}, KzColor::TITLE, std::make_pair(0.0, 0.5));
    if (level_ttf_->core_) level_ttf_->core_->setName("guild_tree_level");
    // The growth bar.
    auto bar_bg = KzUtil::create_bg2(BAR_WIDTH + 8, 30);
    bar_bg->set_position(255, 155);
    add_child(bar_bg);
    progress_ = kz_make_progress("guild_tree_progress", KzProgressType::BAR, 0, {0, 0.5}, {1, 0});
    auto bar = std::make_shared<KzNode>();
    bar->set_core(progress_);
    bar->set_anchor_point(0.5, 0.5);
    bar->set_position(255, 155);
    // Stretches the bar to 400 by 22 whatever the image size, leaving 4 units on each side of the
    // 408 by 30 backing. A size of zero would divide by zero, so the scale is then left alone.
    if (const auto s = progress_->getContentSize(); s.width > 0 && s.height > 0) {
        bar->set_scaleX(BAR_WIDTH / s.width);
        bar->set_scaleY(22 / s.height);
    }
    add_child(bar, 1);
    progress_ttf_ = add_label_ttf("0/0", 20, {255, 155}, KzColor::NORMAL, std::make_pair(0.5, 0.5));
    if (progress_ttf_->core_) progress_ttf_->core_->setName("guild_tree_growth");
    watering_btn_ = GuildViewHelper::create_button(
        "浇水",
        [this, alive] {
            if (!alive.expired()) dispatch_event(EVENT_GUILD_WATERING_TREE);
        },
        "guild_tree_water");
    watering_btn_->set_position(255, 70);
    add_child(watering_btn_);
    // The log.
    auto log_bg = KzUtil::create_bg3(420, 340);
    log_bg->set_position(700, 305);
    add_child(log_bg);
    // The text area leaves about ten units inside the backing, which spans 490 to 910 across and
    // 135 to 475 up.
    log_ttf_ = GuildViewHelper::create_wrap_label(*this, "", 22, 499, 465, 402, 320);
    if (log_ttf_->core_) log_ttf_->core_->setName("guild_tree_log");
    harvest_btn_ = GuildViewHelper::create_button(
        "聚宝",
        [this, alive] {
            if (!alive.expired()) dispatch_event(EVENT_GUILD_HARVEST_TREE);
        },
        "guild_tree_harvest");
    harvest_btn_->set_position(700, 70);
    add_child(harvest_btn_);
}

// A null detail, as on_get_moneytree_detail returns for a cut packet, keeps the current display.
// The keys read here are the ones that method sets.
void KzGuildMoneyTreeView::update_view(const KzTableRecordPtr& detail) {
    if (!detail) return;
    level_ttf_->set_string("LV" + detail->text("level"));
    log_ttf_->set_string(detail->text("log_text"));
    update_progress(detail->number("growth").value_or(0), detail->number("max_growth").value_or(0));
}

void KzGuildMoneyTreeView::update_progress(int64_t growth, int64_t max_growth) {
    progress_ttf_->set_string(std::to_string(growth) + "/" + std::to_string(max_growth));
    // Stops a fill still running first, so that two actions do not drive the bar at once. The
    // label shows the raw numbers, so 250/200 appears as such over a full bar.
    progress_->stopAllActions();
    progress_->runAction(engine::ProgressTo::create(0.02, percent_of(growth, max_growth)));
}

void KzGuildMoneyTreeView::set_watering_btn_enable(bool flag) {
    watering_btn_->set_enable(flag);
}

void KzGuildMoneyTreeView::set_harvest_btn_enable(bool flag) {
    harvest_btn_->set_enable(flag);
}

static KzModuleRegistrar registrar("legacy.Guild.KzGuildMoneyTreeView", [] { return std::any{}; });
