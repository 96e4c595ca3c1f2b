/*
 * Gives each brother companion an AI that pauses and resumes with the field's events.
 * on_create_player puts the role in assists_ and listens for its death, which takes it out again;
 * resume, pause and room end therefore reach only companions still alive. The rule files its maker
 * during static initialisation, so a field can ask for it by name.
 */
#include "src/legacy/BattleField/KzBattleRuleForAssist.hpp"

#include <algorithm>

#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/AI/KzAIConfig.hpp"
#include "src/legacy/Battle/KzBattleEvent.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleAIView.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

// The id of the shared companion row; nothing when the tables do not define it.
std::optional<int64_t> ai_unit() {
    propMonPartner();
    return KzIdConst::resolve(KzBattleRuleForAssist::AI_UNIT);
}

}  // namespace

void KzBattleRuleForAssist::destroy() {
    // The delegates were built on bare role pointers, so they go while assists_ still holds the
    // living companions.
    role_delegates_.clear();
    assists_.clear();
    KzBattleRule::destroy();
}

void KzBattleRuleForAssist::on_create_player(const std::shared_ptr<KzBattleRole>& role) {
    if (!role || role->get_partner_type() != PARTNER_TYPE_BROTHER) return;
    assists_.push_back(role);
    auto ai = std::make_shared<KzAI>(role->get_ai_view());
    if (const auto unit = ai_unit())
        ai->set_ai_config(std::make_shared<const KzAIConfig>(*unit, role->get_model()));
    else
        Log::writeline("assist rule: ", AI_UNIT, " is not defined, the companion keeps its own AI");
    role->set_ai(ai);
    auto delegate = std::make_unique<ListenerDelegate>(role.get());
    // Captured bare and used only for identity: a shared pointer here would let the role's own
    // listener keep the role alive.
    const KzBattleRole* dying = role.get();
    delegate->add_listener(KzBattleEvent::DEAD,
                           KzHandler([this, dying](KzEventDispatcher*, const KzArgs&) { on_dead(*dying); }));
    role_delegates_.push_back(std::move(delegate));
    if (context_) context_->register_local_role(role);
}

void KzBattleRuleForAssist::on_dead(const KzBattleRole& role) {
    // The death delegate stays in role_delegates_ until destroy, since this runs inside the
    // handler it registered.
    std::erase_if(assists_, [&](const auto& r) { return r.get() == &role; });
}

void KzBattleRuleForAssist::resume_ai() {
    for (const auto& role : assists_)
        if (auto ai = role->get_ai()) ai->start();
}

void KzBattleRuleForAssist::pause_ai() {
    for (const auto& role : assists_)
        if (auto ai = role->get_ai()) ai->stop();
}

void KzBattleRuleForAssist::room_end() {
    if (!context_) return;
    // One position serves every companion, so they are all set on the same spot.
    const auto [x, z] = context_->get_born_pos();
    for (const auto& role : assists_) role->set_position(x, z);
}

namespace {
const bool filed = [] {
    KzBattleRule::file_rule(KzBattleRuleForAssist::NAME,
                            [] { return std::make_shared<KzBattleRuleForAssist>(); });
    return true;
}();
const KzModuleRegistrar reg("legacy.BattleField.KzBattleRuleForAssist", [] { return std::any{}; });
}  // namespace
