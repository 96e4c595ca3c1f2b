#pragma once
// What hit testing needs of a skill: the body that draws it (the owning role for a skill
// bound to its owner, the skill itself when it flies free), the owning role, its depth
// range and the operation that applies a hit.
#include <memory>

class KzBattleBodyRef;
class KzBattleRoleRef;

class KzBattleSkillRef {
public:
    virtual ~KzBattleSkillRef() = default;
    virtual const KzBattleBodyRef& get_host() const = 0;
    virtual KzBattleRoleRef& get_owner() const = 0;
    // Pixels of depth; a victim must stand strictly nearer than this.
    virtual double get_attack_z_range() const = 0;
    // Applies the hit; answers whether it counted.
    virtual bool attack(const std::shared_ptr<KzBattleRoleRef>& victim) = 0;
};
