#include "src/legacy/Battle/KzBattleAnimationMng.hpp"

#include <map>
#include <unordered_map>

#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

// The retained animations: insertion order for get_all_animates, an index for free.
struct AnimatesCache {
    std::map<uint64_t, KzBattleAnimationPtr> by_order;
    std::unordered_map<const KzBattleAnimation*, uint64_t> order_of;
    uint64_t next = 0;

    void retain(const KzBattleAnimationPtr& a) {
        if (order_of.count(a.get())) return;
        order_of[a.get()] = next;
        by_order[next++] = a;
    }
    void release(const KzBattleAnimation* a) {
        auto it = order_of.find(a);
        if (it == order_of.end()) return;
        by_order.erase(it->second);
        order_of.erase(it);
    }
};

// Never destroyed: battles that a program keeps to its exit (in static storage) free their
// animations from their destructors, which may run after a static cache would have gone.
AnimatesCache& animates_cache() {
    static AnimatesCache& cache = *new AnimatesCache;
    return cache;
}

const utility::Tracef& tracer() {
    static const utility::Tracef t = utility::wrap_tracef("[KzBattleAnimationMng]");
    return t;
}

}  // namespace

namespace KzBattleAnimationMng {

bool preload(int kind) {
    return KzActionModelMng::preload(kind);
}

KzBattleAnimationSet get(int kind, KzBattleAnimationCollector* collector, const std::vector<int>& symbols) {
    KzBattleAnimationSet set;
    KzActionModelPtr model = KzActionModelMng::get(kind);
    if (!model) {
        tracer()("[KzBattleAnimationMng] No animates creator for role(kind=%i).", kind);
        return set;
    }
    const std::vector<int>& wanted = symbols.empty() ? model->properties().symbols : symbols;
    for (int symbol : wanted) {
        const KzActionClip* clip = model->clip(symbol);
        if (!clip || set.animates.count(symbol)) continue;
        KzBattleAnimationPtr animation = KzBattleAnimation::create(model, *clip);
        set.animates[symbol] = animation;
        if (collector) collector->push_back(animation);
    }
    static_cast<KzActionProperties&>(set) = model->properties();
    for (const auto& [symbol, animation] : set.animates) animates_cache().retain(animation);
    return set;
}

void free(const KzBattleAnimationSet& set) {
    for (const auto& [symbol, animation] : set.animates) animates_cache().release(animation.get());
}

void free(std::initializer_list<const KzBattleAnimationSet*> sets) {
    for (const KzBattleAnimationSet* set : sets)
        if (set) free(*set);
}

void free_all() {
    animates_cache() = AnimatesCache{};
}

std::vector<KzBattleAnimationPtr> get_all_animates() {
    std::vector<KzBattleAnimationPtr> out;
    out.reserve(animates_cache().by_order.size());
    for (const auto& [order, animation] : animates_cache().by_order) out.push_back(animation);
    return out;
}

bool is_retained(const KzBattleAnimation* animation) {
    return animates_cache().order_of.count(animation) != 0;
}

void purge() {
    KzActionModelMng::purge();
}

}  // namespace KzBattleAnimationMng

namespace {

class KzModelDataPurge : public KzAnimationPurge {
public:
    void purge_battle_animations() override {
        KzBattleAnimationMng::free_all();
        KzBattleAnimationMng::purge();
    }
};

}  // namespace

// Loading the module gives the session its release at every scene change and session end:
// the retained animations (town figures add theirs on every town visit) and the model data.
static KzModuleRegistrar registrar("legacy.Battle.KzBattleAnimationMng", [] {
    static KzModelDataPurge purge;
    KzUpcall<KzAnimationPurge>::install(&purge);
    return std::any{};
});
