#pragma once
// The data of one fighter in one battle: identity, team, combat values, skills, entry
// point and its own random generator, plus the two formulas of the battle (is a hit
// critical, how much damage it does). Both formulas run on the victim's model and draw
// from the victim's generator, so every client that runs the same hit in the same order
// draws the same numbers.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/Battle/MathRandom.hpp"
#include "src/legacy/Model/KzAttackerTables.hpp"

namespace korin {
class PacketReader;
}
class KzBattleContext;

// One skill of a fighter.
struct KzAttackerSkill {
    int64_t level_ = 0;
    double cost_mp_ = 0;       // the skill table's Mp
    double cooldown_ = 0;      // seconds, the skill table's CD
    double cooldown_end_ = 0;  // battle time in seconds at which the skill is ready again
};

class KzAttackerModel {
public:
    // Skill types of a hit.
    static constexpr int HURT_NORMAL = 1;
    static constexpr int HURT_MAGIC = 2;
    static constexpr int HURT_JUMP = 3;

    // `tables` answers the unit, partner, first-battle and skill rows; both outlive the model.
    KzAttackerModel(KzBattleContext* context, const KzAttackerTables* tables);

    // Restarts the generator at the start position of oid_.
    void create_random();

    // Readers of one record at the reader's position; each answers false for a malformed record
    // (the reader is then bad) or, with an "[ERR]" line, a missing row.
    bool init_player_by_packet(korin::PacketReader& in);
    bool init_monster_by_packet(korin::PacketReader& in, const std::vector<KzWaveEntry>& prop,
                                int64_t scene_id);
    bool init_pvp_player_by_packet(korin::PacketReader& in);
    bool init_first_model_player(int64_t job);
    bool init_first_model_monster(int64_t oid, const std::vector<KzWaveEntry>& monster_config, size_t index,
                                  int64_t scene_id);

    // On the victim's model. The damage and the critical factor (nothing when not critical).
    std::pair<int64_t, std::optional<double>> calculate_melee_hurt(int skill_symbol,
                                                                   const KzAttackerModel& attacker, int type);
    std::optional<double> critical_hurt_rate(const KzAttackerModel& attacker, int type);

    std::optional<KzAttackerSkill> init_skill(int64_t resid, int64_t skill_id, int64_t skill_level) const;
    int64_t get_skill_level(int64_t skill_id) const;
    std::vector<int64_t> get_skill_list() const;
    void set_skill_symbols(const std::vector<int64_t>& symbols);
    // One combat value by attribute code; other codes are ignored.
    void set_val(uint16_t code, double value);
    bool is_main_partner() const;
    std::pair<double, double> get_born_pos() const;

    void set_oid(int64_t oid) {
        oid_ = oid;
        objid_ = oid;
    }
    void set_name(const std::string& name) {
        player_name_ = name;
        name_ = name;
    }
    void set_dead(bool flag) { dead_ = flag; }
    bool is_dead() const { return dead_; }

    int64_t get_oid() const { return oid_; }
    int64_t get_objid() const { return objid_; }
    void set_update_idx(int v) { update_idx_ = v; }
    int get_update_idx() const { return update_idx_; }
    std::optional<int> get_type() const { return type_; }
    void set_type(int v) { type_ = v; }
    int64_t get_kid() const { return kid_; }
    void set_kid(int64_t v) { kid_ = v; }
    int get_team_id() const { return team_id_; }
    void set_team_id(int v) { team_id_ = v; }
    bool get_jump() const { return jump_; }
    void set_jump(bool v) { jump_ = v; }
    const std::vector<int64_t>& get_skill_symbols() const { return skill_symbols_; }
    double get_hp() const { return hp_; }
    void set_hp(double v) { hp_ = v; }
    double get_max_hp() const { return max_hp_; }
    void set_max_hp(double v) { max_hp_ = v; }
    double get_mp() const { return mp_; }
    void set_mp(double v) { mp_ = v; }
    double get_max_mp() const { return max_mp_; }
    void set_max_mp(double v) { max_mp_ = v; }
    double get_melee_atk() const { return melee_atk_; }
    void set_melee_atk(double v) { melee_atk_ = v; }
    double get_melee_def() const { return melee_def_; }
    void set_melee_def(double v) { melee_def_ = v; }
    double get_magic_atk() const { return magic_atk_; }
    void set_magic_atk(double v) { magic_atk_ = v; }
    double get_magic_def() const { return magic_def_; }
    void set_magic_def(double v) { magic_def_ = v; }
    double get_sunder_armor() const { return sunder_armor_; }
    void set_sunder_armor(double v) { sunder_armor_ = v; }
    double get_avoid_injury() const { return avoid_injury_; }
    void set_avoid_injury(double v) { avoid_injury_ = v; }
    double get_critical() const { return critical_; }
    double get_critical_atk() const { return critical_atk_; }
    void set_critcal(double v) { critical_ = v; }
    void set_critcal_atk(double v) { critical_atk_ = v; }
    void set_critcal_def(double v) { critical_def_ = v; }
    int64_t get_level() const { return level_; }
    void set_level(int64_t v) { level_ = v; }
    int64_t get_sn() const { return sn_; }
    int64_t get_res_id() const { return resid_; }
    void set_res_id(int64_t v) { resid_ = v; }
    int64_t get_player_id() const { return player_id_; }
    double get_born_x() const { return born_x_; }
    void set_born_x(double v) { born_x_ = v; }
    double get_born_z() const { return born_z_; }
    void set_born_z(double v) { born_z_ = v; }
    int get_face() const { return face_; }
    void set_face(int v) { face_ = v; }
    int64_t get_mon_index() const { return mon_index_; }
    void set_mon_index(int64_t v) { mon_index_ = v; }
    int64_t get_attack_path() const { return attack_path_; }
    void set_attack_path(int64_t v) { attack_path_ = v; }
    void set_defend_speed(double v) { defend_speed_ = v; }
    bool is_player() const { return is_player_; }
    MathRandom* get_math_random() const { return math_random_.get(); }

    KzBattleContext* context_;
    // identity
    int64_t oid_ = -1;
    int64_t objid_ = 0;
    int update_idx_ = 0;
    int64_t player_id_ = 0;
    std::string player_name_;
    std::string name_;
    int64_t partner_id_ = 0;
    int partner_type_ = PARTNER_TYPE_PLAYER;
    int64_t sn_ = -1;
    int64_t resid_ = 0;
    int64_t kid_ = 0;
    std::optional<int> type_;  // nothing until a reader sets it
    bool is_player_ = false;
    bool is_boss_ = false;
    int64_t level_ = 0;
    std::string portrait_;
    // team and placement
    int team_id_ = 1;
    double born_x_ = 0;
    double born_z_ = 0;
    int face_ = 0;
    double scale_ = 1;
    // combat values
    double hp_ = 0, max_hp_ = 1, mp_ = 200, max_mp_ = 200;
    double melee_atk_ = 0, melee_def_ = 0, magic_atk_ = 0, magic_def_ = 0;
    double critical_ = 0, critical_def_ = 0, critical_atk_ = 0;  // rating, resistance, bonus in percent
    double sunder_armor_ = 0, avoid_injury_ = 0;                 // added to / taken off every hit
    // skills, by skill id
    std::map<int64_t, KzAttackerSkill> skill_list_;
    std::vector<int64_t> skill_symbols_;
    int64_t mon_skill_level_ = 0;
    bool skill_cost_enabled_ = false;
    bool jump_ = false;
    // monster placement from the wave table
    int64_t mon_index_ = 0;
    int64_t attack_path_ = 0;
    double defend_speed_ = 0;
    bool always_on_ground_ = false;
    // other
    double protected_time_ = 0;
    bool dead_ = false;
    std::unique_ptr<MathRandom> math_random_;
    // cross-server PvP only
    int64_t dpid_ = 0, gs_ = 0, job_ = 0, jingjie_ = 0;
    std::string server_name_;
    int64_t pvp_win_num_ = 0, pvp_fail_num_ = 0, pvp_con_win_ = 0, pvp_con_fail_ = 0;

private:
    // hp, max hp and the nine attack and defence values, in the order both server records carry
    // them.
    void read_battle_values(korin::PacketReader& in);
    void add_skills(int64_t resid, const std::vector<std::pair<int64_t, int64_t>>& id_levels);
    bool place_from_wave(const KzWaveEntry& entry);
    MathRandom& generator();

    const KzAttackerTables* tables_;
};
