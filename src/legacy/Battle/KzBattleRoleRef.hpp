#pragma once
// What the battle kernel (timeline, command manager, hit testing) needs of one fighter.
// The battle role implements it; the kernel never holds more of a role than this.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Battle/KzBattleBodyRef.hpp"

// One command operation of a role, called with the command's argument texts.
using KzBattleCommandFn = std::function<void(const std::vector<std::string>& args)>;

class KzBattleRoleRef : public KzBattleBodyRef {
public:
    // The role state number of a dead role; commands pushed for it are dropped.
    static constexpr int STATE_DEAD = 5;

    // Nothing for a role that has no object id yet.
    virtual std::optional<int64_t> get_oid() const = 0;
    // The operation named by a command's call name (move_start, update_hp ...); empty when
    // the role has none.
    virtual KzBattleCommandFn find_command(const std::string& call_name) = 0;
    // The death mark (dead_), set when the role dies, before its state shows it.
    virtual bool is_dead() const = 0;
    virtual int get_state() const = 0;
    // Model id of the drawn animations (kid_).
    virtual int64_t get_kid() const = 0;
    virtual int get_team_id() const = 0;
    virtual int get_update_idx() const = 0;
    virtual int get_partner_type() const = 0;
    // Flat list x1, y1, x2, y2 ... in model pixels, for a right-facing body at scale 1.
    virtual const std::vector<double>& get_body_points() const = 0;
    virtual bool is_can_be_attacked() const = 0;
    // Called once after a key frame whose last struck enemy counted; empty for none.
    virtual std::function<void()> get_did_attack() const { return {}; }

    // The number stored under a field name, for look-ups by field ("kid_", "oid_",
    // "team_id_", "update_idx_", "partner_type_"); a role may answer more.
    virtual std::optional<int64_t> get_field(const std::string& name) const {
        if (name == "kid_") return get_kid();
        if (name == "oid_") return get_oid();
        if (name == "team_id_") return get_team_id();
        if (name == "update_idx_") return get_update_idx();
        if (name == "partner_type_") return get_partner_type();
        return std::nullopt;
    }
};
