/*
 * For each repeat entry init() builds a separate animation set and skill map with a plain copy of
 * this skill, and launch() then starts the copies in config order.
 */
#include "src/legacy/Battle/KzBattleRepeatSkill.hpp"

#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleSkillMng.hpp"
#include "src/legacy/Data/actions/KzSkillClassRegistry.hpp"
#include "src/legacy/ModuleRegistry.hpp"

void KzBattleRepeatSkill::init() {
    for (const KzActionRepeat& entry : config_.repeats) {
        KzBattleAnimationSet set =
            KzBattleAnimationMng::get(static_cast<int>(owner_->kid_), &owner_->rawanimates_, {symbol_});
        // Skills are keyed by symbol and the copies share one, so a single map could hold only one
        // of them.
        auto map =
            KzBattleSkillMng::create(owner_, {symbol_}, set, std::string(KzSkillClassRegistry::PLAIN_SKILL));
        auto it = map.find(symbol_);
        if (it != map.end()) {
            it->second->launch_config_ = entry;
            ordered_subskills_.push_back(it->second);
        }
        // The set and map are kept for every entry, even one whose symbol gave no skill.
        copy_sets_.push_back(std::move(set));
        copy_maps_.push_back(std::move(map));
    }
}

void KzBattleRepeatSkill::launch(DidSkill, std::shared_ptr<KzBattleRole> target, KzBattleSkill* parent) {
    for (const auto& copy : ordered_subskills_) copy->launch({}, target, parent);
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleRepeatSkill", [] { return std::any{}; });
