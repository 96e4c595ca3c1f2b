/*
 * Turns scheduled commands into calls on battle roles, then moves battle time forward. insert()
 * files entries in commands_ by delay; update() takes out the due ones, run() finds the role by
 * oid and the operation by name, and the battle scheduler is stepped last, so commands act before
 * that step's scheduled callbacks. A command may call back into this object while it runs, which
 * is why due entries are moved out first.
 */
#include "src/legacy/Battle/KzBattleTimeline.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/core/Scheduler.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Battle/KzBattleDriver.hpp"
#include "src/legacy/Battle/KzBattleRoleRef.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
const utility::Tracef tracef_ = utility::wrap_tracef("[KzBattleTimeline]");

// Whole part, cut toward zero, for the log line's %d fields.
long long whole(double v) {
    return static_cast<long long>(v);
}
}  // namespace

KzBattleTimeline::KzBattleTimeline(KzBattleContext* context)
    : context_(context), battle_scheduler_(context ? context->get_battle_scheduler() : nullptr) {}

KzBattleTimeline::~KzBattleTimeline() {
    if (driver_) driver_->destroy();
}

void KzBattleTimeline::insert(KzBattleTimelineEntry entry) {
    if (is_destroyed()) return;
    // Right after the last entry whose delay is at most the new one: ties keep arrival
    // order. The list is sorted, so a binary search finds the same place as a scan.
    auto it = std::upper_bound(commands_.begin(), commands_.end(), entry.delay,
                               [](double delay, const KzBattleTimelineEntry& e) { return delay < e.delay; });
    // With waiting delays 0, 20, 20 and 40, a new 20 goes to index 3, behind both equal ones.
    commands_.insert(it, std::move(entry));
}

// With updates of 20 ms, a delay of 40 is counted down to 20, then to 0, and runs in the third
// update.
void KzBattleTimeline::update(double delta) {
    if (is_destroyed()) return;
    retired_.clear();
    // Delays stay sorted under a uniform count-down, so the due entries are a prefix.
    size_t due_count = 0;
    while (due_count < commands_.size() && commands_[due_count].delay < 1) ++due_count;
    // The due entries run from a local vector, so a command that calls insert() or reset() cannot
    // disturb the loop; reset() does not cancel the rest of this batch. Swapping in the buffer of
    // due_ saves an allocation once it is large enough.
    std::vector<KzBattleTimelineEntry> due;
    due.swap(due_);
    due.assign(std::make_move_iterator(commands_.begin()),
               std::make_move_iterator(commands_.begin() + static_cast<long>(due_count)));
    commands_.erase(commands_.begin(), commands_.begin() + static_cast<long>(due_count));
    // The count-down comes before the commands run, so an entry they insert keeps its full delay.
    for (auto& e : commands_) e.delay -= delta;

    for (const auto& entry : due) {
        run(entry);
        if (is_destroyed()) return;  // a command ended the battle
    }
    for (auto& entry : due) KzBattleCommand::give_back_args(std::move(entry.command.args));
    due.clear();
    // Hands the larger buffer back for the next update; a nested update may have left its own in
    // due_ meanwhile.
    if (due.capacity() > due_.capacity()) due.swap(due_);
    if (battle_scheduler_) battle_scheduler_->update(delta / 1000);
}

void KzBattleTimeline::run(const KzBattleTimelineEntry& entry) {
    const KzBattleCommand& cmd = entry.command;
    KzBattleCommandMng* commands = context_ ? context_->get_command_manager() : nullptr;
    std::shared_ptr<KzBattleRoleRef> role = commands ? commands->find(cmd.oid) : nullptr;
    if (!role) {
        // The role left the battle (unregistered) after its command was scheduled.
        tracef("[ERR][KzBattleTimeline] No object is registered(oid=%lld, command=%s).",
               static_cast<long long>(cmd.oid), cmd.describe().c_str());
        return;
    }
    KzBattleCommandFn op = role->find_command(cmd.call_name);
    if (!op) {
        tracef_("The function '%s' does not exist.", cmd.call_name.c_str());
        return;
    }
    // Being dead does not block the command: this branch counts and logs it, and op runs below
    // either way.
    if (role->is_dead()) {
        ++count_;
        Log::writelinef(
            "execute: time=%5lld, count=%5lld, internal=%6lld, oid=%8lld, kid=%3lld, x=%4lld, z=%4lld, "
            "state=%2d, "
            "face=%2lld, command=%s",
            whole(entry.delay), static_cast<long long>(count_), whole(driver_ ? driver_->logic_elapse_ : 0),
            static_cast<long long>(cmd.oid), static_cast<long long>(role->get_kid()), whole(role->get_x()),
            whole(role->get_z()), role->get_state(), whole(role->get_face()), cmd.describe().c_str());
    }
    op(cmd.args);
}

void KzBattleTimeline::reset() {
    commands_.clear();
    count_ = 0;
}

void KzBattleTimeline::set_driver(std::shared_ptr<KzBattleDriver> driver) {
    if (is_destroyed()) return;
    if (driver_) {
        driver_->destroy();
        retired_.push_back(std::move(driver_));
    }
    driver_ = std::move(driver);
    if (driver_) driver_->set_timeline(this);
}

void KzBattleTimeline::destroy() {
    if (is_destroyed()) return;
    if (driver_) driver_->destroy();
    commands_.clear();
    KzEventDispatcher::destroy();
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleTimeline", [] { return std::any{}; });
