#pragma once
// The money-tree activity: the player strikes the tree (model 999999) until it falls or the
// stage's time runs out. There is no count-down and no skill guide; the felled tree stays
// standing where it is. The result reports the tree's hit points left and its maximum.
#include <memory>

#include "src/legacy/BattleField/KzBattleFieldForPass.hpp"

class KzAttackerModel;

class KzBattleFieldForMoneyTree : public KzBattleFieldForPass {
public:
    // The model id of the tree.
    static constexpr int64_t TREE_KID = 999999;

    KzBattleFieldForMoneyTree(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle);

    // At the first wave's start: the tree found, made hittable and given its standing death.
    void wave_start();
    // PT_STAGE_PASS in the money-tree form, read when it is sent: the head, the tree's hit
    // points left and its maximum, and the digest over both.
    korin::Packet pass_packet() const override;

    // The tree's fighter model, from the first wave's start on.
    KzAttackerModel* mt_mode_ = nullptr;

private:
    KzHandler wave_start_;
};
