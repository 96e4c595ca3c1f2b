/*
 * Drives the stage clock with one repeating scheduler entry. resume() files the entry and shows
 * the layer, tick() lowers remain_ and reports over_time() at zero, and pause() withdraws the
 * entry. The entry holds a bare this, so the destructor and destroy() both go through pause().
 */
#include "src/legacy/Battle/KzBattleTimer.hpp"

#include <cstdio>

#include "src/legacy/Battle/KzBattleHudContext.hpp"
#include "src/legacy/Layout/UILabel.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzBattleTimer::KzBattleTimer(UIRecord data) : UILayer(std::move(data)) {
    set_visible(false);
}

KzBattleTimer::~KzBattleTimer() {
    pause();
}

void KzBattleTimer::destroy() {
    pause();
    UILayer::destroy();
}

std::string KzBattleTimer::format_remain(int remain) {
    if (remain < 0) remain = 0;
    // 125 gives 02:05; minutes are not wrapped into hours, so 3600 gives 60:00.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", remain / 60, remain % 60);
    return text;
}

std::shared_ptr<UILabel> KzBattleTimer::label() const {
    if (auto named = field_as<UILabel>("timer")) return named;
    for (const auto& [core, child] : children_)
        if (child.control && child.control->name_ == "timer")
            return std::dynamic_pointer_cast<UILabel>(child.control);
    return nullptr;
}

void KzBattleTimer::update_string() {
    if (auto text = label()) text->set_string(format_remain(remain_));
}

void KzBattleTimer::pause() {
    if (!id_) return;
    // The id belongs to the scheduler that issued it; when that one is gone, clearing both fields
    // is enough.
    if (auto scheduler = scheduler_.lock()) scheduler->unschedule(*id_);
    id_.reset();
    scheduler_.reset();
}

void KzBattleTimer::resume() {
    if (remain_ <= 0) return;
    // Withdraws a running entry first, or two entries would count at once.
    pause();
    KzBattleHudContext* context = KzBattleHudContext::from(context_);
    auto scheduler = context ? context->get_battle_scheduler() : nullptr;
    set_visible(true);
    update_string();
    // Without a battle scheduler there is no battle time to count in.
    if (!scheduler) return;
    scheduler_ = scheduler;
    id_ = scheduler->schedule([this](double) { tick(); }, 1.0);
}

void KzBattleTimer::tick() {
    --remain_;
    update_string();
    if (remain_ != 0) return;
    // Stopped before the report, so an entry that over_time() starts through resume() is not
    // withdrawn here.
    pause();
    if (KzBattleHudContext* context = KzBattleHudContext::from(context_)) context->over_time();
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleTimer", [] { return std::any{}; });
