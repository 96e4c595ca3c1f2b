#pragma once
// What KzBattleAnimationMng::get answers for one model: an animation per requested symbol
// that the model has a clip for, and the model's properties under their own names
// (symbols, bodyPoints, headerOffset, walkVel, gravity ...). An empty set (no model data)
// has no animations and default properties.
#include <map>
#include <memory>
#include <vector>

#include "src/legacy/Battle/KzBattleAnimation.hpp"
#include "src/legacy/Data/actions/KzActionModel.hpp"

using KzBattleAnimationPtr = std::shared_ptr<KzBattleAnimation>;
// The raw animations of a role or a figure, gathered across sets (team rules tint them).
using KzBattleAnimationCollector = std::vector<KzBattleAnimationPtr>;

struct KzBattleAnimationSet : KzActionProperties {
    std::map<int, KzBattleAnimationPtr> animates;

    // The animation of a symbol; nullptr when the set has none.
    KzBattleAnimationPtr get(int symbol) const {
        auto it = animates.find(symbol);
        return it == animates.end() ? nullptr : it->second;
    }
    bool empty() const { return animates.empty(); }
};
