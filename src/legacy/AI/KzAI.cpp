/*
 * Drives one role with a behaviour tree, run by a coroutine that a repeating timer resumes. The
 * constructor reads the unit's tables, fills the blackboard and builds the tree; start installs
 * the timer after a short random delay, and each beat continues the pass where it last waited. The
 * target and the chosen skills are cached here between calls, and skills go out through the role's
 * sender. The role is held weakly, so methods that need it lock it first and give an empty or
 * neutral answer when it is gone.
 */
#include "src/legacy/AI/KzAI.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/Scheduler.hpp"
#include "src/legacy/AI/KzAIBaseNode.hpp"
#include "src/legacy/AI/KzAINodeMng.hpp"
#include "src/legacy/AI/KzAITree.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleSender.hpp"
#include "src/legacy/Battle/KzBattleSymbol.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/prop_partner_data.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

const utility::Tracef ai_tracef("[KzAI]");

// Normal attacks pass filter_skill without a check of cost or cooldown, and use_skill sends them
// under a call of their own.
bool is_normal_attack(int64_t symbol) {
    return symbol == KzBattleSymbol::ATTACK1 || symbol == KzBattleSymbol::ATTACK2 ||
           symbol == KzBattleSymbol::ATTACK3;
}

double squared_distance(const KzAIRole& a, const KzAIRole& b) {
    const double d = KzUtil::calculate_distance(a.get_x(), a.get_z(), b.get_x(), b.get_z());
    return d;
}

}  // namespace

// Tree names by the AITreeId of the unit's behaviour row. An id that is not listed here fails the
// constructor's assertion.
const std::vector<std::pair<int, std::string>>& KzAI::ai_tree() {
    static const std::vector<std::pair<int, std::string>> trees = {
        {1, "prop_normal_ai_tree"},
        {12, "prop_boss_ai_tree2"},
        {51, "prop_world_boss_ai_tree1"},
        {52, "prop_world_boss_ai_tree2"},
    };
    return trees;
}

KzAI::KzAI(const std::shared_ptr<KzAIRole>& slave)
    : math_random_(slave ? slave->get_oid() : 0),
      path_random_(static_cast<uint64_t>(slave ? slave->get_oid() : 0)),
      ai_co_(0) {
    // The initializers above run before this check, which is why they test the role for null
    // themselves.
    korin::kzAssert(slave != nullptr, "KzAI needs a role");
    slave_ = slave;
    sender_ = slave->get_sender();
    const KzAttackerModel& model = slave->get_model();
    unit_id_ = model.get_sn();
    ai_config_ = std::make_shared<const KzAIConfig>(unit_id_, &model);
    const KzPropMonPartnerRow* unit = propMonPartner().get(unit_id_);
    const KzPropPartnerDataRow* behaviour = propPartnerData().get(unit_id_);
    korin::kzAssert(unit && behaviour, "KzAI: unit " + std::to_string(unit_id_) + " has no table rows");
    select_skill_list_ = unit->SelectSkillList;
    lie_down_skill_ = unit->LieDownSkill;
    boss_ai_hp_ = behaviour->BossAIHp;
    boss_ai_interval_ = behaviour->BossAIInterval;

    // These are all the names the blackboard will take: set_blackboard asserts on any other, so a
    // new entry must be added here first.
    blackboard_ = {
        {"skill_state", KzAIValue{SKILL_STATE_NOT_READY}},
        {"last_normal_attack_time", KzAIValue{int64_t{0}}},
        {"last_run_skill_time", KzAIValue{int64_t{0}}},
        {"last_skill", KzAIValue{false}},
        {"lay_down", KzAIValue{false}},
        {"has_move", KzAIValue{false}},
        {"has_under_attack", KzAIValue{false}},
    };

    const auto& trees = ai_tree();
    auto tree = std::find_if(trees.begin(), trees.end(),
                             [&](const auto& t) { return t.first == behaviour->AITreeId; });
    korin::kzAssert(tree != trees.end(), "KzAI: unknown AITreeId " + std::to_string(behaviour->AITreeId));
    ai_root_ = KzAITree::require(tree->second).create(*this);

    if (KzAINodeMng::DEBUG) {
        ai_root_->init_id();
        ai_root_->p_tree();
    }
    // scheduler_ is the director's frame scheduler (KzEventDispatcher's default).
    ai_co_ = do_ai();
    // The first heartbeat resumes do_ai itself; while a pass is waiting, the resume point is some
    // other coroutine inside the tree.
    resume_point_ = ai_co_.handle();
    // Kept as a member so that each start can delay the same function again. The timer exists only
    // once the delay has run out, and not at all without a scheduler.
    install_heart_beat_ = KzDelayFn([this](const KzArgs&) {
        if (!scheduler_) return;
        timer_ = scheduler_->schedule([this](double) { heart_beat(); }, AI_HEART_BEAT);
    });
}

KzAI::~KzAI() {
    // The timer and the delayed function both hold `this`, so neither may outlive the object.
    stop();
}

// ---- start, heartbeat, stop ----

void KzAI::start() {
    if (running_) return;
    // 1 to 100 ms, so AIs started in one frame spread over different frames.
    const double offset = static_cast<double>(math_random_.random(1, 100)) / 1000;
    run_delay(offset, install_heart_beat_);
    // Set at once and not when the timer appears, so a second start during the delay does nothing.
    running_ = true;
}

void KzAI::stop() {
    if (!running_) return;
    // timer_ is still empty when stop comes during the start delay; kill_all_delays below then
    // keeps the timer from being installed. The coroutine is left where it waits, so a later start
    // goes on from that point.
    if (timer_ && scheduler_) scheduler_->unschedule(*timer_);
    timer_.reset();
    kill_all_delays();
    running_ = false;
}

void KzAI::set_scheduler(std::shared_ptr<engine::Scheduler> scheduler) {
    if (running_) {
        // The timer belongs to the old scheduler and must be taken off it before the exchange. The
        // restart draws a new random delay.
        stop();
        scheduler_ = std::move(scheduler);
        start();
    } else {
        scheduler_ = std::move(scheduler);
    }
}

void KzAI::heart_beat() {
    // An empty resume point means that nothing is waiting for a heartbeat.
    if (ai_co_.done() || !resume_point_) return;
    // A pass under way continues only for the role it began with.
    if (started_ && resume_point_ != ai_co_.handle() && pass_slave_.expired()) return;
    started_ = true;
    // Emptied before resuming, because the resumed code may file its next resume point during the
    // call, and clearing afterwards would lose it.
    std::coroutine_handle<> h = std::exchange(resume_point_, {});
    h.resume();
}

KzAITask KzAI::do_ai() {
    co_await std::suspend_always();  // the first heartbeat begins the first pass
    for (;;) {
        // The AI must not keep its own role alive, so it holds the role only weakly. While the
        // role stays the same (same owner), expired() and owner_before() read the owner without
        // changing its counts: a pass then costs no atomic operation.
        if (!slave_.expired()) {
            // Neither pointer ordering before the other means they share an owner; only a changed
            // role or the very first one is locked. pass_role_ is a plain pointer, used while
            // slave_ is alive here, and heart_beat does not resume a pass under way once
            // pass_slave_ has expired.
            if (!pass_role_ || pass_slave_.owner_before(slave_) || slave_.owner_before(pass_slave_)) {
                const std::shared_ptr<KzAIRole> slave = slave_.lock();
                pass_slave_ = slave;
                pass_role_ = slave.get();
            }
            // One pass may take several heartbeats, because nodes can wait inside it.
            if (pass_role_) co_await KzAINodeMng::run(*ai_root_, *this, *pass_role_);
        }
        // Reached with or without a role; without this wait the loop would spin forever once the
        // role is gone.
        co_await wait_heartbeat();
    }
}

// ---- blackboard and tags ----

std::optional<KzAIValue> KzAI::get_blackboard(std::string_view name) const {
    // An unknown name reads as nullopt, though writing to it is an assertion.
    for (const auto& [key, value] : blackboard_)
        if (key == name) return value;
    return std::nullopt;
}

void KzAI::set_blackboard(std::string_view name, KzAIValue value) {
    for (auto& [key, held] : blackboard_)
        if (key == name) {
            held = value;
            return;
        }
    korin::assertFail("blackboard info not init!");
}

// Flags read as 1 or 0, and an unknown name as 0.
int64_t KzAI::blackboard_int(std::string_view name) const {
    const std::optional<KzAIValue> v = get_blackboard(name);
    if (!v) return 0;
    if (const int64_t* n = std::get_if<int64_t>(&*v)) return *n;
    return std::get<bool>(*v) ? 1 : 0;
}

// Any number counts as set, even 0: last_run_skill_time starts as the number 0, so it is true here
// but 0 through blackboard_int.
bool KzAI::blackboard_flag(std::string_view name) const {
    const std::optional<KzAIValue> v = get_blackboard(name);
    if (!v) return false;
    if (const bool* b = std::get_if<bool>(&*v)) return *b;
    return true;  // a number (a skill symbol) counts as set
}

void KzAI::save_tag(int tag, KzAIBaseNode* node) {
    // A tag names one node for the life of the AI; a second node under the same tag is an
    // assertion, not a replacement.
    korin::kzAssert(tag_to_node_.count(tag) == 0, "ai tree node has exist");
    tag_to_node_[tag] = node;
}

KzAIBaseNode* KzAI::get_tag(int tag) const {
    auto it = tag_to_node_.find(tag);
    korin::kzAssert(it != tag_to_node_.end(), "ai tree node not exist");
    return it->second;
}

// ---- target ----

bool KzAI::is_valid(const std::shared_ptr<KzAIRole>& role) const {
    return role && role->is_in_battle();
}

bool KzAI::is_target_in_alert(const KzAIRole& role) const {
    std::shared_ptr<KzAIRole> self = slave_.lock();
    if (!self) return false;
    const double alert = ai_config_->get_alert_distance();
    return squared_distance(*self, role) < alert * alert;
}

bool KzAI::select_monster_target(const KzAIRole& candidate, const KzAIRole& chosen) const {
    return !chosen.is_monster() && candidate.is_monster();
}

bool KzAI::select_player_target(const KzAIRole& candidate, const KzAIRole& chosen) const {
    return !chosen.is_player() && candidate.is_player();
}

std::shared_ptr<KzAIRole> KzAI::select_target() {
    std::shared_ptr<KzAIRole> self = slave_.lock();
    if (!self) return nullptr;
    const int type = ai_config_->get_select_target_type();
    std::shared_ptr<KzAIRole> choice;
    double best = 0;
    // With a type other than 1 or 2 this picks the nearest enemy in alert range; of two equally
    // near, the one earlier in the team stays.
    for (const std::shared_ptr<KzAIRole>& role : self->get_enemy_team()) {
        if (!role || !is_target_in_alert(*role)) continue;
        const double d = squared_distance(*self, *role);
        if (!choice) {
            choice = role;
            best = d;
            continue;
        }
        bool candidate = true;
        if (type == 1) candidate = select_monster_target(*role, *choice);
        if (type == 2) candidate = select_player_target(*role, *choice);
        if (candidate && d < best) {
            choice = role;
            best = d;
        }
    }
    return choice;
}

std::shared_ptr<KzAIRole> KzAI::get_target() {
    const int64_t now = KzBattleUtil::millisecond();
    std::shared_ptr<KzAIRole> held = current_target_.lock();
    const bool holding = has_target_;
    const int64_t since = now - last_select_target_time_;
    // A held target that died, vanished or left battle is replaced at once. Otherwise a new choice
    // waits for an interval, and having no target has an interval of its own. has_target_ is
    // needed because an expired weak pointer looks the same as one that was never set.
    if ((holding && !is_valid(held)) || since > TARGET_SELECT_INTERVAL ||
        (!holding && since > SELECT_INTERVAL_WHEN_NO_TARGET)) {
        held = select_target();
        current_target_ = held;
        has_target_ = held != nullptr;
        // Stamped even when nothing was found, so fruitless searches are spaced out too.
        last_select_target_time_ = now;
    }
    return held;
}

void KzAI::set_target(const std::shared_ptr<KzAIRole>& target) {
    current_target_ = target;
    has_target_ = target != nullptr;
    // A target set from outside counts as freshly selected, so while it stays valid it is kept for
    // a full TARGET_SELECT_INTERVAL. Null clears the target.
    last_select_target_time_ = KzBattleUtil::millisecond();
}

// ---- skills ----

std::optional<int64_t> KzAI::get_skill() {
    // A chosen skill is kept and answered again until skill_ is cleared; an empty result is not
    // kept, so the next call tries once more.
    if (!skill_) skill_ = select_skill();
    return skill_;
}

KzAI::Filtered KzAI::filter_skill(const std::vector<KzWeightedChoice>& pairs) const {
    Filtered out;
    std::shared_ptr<KzAIRole> self = slave_.lock();
    if (!self) return out;
    out.entries.reserve(pairs.size());
    const KzAttackerModel& model = self->get_model();
    const double now = KzBattleUtil::second();
    int64_t previous = 0;
    for (const KzWeightedChoice& pair : pairs) {
        // Percents are running totals, so a skill's share is the difference from the one before.
        // With 30, 70 and 100 the shares are 30, 40 and 30; if the second is dropped, the entries
        // become 30 and 60 and the total 60.
        const int64_t share = pair.percent - previous;
        bool keep = !model.skill_cost_enabled_ || is_normal_attack(pair.symbol);
        if (!keep) {
            const KzAttackerSkill* record = self->get_skill_record(pair.symbol);
            // The cooldown must have ended strictly before now; a skill without a record is
            // dropped.
            keep = record && record->cost_mp_ <= self->get_current_mp() && record->cooldown_end_ < now;
        }
        if (keep) {
            out.total += share;
            out.entries.emplace_back(pair.symbol, out.total);
        }
        // Moves on for dropped skills too, otherwise the next one would inherit their share.
        previous = pair.percent;
    }
    return out;
}

std::optional<int64_t> KzAI::select_skill() {
    std::shared_ptr<KzAIRole> target = get_target();
    if (!target) return std::nullopt;
    const int64_t now = KzBattleUtil::millisecond();
    if (now - last_select_skill_fail_time_ < SKILL_SELECT_INTERVAL) return std::nullopt;
    std::shared_ptr<KzAIRole> self = slave_.lock();
    if (!self) return std::nullopt;
    if (!select_skill_list_.empty()) {
        const double d2 = squared_distance(*self, *target);
        // The first band in list order that reaches the target wins. The last one is the default,
        // so a target beyond every band still gets a choice.
        const KzSkillBand* band = &select_skill_list_.back();
        for (const KzSkillBand& b : select_skill_list_)
            if (d2 < b.distance * b.distance) {
                band = &b;
                break;
            }
        const Filtered filtered = filter_skill(band->choices);
        // With nothing left there is no range to draw from. With running totals 30 and 60, a draw
        // of 1 to 30 takes the first skill and 31 to 60 the second.
        if (filtered.total > 0) {
            const int64_t r = math_random_.random(1, filtered.total);
            for (const auto& [symbol, running] : filtered.entries)
                if (running >= r) return symbol;
        }
    }
    // When no weighted skill is usable, one of the role's own symbols is drawn with equal chance
    // and without the cost check, or ATTACK1 if it has none.
    ai_tracef("select skill fail %lld:", static_cast<long long>(unit_id_));
    const std::vector<int64_t>& symbols = self->get_skill_symbols();
    if (symbols.empty()) return KzBattleSymbol::ATTACK1;
    const int64_t n = static_cast<int64_t>(symbols.size());
    // The draw runs from 1 to n, and the index from 0 to n - 1.
    return symbols[static_cast<size_t>(math_random_.random(1, n) - 1)];
}

std::optional<int64_t> KzAI::get_lay_down_skill() {
    if (!lay_down_skill_) lay_down_skill_ = select_lay_down_skill();
    return lay_down_skill_;
}

std::optional<int64_t> KzAI::select_lay_down_skill() {
    const Filtered filtered = filter_skill(lie_down_skill_);
    // Unlike select_skill, this needs no target and has no fallback: if the filter keeps nothing,
    // there is no skill.
    if (filtered.entries.empty()) return std::nullopt;
    const int64_t v = math_random_.random(0, filtered.total);
    std::vector<std::pair<int64_t, double>> rows;
    for (const auto& [symbol, running] : filtered.entries)
        rows.emplace_back(symbol, static_cast<double>(running));
    return KzUtil::get_labber_value(static_cast<double>(v), &rows);
}

// ---- points ----

void KzAI::set_destination_pos(double x, double z) {
    destination_x_ = x;
    destination_z_ = z;
}

// Without arguments both coordinates are cleared, so no destination is set.
void KzAI::set_destination_pos() {
    destination_x_.reset();
    destination_z_.reset();
}

KzAIPoint KzAI::get_destination_pos_by_target(const KzAIRole& target) {
    const double mx = static_cast<double>(math_random_.random(10, 10 + AI_MAX_X_OFFSET_DISTANCE));
    const double mz = static_cast<double>(math_random_.random(10, 10 + AI_MAX_Z_OFFSET_DISTANCE));
    std::shared_ptr<KzAIRole> self = slave_.lock();
    if (!self) return {target.get_x(), target.get_z()};
    // Used when no skill is chosen or the role has no range for it.
    double rx = 20, rz = 20;
    const std::optional<KzAISkillRange> range =
        skill_ ? self->get_skill_range(*skill_) : std::optional<KzAISkillRange>();
    if (range) {
        // One heartbeat of walking short of the reach.
        rx = range->x - AI_HEART_BEAT * self->get_default_vel();
        rz = range->z - AI_HEART_BEAT * self->get_default_vel() * self->get_z_scale();
    } else {
        ai_tracef("sn %lld select skill fail:", static_cast<long long>(unit_id_));
    }
    // A short reach minus a beat of walking could fall to nothing or below zero, so x keeps at
    // least 20 and z at least 0.
    rx = std::max(rx, 20.0);
    rz = std::max(rz, 0.0);
    KzAIPoint p;
    const double x = self->get_x(), z = self->get_z();
    // The point lies on the role's own side of the target, and max or min keeps the role from
    // backing away. With the target at 500, rx 120 and mx 30, a role at 100 goes to 410, one at
    // 450 stays where it is, and one at 800 comes to 590.
    p.x = x < target.get_x() ? std::max(target.get_x() - rx + mx, x) : std::min(target.get_x() + rx - mx, x);
    p.z = z < target.get_z() ? std::max(target.get_z() - rz + mz, z) : std::min(target.get_z() + rz - mz, z);
    return p;
}

std::pair<double, double> KzAI::get_random_move_pos() {
    std::shared_ptr<KzAIRole> self = slave_.lock();
    if (!self) return {0, 0};
    // The rate is a percentage against a draw of 0 to 99, so 0 never moves sideways and 100 always
    // does.
    if (ai_config_->get_broadwise_rate() > math_random_.random(0, 99)) {
        std::shared_ptr<KzAIRole> target = get_target();
        const double d = AI_RANDOM_BROADWISE_DISTANCE + static_cast<double>(math_random_.random(-100, 100));
        if (target) {
            const bool behind = math_random_.random(0, 99) < ai_config_->get_round_back_rate();
            const bool faces_left = target->get_face() == -1;
            // Adds d when the two flags agree: behind a target that faces left, or in front of one
            // that does not. In the other two cases d is subtracted.
            const double x = behind == faces_left ? target->get_x() + d : target->get_x() - d;
            return {x, target->get_z()};
        }
        const double x = math_random_.random(0, 99) < 50 ? self->get_x() + d : self->get_x() - d;
        return {x, self->get_z()};
    }
    // A move in depth keeps x and goes to one of two fixed z values with equal chance.
    return {self->get_x(), math_random_.random(0, 99) < 50 ? 300.0 : 50.0};
}

// ---- sending ----

void KzAI::send(const std::string& call_name, std::initializer_list<std::string> args) {
    std::shared_ptr<KzAIRole> self = slave_.lock();
    // Without a role or a sender the call is dropped silently.
    if (!self || !sender_) return;
    sender_->send(self->get_oid(), call_name, args);
}

void KzAI::use_skill(int64_t skill) {
    // The state and the lock time are set before sending, and stay set even if send drops the
    // call.
    set_blackboard("skill_state", KzAIValue{SKILL_STATE_SENDED});
    skill_lock_time_ = KzBattleUtil::millisecond();
    if (is_normal_attack(skill)) {
        send("normal_attack");
        return;
    }
    // Stays empty when oblique attacks are off or there is no target, and is still sent as the
    // second argument. For a target with id 7 it is " 7".
    std::string target_field;
    if (ai_config_->get_can_oblique_attack() == 1)
        if (std::shared_ptr<KzAIRole> target = get_target())
            target_field = " " + std::to_string(target->get_oid());
    send("launch_skill", {std::to_string(skill), target_field});
}

// Files the module's name during static initialization, with a maker that gives an empty value.
static KzModuleRegistrar registrar("legacy.AI.KzAI", [] { return std::any{}; });
