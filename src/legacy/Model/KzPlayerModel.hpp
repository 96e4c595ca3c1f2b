#pragma once
// The one record of a character's attributes: the own character, each own partner, another
// player in view, and the display records that windows make. Packets hand each (attribute code,
// value) pair to set_val, which stores the value through the code's setter and then runs the
// attribute-change callbacks of the session's KzDispacher:
//  - a record that carries the own player id and is not a partner runs the own character's list
//    of the code;
//  - a partner record runs its partner id's list of the code, then the all-partner list;
//  - any other record runs none.
// A direct setter call stores the value and runs no callback.
//
// Attribute values are whole numbers carried as signed 32-bit numbers; a field without a value
// is unset (nullopt). Fields are public: other parts read and write several of them directly.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/LegacyRecords.hpp"

class KzItemVo;

// X(CODE, field, setter, getter, default) for every attribute code but POWER, whose getter
// answers 0 while unset and whose setter also feeds the push-setting record.
#define KZ_PLAYER_MODEL_ATTRS(X)                                                             \
    X(LV, level_, set_level, get_level, std::nullopt)                                        \
    X(JOB, job_, set_job, get_job, std::nullopt)                                             \
    X(HP, hp_, set_hp, get_hp, std::nullopt)                                                 \
    X(SPEED, speed_, set_speed, get_speed, std::nullopt)                                     \
    X(SEX, sex_, set_sex, get_sex, std::nullopt)                                             \
    X(EXP, exp_, set_exp, get_exp, std::nullopt)                                             \
    X(DOUBLE_EXP, double_exp_, set_double_exp, get_double_exp, std::nullopt)                 \
    X(LIMIT_EXP, limit_exp_, set_limit_exp, get_limit_exp, std::nullopt)                     \
    X(VIP, vip_, set_vip, get_vip, std::nullopt)                                             \
    X(REPUTATION, reputation_, set_reputation, get_reputation, std::nullopt)                 \
    X(GS, gs_, set_gs, get_gs, std::nullopt)                                                 \
    X(LEVEL_UP_EXP, level_up_exp_, set_level_up_exp, get_level_up_exp, std::nullopt)         \
    X(PY_NEXT_EXP, py_next_exp_, set_py_next_exp, get_py_next_exp, std::nullopt)             \
    X(PY_LEVEL, py_level_, set_py_level, get_py_level, std::nullopt)                         \
    X(PTN_LOCATE, pin_locate_, set_pin_locate, get_pin_locate, std::nullopt)                 \
    X(INHERIT, inherit_, set_inherit, get_inherit, std::nullopt)                             \
    X(INHERITED, inherited_, set_inherited, get_inherited, std::nullopt)                     \
    X(PY_OVER_EXP, over_exp_, set_over_exp, get_over_exp, std::nullopt)                      \
    X(WEAPON, weapon_, set_weapon, get_weapon, std::nullopt)                                 \
    X(CLOTH, cloth_, set_cloth, get_cloth, std::nullopt)                                     \
    X(HORSE, horse_, set_horse, get_horse, std::nullopt)                                     \
    X(WEAPON_UPGRADE, weapon_upgrade_, set_weapon_upgrade, get_weapon_upgrade, std::nullopt) \
    X(CLOTH_UPGRADE, cloth_upgrade_, set_cloth_upgrade, get_cloth_upgrade, std::nullopt)     \
    X(PTN_STATE, pin_state_, set_pin_state, get_pin_state, std::nullopt)                     \
    X(GOLD, gold_, set_gold, get_gold, 0)                                                    \
    X(BIND_GOLD, bind_gold_, set_bind_gold, get_bind_gold, 0)                                \
    X(SILVER, silver_, set_silver, get_silver, 0)                                            \
    X(BIND_SILVER, bind_silver_, set_bind_silver, get_bind_silver, 0)                        \
    X(PAY_GOLD, pay_gold_, set_pay_gold, get_pay_gold, 0)                                    \
    X(ATHLETIC_RANK, athletic_rank_, set_athletic_rank, get_athletic_rank, std::nullopt)     \
    X(XIUWEI, xiuwei_, set_xiuwei, get_xiuwei, 0)                                            \
    X(ZHANYI, zhanyi_, set_zhanyi, get_zhanyi, 0)                                            \
    X(JINGJIE, jingjie_, set_jingjie, get_jingjie, 0)                                        \
    X(XINFA, xinfa_, set_xinfa, get_xinfa, 0)                                                \
    X(SRC_DEPLOY, src_deploy_, set_src_deploy, get_src_deploy, std::nullopt)                 \
    X(DST_DEPLOY, dst_deploy_, set_dst_deploy, get_dst_deploy, std::nullopt)                 \
    X(HIT_LEVEL, hit_lvel_, set_hit_level, get_hit_level, std::nullopt)                      \
    X(CRITICAL_LEVEL, critical_level_, set_critical_level, get_critical_level, std::nullopt) \
    X(PARRY_LEVEL, parry_level_, set_parry_level, get_parry_level, std::nullopt)             \
    X(IGNORE_LEVEL, ignore_level_, set_ignore_level, get_ignore_level, std::nullopt)         \
    X(BLOCK_LEVEL, block_level_, set_block_level, get_block_level, std::nullopt)             \
    X(MAX_HP, max_hp_, set_max_hp, get_max_hp, std::nullopt)                                 \
    X(MELEE_ATK, melee_atk_, set_melee_atk, get_melee_atk, 0)                                \
    X(MELEE_DEF, melee_def_, set_melee_def, get_melee_def, std::nullopt)                     \
    X(MAGIC_ATK, magic_atk_, set_magic_atk, get_magic_atk, std::nullopt)                     \
    X(MAGIC_DEF, magic_def_, set_magic_def, get_magic_def, std::nullopt)                     \
    X(CRITICAL_RATE, critical_rate_, set_critical_rate, get_critical_rate, std::nullopt)     \
    X(PARRY_RATE, parry_rate_, set_parry_rate, get_parry_rate, std::nullopt)                 \
    X(BLOCK_RATE, block_rate_, set_block_rate, get_block_rate, std::nullopt)                 \
    X(HIT_RATE, hit_rate_, set_hit_rate, get_hit_rate, std::nullopt)                         \
    X(IGNORE_RATE, ignore_rate_, set_ignore_rate, get_ignore_rate, std::nullopt)             \
    X(ATK_SPEED, atk_speed_, set_atk_speed, get_atk_speed, std::nullopt)                     \
    X(MOMENTUM, momentum_, set_momentum, get_momentum, std::nullopt)                         \
    X(CRITICAL, critical_, set_critcal, get_critical, std::nullopt)                          \
    X(CRITICAL_ATK, critcal_atk_, set_critcal_atk, get_critical_atk, std::nullopt)           \
    X(CRITICAL_DEF, critcal_def_, set_critcal_def, get_critical_def, std::nullopt)           \
    X(SUNDER_ARMOR, sunder_armor_, set_sunder_armor, get_sunder_armor, std::nullopt)         \
    X(AVOID_INJURY, avoid_injury_, set_avoid_injury, get_avoid_injury, std::nullopt)         \
    X(MP, mp_, set_mp, get_mp, 200)                                                          \
    X(MAX_MP, max_mp_, set_max_mp, get_max_mp, 200)                                          \
    X(STR, str_, set_str, get_str, std::nullopt)                                             \
    X(STA, sta_, set_sta, get_sta, std::nullopt)                                             \
    X(INT, int_, set_int, get_int, std::nullopt)                                             \
    X(DEX, dex_, set_dex, get_dex, std::nullopt)                                             \
    X(PY_STR, py_str_, set_py_str, get_py_str, std::nullopt)                                 \
    X(PY_STA, py_sta_, set_py_sta, get_py_sta, std::nullopt)                                 \
    X(PY_INT, py_int_, set_py_int, get_py_int, std::nullopt)                                 \
    X(PY_DEX, py_dex_, set_py_dex, get_py_dex, std::nullopt)                                 \
    X(PY_HORSE_EXP, horse_exp_, set_py_horse_exp, get_py_horse_exp, std::nullopt)            \
    X(GUILD_ID, guild_id_, set_guild_id, get_guild_id, std::nullopt)                         \
    X(GUILD_POSITION, guild_position_, set_guild_position, get_guild_position, std::nullopt) \
    X(REALM, realm_, set_realm, get_realm, std::nullopt)                                     \
    X(LOGIN_DAY, login_day_, set_login_day, get_login_day, std::nullopt)                     \
    X(ACHIEVE_TITLE, achieve_title_, set_achieve_titile, get_achieve_titile, std::nullopt)   \
    X(STATION, station_, set_station, get_station, std::nullopt)                             \
    X(DEPLOY_ID, deploy_id_, set_deploy_id, get_deploy_id, std::nullopt)                     \
    X(ACTIVITY_ID, activity_id_, set_activity_id, get_activity_id, std::nullopt)

class KzPlayerModel {
public:
    // One fate orb of a partner.
    struct Soul {
        int soul_index_ = 0;
        int soul_id_ = 0;
        int soul_level_ = 0;
        int soul_exp_ = 0;
        bool operator==(const Soul&) const = default;
    };
    // The progress of one buff of the own character.
    struct Buff {
        int buff_process_ = 0;
    };

    // Stores the value through the code's setter (a code without one is logged and stores
    // nothing), then runs the callbacks registered for this record and code with the value.
    void set_val(uint16_t code, int value);
    // The value behind the code; nothing for an unset field or a code outside the table
    // (logged).
    std::optional<int> get_val(uint16_t code) const;

#define KZ_PLAYER_MODEL_ACCESSORS(CODE, field, setter, getter, def) \
    void setter(int value) {                                        \
        field = value;                                              \
    }                                                               \
    std::optional<int> getter() const {                             \
        return field;                                               \
    }
    KZ_PLAYER_MODEL_ATTRS(KZ_PLAYER_MODEL_ACCESSORS)
#undef KZ_PLAYER_MODEL_ACCESSORS

    // Stamina; also handed to the push-setting controller for local notifications.
    void set_power(int value);
    // 0 while unset.
    int get_power() const {
        return power_.value_or(0);
    }

    // The tile position as a point in map pixels of the scene on screen:
    // (40 x, |height - 40 y|), an unset coordinate counting as 0.
    LegacyPoint get_pixel_position() const;
    void set_position(int x, int y) {
        x_ = x;
        y_ = y;
    }

    std::optional<int> get_objid() const {
        return objid_;
    }
    std::optional<int> get_player_id() const {
        return player_id_;
    }
    std::optional<std::string> get_player_name() const {
        return player_name_;
    }
    std::optional<std::string> get_player_account() const {
        return player_account_;
    }
    std::optional<int> get_partner_id() const {
        return partner_id_;
    }
    std::optional<int> get_res_id() const {
        return res_id_;
    }
    std::optional<int> get_sn() const {
        return sn_;
    }
    // true for the own character and the main partner (1), false otherwise.
    int get_is_role() const {
        return is_role_;
    }
    bool is_new_create() const {
        return is_new_create_;
    }
    int get_team_id() const {
        return team_id_;
    }
    double get_density() const {
        return density_;
    }
    std::optional<std::string> get_guild_name() const {
        return guild_name_;
    }
    void set_guild_name(std::string name) {
        guild_name_ = std::move(name);
    }
    std::map<int, std::shared_ptr<KzItemVo>>& get_equip_list() {
        return equip_list_;
    }
    const std::map<int, std::shared_ptr<KzItemVo>>& get_equip_list() const {
        return equip_list_;
    }
    const std::map<int, int>& get_skill_level_list() const {
        return skill_level_list_;
    }
    int get_skill_num() const {
        return skill_num_;
    }

    // ---- identity, kind and position ----
    // The own character: 1; a partner: the partner packet's byte (1 = main partner); else 0.
    int is_role_ = 0;
    // Set before any value of a partner is applied, so a partner's values never reach the own
    // character's callbacks although the partner carries the own player id.
    bool is_partner_ = false;
    bool is_new_create_ = false;
    std::optional<int> objid_;
    std::optional<int> player_id_;
    std::optional<int> partner_id_;
    std::optional<std::string> player_account_;
    std::optional<std::string> player_name_;
    std::optional<int> sn_;
    std::optional<int> res_id_;
    std::optional<int> scene_id_;
    std::optional<int> skill_;
    int x_ = 0, y_ = 0;  // tiles: column from the left, row from the top
    int team_id_ = 1;    // above 0: in a team
    double density_ = 2.56;
    std::optional<std::string> guild_name_;

    // ---- filled only by the world-entry packet of the own character ----
    std::optional<int> gm_level_, max_level_, operate_open_time_, service_timer_, currnet_line_, magic_count_,
        ref_cd_time_, blood_type_id_, blood_item_id_, blood_item_num_, online_time_, max_pass_stage_id_,
        slave_num_, max_finish_main_task_id_, current_task_id_, current_stage_id_;
    std::map<int, Buff> buff_array_;  // buff id to its progress
    // PvP record of the own character, from the game-server information.
    int64_t pvp_win_num_ = 0, pvp_fail_num_ = 0, pvp_con_win_ = 0, pvp_con_fail_ = 0;

    // ---- lists ----
    std::map<int, int> skill_level_list_;  // skill id to skill level
    int skill_num_ = 0;
    std::vector<Soul> soul_list_;                          // in packet order
    std::map<int, std::shared_ptr<KzItemVo>> equip_list_;  // equipment slot to item record

    // ---- attributes ----
    std::optional<int> power_;
#define KZ_PLAYER_MODEL_FIELD(CODE, field, setter, getter, def) std::optional<int> field = def;
    KZ_PLAYER_MODEL_ATTRS(KZ_PLAYER_MODEL_FIELD)
#undef KZ_PLAYER_MODEL_FIELD
};
