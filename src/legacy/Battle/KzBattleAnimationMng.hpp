#pragma once
// The battle animations of the model files. Model data by kind (model id) comes from
// KzActionModelMng's cache (loaded on first use, kept until purge); get() builds fresh
// animations for the symbols asked for and keeps every animation it built in the cache
// of retained animations until free() of its set or free_all().
#include <initializer_list>
#include <vector>

#include "src/legacy/Battle/KzBattleAnimationSet.hpp"

namespace KzBattleAnimationMng {

// Loads (again) the model data of `kind` into the cache; a missing or refused file leaves
// the cache as it was. Answers whether it loaded.
bool preload(int kind);

// One animation per symbol (the given ones, or the `symbols` of the model's properties
// when none is given) that the model has a clip for, each also appended to `collector`
// when one is given, and the model's properties. No model data: one trace line and an
// empty set.
KzBattleAnimationSet get(int kind, KzBattleAnimationCollector* collector,
                         const std::vector<int>& symbols = {});

// Releases every animation of the sets that is still retained; each is released once.
void free(const KzBattleAnimationSet& set);
void free(std::initializer_list<const KzBattleAnimationSet*> sets);
// Releases every retained animation.
void free_all();
// The retained animations, in the order they were built.
std::vector<KzBattleAnimationPtr> get_all_animates();
bool is_retained(const KzBattleAnimation* animation);

// Forgets every loaded model data.
void purge();

}  // namespace KzBattleAnimationMng
