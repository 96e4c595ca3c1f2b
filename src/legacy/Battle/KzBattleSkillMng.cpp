/*
 * Builds a fighter's skills from its clips and keeps an extra shared_ptr to each in one
 * process-wide list, so a skill stays alive even if the caller drops the returned map. create
 * fills both the map and the list; free takes such maps back and removes their skills from the
 * list. The list has no lock, so calls must not overlap across threads.
 */
#include "src/legacy/Battle/KzBattleSkillMng.hpp"

#include <set>

#include "src/legacy/Battle/KzBattleRepeatSkill.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleSkill.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/actions/KzSkillClassRegistry.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

const utility::Trace trace_ = utility::wrap_trace("[KzBattleSkillMng]");

// The holds on the skills' engine nodes, in creation order (no address order: nothing here
// may depend on where a skill happens to live in memory).
std::vector<std::shared_ptr<KzBattleSkill>>& skills_cache() {
    static std::vector<std::shared_ptr<KzBattleSkill>> cache;
    return cache;
}

// Any class name other than REPEAT_SKILL, even an unknown one, gives a plain skill.
std::shared_ptr<KzBattleSkill> make(const std::string& cls, int symbol, KzBattleRole* owner,
                                    const KzBattleAnimationPtr& clip) {
    if (cls == KzSkillClassRegistry::REPEAT_SKILL)
        return std::make_shared<KzBattleRepeatSkill>(symbol, owner, clip);
    return std::make_shared<KzBattleSkill>(symbol, owner, clip);
}

}  // namespace

namespace KzBattleSkillMng {

void register_class(int kind, int symbol, const std::string& skill_class) {
    KzSkillClassRegistry::register_class(kind, symbol, skill_class);
}

void unregister_class(int kind, int symbol) {
    KzSkillClassRegistry::unregister_class(kind, symbol);
}

SkillMap create(KzBattleRole* owner, const std::vector<int>& symbols, const KzBattleAnimationSet& animates,
                const std::optional<std::string>& skill_class) {
    SkillMap out;
    for (int symbol : symbols) {
        const std::string cls =
            skill_class ? *skill_class
                        : KzSkillClassRegistry::class_for(static_cast<int>(owner->get_kind()), symbol);
        KzBattleAnimationPtr clip = animates.get(symbol);
        if (!clip) {
            trace_("[KzBattleSkillMng] No skill animation for '" + std::to_string(symbol) + "'.");
            continue;
        }
        auto skill = make(cls, symbol, owner, clip);
        // init is virtual, so it runs after construction; called from the base constructor it
        // would miss the repeat skill's override.
        skill->init();
        clip->set_owner(skill);
        skills_cache().push_back(skill);
        // A symbol listed twice gets two held skills, and the map keeps the later one.
        out[symbol] = skill;
    }
    return out;
}

// Null maps and skills no longer held are passed over. The maps are left unchanged, so their own
// pointers keep the skills alive through the loop.
void free(std::initializer_list<const SkillMap*> maps) {
    auto& cache = skills_cache();
    for (const SkillMap* map : maps) {
        if (!map) continue;
        for (const auto& [symbol, skill] : *map) {
            for (auto it = cache.begin(); it != cache.end(); ++it) {
                if (*it == skill) {
                    cache.erase(it);
                    // erase invalidates the iterator, so the search must stop here.
                    break;
                }
            }
        }
    }
}

bool is_held(const KzBattleSkill* skill) {
    for (const auto& s : skills_cache())
        if (s.get() == skill) return true;
    return false;
}

size_t held_count() {
    return skills_cache().size();
}

}  // namespace KzBattleSkillMng

static KzModuleRegistrar registrar("legacy.Battle.KzBattleSkillMng", [] { return std::any{}; });
