#pragma once
// One clip of a model file as a native frame animation: the frames in file order with
// their offsets, rotations and key-frame scripts, at the clip's frame rate. It keeps the
// clip's symbol, its skill configuration (null for clips without one), its duration in
// seconds (frames / frame rate) and the skill that plays it (set by the skill registry).
//
// Clones (Repeat and friends clone their inner action) share the frames, the scripts and
// the owner with the animation they come from.
#include <memory>

#include "platform/engine/legacy/LegacyAnimate.hpp"
#include "src/legacy/Battle/KzBattleKeyFrameScript.hpp"
#include "src/legacy/Data/actions/KzActionModelMng.hpp"

class KzBattleAnimation : public legacy::LegacyAnimate {
public:
    // `clip` must belong to `model`.
    static std::shared_ptr<KzBattleAnimation> create(const KzActionModelPtr& model, const KzActionClip& clip);

    int get_symbol() const { return symbol; }
    const KzSkillConfig* get_config() const { return config_; }
    double get_duration() const { return duration_s_; }
    std::shared_ptr<KzBattleKeyFrameOwner> get_owner() const { return owner_->lock(); }
    void set_owner(const std::shared_ptr<KzBattleKeyFrameOwner>& skill);

    engine::ActionPtr clone() const override;

private:
    KzActionModelPtr model_;
    const KzSkillConfig* config_ = nullptr;
    double duration_s_ = 0;
    KzBattleOwnerSlot owner_ = std::make_shared<std::weak_ptr<KzBattleKeyFrameOwner>>();
};
