#pragma once
// What the battle kernel needs of the battle field that owns it: the battle scheduler,
// the kernel objects, which roles this client reports, and a few facts the fighter model
// reads. The battle field implements it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {
class Scheduler;
}
class KzBattleTimeline;
class KzBattleCommandMng;
class KzBattleCollisionMng;
class KzBattleRoleRef;

class KzBattleContext {
public:
    virtual ~KzBattleContext() = default;
    // Advanced only by the timeline.
    virtual std::shared_ptr<engine::Scheduler> get_battle_scheduler() const = 0;
    virtual KzBattleTimeline* get_battle_timeline() const = 0;
    virtual KzBattleCommandMng* get_command_manager() const = 0;
    virtual KzBattleCollisionMng* get_collision_manager() const { return nullptr; }
    // Whether this client reports the role's hits and times its commands.
    virtual bool is_local_role(const KzBattleRoleRef& role) const = 0;
    // The own player's id, for the host log of a broken command.
    virtual int64_t get_owner_player_id() const { return 0; }
    // The partner id of the own character's main partner model, when there is one.
    virtual std::optional<int64_t> get_main_partner_id() const { return std::nullopt; }
    // The own character's name and level, when its model exists.
    virtual std::optional<std::pair<std::string, int64_t>> get_owner_name_and_level() const {
        return std::nullopt;
    }
    // Entry point of the current room in floor pixels (x, z).
    virtual std::pair<double, double> get_born_pos() const { return {0, 0}; }
    // Pixel size of one tile of the battle map (grid_width, grid_height).
    virtual std::pair<double, double> get_grid_size() const { return {40, 40}; }
    // Sets the STATUS record's net_response_time_ (milliseconds); nothing reads it.
    virtual void set_net_response_time(int64_t) {}
};
