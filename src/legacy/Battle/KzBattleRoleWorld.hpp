#pragma once
// What a battle role asks of the battle field beyond KzBattleContext: showing damage and
// death, passing the damage on as an update_hp command, the end test after a death and
// the removal of a dead role. The battle field implements it next to KzBattleContext; a
// context without it (a bare kernel) shows nothing and removes nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

class KzBattleElement;
class KzBattleRole;

class KzBattleRoleWorld {
public:
    virtual ~KzBattleRoleWorld() = default;
    virtual void show_hurt_effect(int64_t hurt, std::optional<double> critical, KzBattleRole& victim) = 0;
    // Decides whether and through which sender an update_hp command for `victim` goes out.
    virtual void send_hp(KzBattleRole& attacker, KzBattleRole& victim, int64_t hurt) = 0;
    virtual void check_end(KzBattleRole& role) = 0;
    virtual void update_enemy_hp_display(KzBattleRole& role) = 0;
    virtual void show_dead_effect(KzBattleRole& role, double seconds) = 0;
    virtual void remove_role(KzBattleRole& role) = 0;
    // Puts a free skill on the floor (with a shadow).
    virtual void add_element(KzBattleElement& element) = 0;
    // The floating message of the layer manager ("斗气不足" for the own character).
    virtual void show_message(const std::string& text) = 0;
    // The stage exit on the floor (x, depth) while one is shown, and whether the role stands
    // in its hot area (the AI walks players out through it).
    virtual std::optional<std::pair<double, double>> get_stage_exiter_pos() const { return std::nullopt; }
    virtual bool is_in_stage_exiter(const KzBattleRole&) const { return false; }
    // Whether the role is one of the own team's (my_team_): its panel stays at hp 0.
    virtual bool is_in_my_team(const KzBattleRole&) const { return false; }
};
