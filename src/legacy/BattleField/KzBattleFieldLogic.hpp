#pragma once
// The three operations of a battle field that the team rule replaces: putting a role on the
// floor, taking it off, and reporting a hit as an update_hp command.
#include <cstdint>
#include <memory>

#include "src/legacy/Core/KzEventDispatcher.hpp"

class KzBattleField;
class KzBattleRole;

class KzBattleFieldLogic : public KzEventDispatcher {
public:
    explicit KzBattleFieldLogic(KzBattleField* context) : context_(context) {}

    // The role gets the battle scheduler, the battle action manager and the field as its
    // world, joins roles_, the collision and the command manager, and goes on the floor.
    virtual void add_role(const std::shared_ptr<KzBattleRole>& role);
    // The reverse, and the role is destroyed.
    virtual void remove_role(const std::shared_ptr<KzBattleRole>& role);
    // Only the hits of this client's own roles are reported, and none during a drama: every
    // client reports only its own roles' hits, and a drama's actions do no damage.
    virtual void send_hp(KzBattleRole& attacker, KzBattleRole& victim, int64_t hurt);

    KzBattleField* context_;
};
