/*
 * Fills the data of one battle fighter and computes the hits it takes. The three packet readers
 * take their whole record off the stream first, test the reader once, then look up table rows by
 * the ids they read; the two first-battle initialisers work from table rows alone. Placement comes
 * last: monsters stand where their wave entry says, the other fighters at the context's born
 * position. calculate_melee_hurt and critical_hurt_rate share the victim's lazily created
 * generator, so the number and order of draws are part of the result, and oid_ has to be set
 * before the first one.
 */
#include "src/legacy/Model/KzAttackerModel.hpp"

#include <algorithm>
#include <cmath>

#include "platform/native/PacketReader.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Battle/KzBattleSymbol.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

// A number as the battle log writes a plain value: integers without a fraction.
std::string number_text(double v) {
    // At most 14 significant digits with trailing zeros dropped: 97 / 100 prints as 0.97 and 100 /
    // 100 as 1.
    return kz_format("%.14g", v);
}

}  // namespace

// Either pointer may be null; the methods below then fall back to defaults or answer false where a
// row is required.
KzAttackerModel::KzAttackerModel(KzBattleContext* context, const KzAttackerTables* tables)
    : context_(context), tables_(tables) {}

// Replaces any existing generator, so the draw sequence starts over from oid_.
void KzAttackerModel::create_random() {
    math_random_ = KzBattleUtil::create_random(oid_);
}

// Created on first use from the oid_ of that moment. A later set_oid does not reseed an existing
// generator; create_random has to be called for that.
MathRandom& KzAttackerModel::generator() {
    if (!math_random_) create_random();
    return *math_random_;
}

// ---- skills ----

std::optional<KzAttackerSkill> KzAttackerModel::init_skill(int64_t resid, int64_t skill_id,
                                                           int64_t skill_level) const {
    if (skill_id == KzBattleSymbol::JUMP_ATTACK) return std::nullopt;  // the jump attack has no record
    // Rows are keyed by resource id, skill id and level together, so a known skill at a level
    // without a row also ends up with no record.
    const auto row = tables_ ? tables_->skill(resid, skill_id, skill_level) : std::nullopt;
    if (!row) {
        trace("resid:" + std::to_string(resid) + "skill_id:" + std::to_string(skill_id) + "skill_level" +
              std::to_string(skill_level));
        return std::nullopt;
    }
    KzAttackerSkill skill;
    skill.level_ = skill_level;
    skill.cost_mp_ = row->Mp;
    skill.cooldown_ = row->CD;
    return skill;
}

// Adds to skill_list_ without clearing it. A skill with no row is skipped, and an id already
// present is replaced by a fresh record, which also resets its cooldown_end_ to 0.
void KzAttackerModel::add_skills(int64_t resid, const std::vector<std::pair<int64_t, int64_t>>& id_levels) {
    for (const auto& [id, level] : id_levels)
        if (auto skill = init_skill(resid, id, level)) skill_list_[id] = *skill;
}

// 0 for a skill without a record. First-battle skills are really stored at level 0, so 0 alone
// does not prove that the skill is absent.
int64_t KzAttackerModel::get_skill_level(int64_t skill_id) const {
    auto it = skill_list_.find(skill_id);
    return it == skill_list_.end() ? 0 : it->second.level_;
}

// Ids come out in ascending order, because skill_list_ is an ordered map; this is not the order in
// which they were learned or sent.
std::vector<int64_t> KzAttackerModel::get_skill_list() const {
    std::vector<int64_t> ids;
    for (const auto& [id, skill] : skill_list_) ids.push_back(id);
    return ids;
}

// Replaces the old list and keeps the first occurrence of each symbol in the given order: 5, 7, 5
// becomes 5, 7.
void KzAttackerModel::set_skill_symbols(const std::vector<int64_t>& symbols) {
    skill_symbols_.clear();
    for (int64_t s : symbols)
        if (std::find(skill_symbols_.begin(), skill_symbols_.end(), s) == skill_symbols_.end())
            skill_symbols_.push_back(s);
}

void KzAttackerModel::set_val(uint16_t code, double value) {
    namespace A = KzAttrCode;
    switch (code) {
        case A::LV:
            // Truncates towards zero, since the level is the one whole-number field here.
            level_ = static_cast<int64_t>(value);
            break;
        case A::HP:
            hp_ = value;
            break;
        case A::SPEED:
            defend_speed_ = value;
            break;
        case A::MAX_HP:
            max_hp_ = value;
            break;
        case A::MELEE_ATK:
            melee_atk_ = value;
            break;
        case A::MELEE_DEF:
            melee_def_ = value;
            break;
        case A::MAGIC_ATK:
            magic_atk_ = value;
            break;
        case A::MAGIC_DEF:
            magic_def_ = value;
            break;
        case A::CRITICAL:
            critical_ = value;
            break;
        case A::CRITICAL_ATK:
            critical_atk_ = value;
            break;
        case A::CRITICAL_DEF:
            critical_def_ = value;
            break;
        case A::SUNDER_ARMOR:
            sunder_armor_ = value;
            break;
        case A::AVOID_INJURY:
            avoid_injury_ = value;
            break;
        case A::MP:
            mp_ = value;
            break;
        case A::MAX_MP:
            max_mp_ = value;
            break;
        default:
            break;
    }
}

// Compares partner_id_, so a reader must fill that field first. Without a context or a main
// partner the answer is false.
bool KzAttackerModel::is_main_partner() const {
    const auto main = context_ ? context_->get_main_partner_id() : std::nullopt;
    return main && *main == partner_id_;
}

std::pair<double, double> KzAttackerModel::get_born_pos() const {
    return context_ ? context_->get_born_pos() : std::pair<double, double>{0, 0};
}

// ---- readers ----

bool KzAttackerModel::init_player_by_packet(korin::PacketReader& in) {
    player_id_ = in.readUint();
    set_name(in.readString());
    partner_id_ = in.readUint();
    partner_type_ = static_cast<int>(in.readUint());
    set_oid(in.readUint());
    update_idx_ = static_cast<int>(in.readUint());
    team_id_ = in.readInt();
    sn_ = in.readUint();
    using R = korin::PacketReader;
    // One pair is a ushort code and an int value, and their sizes together are the entry size
    // given to checkCount. A change to the pair layout must be made here and in the loop.
    const uint32_t pairs = in.checkCount(in.readUbyte(), R::kUshort + R::kInt);
    for (uint32_t i = 0; i < pairs; ++i) {
        const uint16_t code = in.readUshort();
        const int32_t value = in.readInt();
        // Both halves are read before the test, and a pair cut short by the end of the record is
        // not stored.
        if (!in.isBad()) set_val(code, value);
    }
    std::vector<std::pair<int64_t, int64_t>> skills;
    const uint32_t k = in.readCount(2 * R::kUint);
    for (uint32_t i = 0; i < k; ++i) {
        const int64_t id = in.readUint();
        const int64_t level = in.readUint();
        skills.emplace_back(id, level);
    }
    // Identity and combat fields are already overwritten at this point, so false leaves a partly
    // filled model.
    if (in.isBad()) return false;  // the connection reports it

    // Fighters enter at full health, whatever an HP pair in the record said. This has to follow
    // the loop, because MAX_HP may arrive in any position.
    hp_ = max_hp_;
    const KzAttackerUnitRow* unit = tables_ ? tables_->unit(sn_) : nullptr;
    if (!unit) {
        tracef("[ERR][KzAttackerModel] init_player_by_packet, prop_mon_partner is nil , sn:%lld",
               static_cast<long long>(sn_));
        return false;
    }
    type_ = unit->Type;
    resid_ = unit->ResId;
    // Needs resid_ from the unit row just above, as skill rows are looked up by it.
    add_skills(resid_, skills);
    // A brother gets only the first basic attack and cannot jump; other partner types get all
    // three and the jump. The learned skills follow the basic attacks in both cases.
    std::vector<int64_t> symbols{KzBattleSymbol::ATTACK1};
    if (partner_type_ == PARTNER_TYPE_BROTHER) {
        jump_ = false;
    } else {
        symbols.push_back(KzBattleSymbol::ATTACK2);
        symbols.push_back(KzBattleSymbol::ATTACK3);
        jump_ = true;
    }
    // Every skill id sent is listed, even one that add_skills dropped for want of a row, so a
    // symbol here may have no entry in skill_list_.
    for (const auto& [id, level] : skills) symbols.push_back(id);
    set_skill_symbols(symbols);
    kid_ = resid_;
    is_player_ = is_main_partner();
    std::tie(born_x_, born_z_) = get_born_pos();
    return true;
}

// Turns grid cells into a position: with the fallback cell of 40 x 40, column 3 and row 2 give x
// 120 and z 80. The team is left to the caller.
bool KzAttackerModel::place_from_wave(const KzWaveEntry& entry) {
    const auto [grid_width, grid_height] =
        context_ ? context_->get_grid_size() : std::pair<double, double>{40, 40};
    born_x_ = grid_width * entry.column;
    born_z_ = grid_height * entry.row;
    face_ = entry.face;
    mon_index_ = entry.mon_index;
    attack_path_ = entry.attack_path;
    defend_speed_ = entry.defend_speed;
    always_on_ground_ = entry.always_on_ground;
    // An entry scale of 1 counts as "not set" and keeps the unit's own: unit 1.2 with entry 1
    // stays 1.2, with entry 1.5 becomes 1.5. Callers must therefore store the unit's scale before
    // calling.
    if (entry.scale != 1) scale_ = entry.scale;
    return true;
}

// The reads are positional, so their order is the wire format; note that the critical rating comes
// last, after its bonus and resistance. Reordering two lines would swap values without any error.
void KzAttackerModel::read_battle_values(korin::PacketReader& in) {
    hp_ = in.readUint();
    max_hp_ = in.readUint();
    melee_atk_ = in.readUint();
    melee_def_ = in.readUint();
    magic_atk_ = in.readUint();
    magic_def_ = in.readUint();
    sunder_armor_ = in.readUint();
    avoid_injury_ = in.readUint();
    critical_atk_ = in.readUint();
    critical_def_ = in.readUint();
    critical_ = in.readUint();
}

bool KzAttackerModel::init_monster_by_packet(korin::PacketReader& in, const std::vector<KzWaveEntry>& prop,
                                             int64_t) {
    set_oid(in.readUint());
    update_idx_ = static_cast<int>(in.readUint());
    sn_ = in.readUint();
    read_battle_values(in);
    const uint32_t wave_index = in.readUint();
    if (in.isBad()) return false;  // the connection reports it

    partner_type_ = PARTNER_TYPE_MONSTER;
    // Replaces the current health just read, so a monster starts full.
    hp_ = max_hp_;
    is_player_ = false;
    const KzAttackerUnitRow* unit = tables_ ? tables_->unit(sn_) : nullptr;
    if (!unit) {
        tracef("[ERR][KzAttackerModel] init_monster_by_packet, prop_mon_partner is nil , sn:%lld",
               static_cast<long long>(sn_));
        return false;
    }
    scale_ = unit->Scale;
    resid_ = kid_ = unit->ResId;
    type_ = unit->Type;
    is_boss_ = unit->Type == 2;
    // tables_ cannot be null here, because a unit row was found through it.
    const KzAttackerPartnerRow* partner = tables_->partner(sn_);
    if (!partner) {
        trace("[init_monster_by_packet] prop_partner_data is nil , sn:" + std::to_string(sn_));
        return false;
    }
    level_ = partner->Level;
    mon_skill_level_ = partner->SkillLevel;
    protected_time_ = partner->ProtectedTime;
    skill_cost_enabled_ = partner->SkillCostEnabled == 1;
    // The record names its wave entry by position, counted from 1.
    if (wave_index < 1 || wave_index > prop.size()) {
        // Catching 0 matters as much as the upper bound: wave_index is unsigned, and 0 - 1 would
        // wrap to a huge index. Entry 1 is prop[0].
        tracef("[ERR][KzAttackerModel] init_monster_by_packet, no wave entry %u of %zu", wave_index,
               prop.size());
        return false;
    }
    const KzWaveEntry& entry = prop[wave_index - 1];
    team_id_ = entry.team_one ? 1 : -1;
    place_from_wave(entry);
    name_ = partner->Name;
    set_skill_symbols(unit->Skill);
    std::vector<std::pair<int64_t, int64_t>> skills;
    // A monster's skills all share the one level of its partner row.
    for (int64_t id : unit->Skill) skills.emplace_back(id, partner->SkillLevel);
    add_skills(resid_, skills);
    return true;
}

bool KzAttackerModel::init_pvp_player_by_packet(korin::PacketReader& in) {
    dpid_ = in.readUint();
    player_id_ = in.readUint();
    partner_id_ = in.readUint();
    set_name(in.readString());
    set_oid(in.readUint());
    update_idx_ = static_cast<int>(in.readUint());
    const int64_t skill_model = in.readUint();
    read_battle_values(in);
    level_ = in.readUint();
    gs_ = in.readUint();
    job_ = in.readUint();
    team_id_ = in.readInt();
    jingjie_ = in.readUint();
    server_name_ = in.readString();
    std::vector<std::pair<int64_t, int64_t>> skills;
    const uint32_t k = in.readCount(2 * korin::PacketReader::kUint);
    for (uint32_t i = 0; i < k; ++i) {
        const int64_t id = in.readUint();
        const int64_t level = in.readUint();
        skills.emplace_back(id, level);
    }
    pvp_win_num_ = in.readUint();
    pvp_fail_num_ = in.readUint();
    pvp_con_win_ = in.readUint();
    pvp_con_fail_ = in.readUint();
    // The win and loss counters close the record, so this single test covers every read above,
    // including the skill loop.
    if (in.isBad()) return false;  // the connection reports it

    partner_type_ = PARTNER_TYPE_PLAYER;
    // PvP fighters get three times the health sent: 1000 becomes 3000. Current health is set
    // afterwards so that it starts at the raised maximum.
    max_hp_ *= 3;
    hp_ = max_hp_;
    // The job doubles as unit number for the table look-ups below, while the skill rows use the
    // skill model from the record.
    sn_ = kid_ = job_;
    resid_ = skill_model;
    add_skills(skill_model, skills);
    std::vector<int64_t> symbols{KzBattleSymbol::ATTACK1, KzBattleSymbol::ATTACK2, KzBattleSymbol::ATTACK3};
    for (const auto& [id, level] : skills) symbols.push_back(id);
    set_skill_symbols(symbols);
    jump_ = true;
    // Unlike in the other readers, a missing partner or unit row does not fail here; the fields
    // concerned just keep their previous values.
    if (const KzAttackerPartnerRow* partner = tables_ ? tables_->partner(job_) : nullptr) {
        protected_time_ = partner->ProtectedTime;
        skill_cost_enabled_ = partner->SkillCostEnabled == 1;
    }
    if (const KzAttackerUnitRow* unit = tables_ ? tables_->unit(job_) : nullptr) type_ = unit->Type;
    is_player_ = is_main_partner();
    std::tie(born_x_, born_z_) = get_born_pos();
    return true;
}

// Builds the local player from three table rows, all required. It does not touch oid_, so the
// caller has to set that before the first random draw.
bool KzAttackerModel::init_first_model_player(int64_t job) {
    sn_ = job;
    const KzAttackerFirstBattleRow* first = tables_ ? tables_->first_battle(job) : nullptr;
    const KzAttackerPartnerRow* partner = tables_ ? tables_->partner(job) : nullptr;
    const KzAttackerUnitRow* unit = tables_ ? tables_->unit(job) : nullptr;
    // Names the first absent row in the order first battle, partner, unit; null means that all
    // three were found.
    const char* missing = !first     ? "prop_first_battle"
                          : !partner ? "prop_partner_data"
                          : !unit    ? "prop_mon_partner"
                                     : nullptr;
    if (missing) {
        trace(std::string("[init_first_model_player] ") + missing + " is nil , sn:" + std::to_string(job));
        return false;
    }
    resid_ = kid_ = unit->ResId;
    set_name(partner->Name);
    level_ = partner->Level;
    protected_time_ = partner->ProtectedTime;
    skill_cost_enabled_ = partner->SkillCostEnabled == 1;
    type_ = unit->Type;
    hp_ = max_hp_ = first->Hp;
    melee_atk_ = first->MELEE_ATK;
    melee_def_ = first->MELEE_DEF;
    magic_atk_ = first->MAGIC_ATK;
    magic_def_ = first->MAGIC_DEF;
    critical_ = first->CRITICAL;
    critical_def_ = first->CRITICAL_DEF;
    critical_atk_ = first->CRITICAL_ATK;
    sunder_armor_ = first->SUNDER_ARMOR;
    avoid_injury_ = first->AVOID_INJURY;
    // The four skills are looked up at level 0, and one without a row gets no record, though its
    // symbol is still listed below.
    add_skills(resid_, {{KzBattleSymbol::MAGIC1, 0},
                        {KzBattleSymbol::MAGIC2, 0},
                        {KzBattleSymbol::MAGIC3, 0},
                        {KzBattleSymbol::MAGIC4, 0}});
    set_skill_symbols({KzBattleSymbol::ATTACK1, KzBattleSymbol::ATTACK2, KzBattleSymbol::ATTACK3,
                       KzBattleSymbol::MAGIC1, KzBattleSymbol::MAGIC2, KzBattleSymbol::MAGIC3,
                       KzBattleSymbol::MAGIC4});
    team_id_ = 1;
    jump_ = true;
    // The owner's name and level, when the context knows them, override those of the partner row,
    // so this has to come after them.
    if (auto owner = context_ ? context_->get_owner_name_and_level() : std::nullopt) {
        set_name(owner->first);
        level_ = owner->second;
    }
    is_player_ = true;
    std::tie(born_x_, born_z_) = get_born_pos();
    return true;
}

bool KzAttackerModel::init_first_model_monster(int64_t oid, const std::vector<KzWaveEntry>& monster_config,
                                               size_t index, int64_t) {
    player_id_ = oid;
    set_oid(oid);
    // Positions count from 1.
    if (index < 1 || index > monster_config.size()) {
        tracef("[ERR][KzAttackerModel] init_first_model_monster, no wave entry %zu of %zu", index,
               monster_config.size());
        return false;
    }
    // Safe only after the range test above: index 1 is the first entry, and 0 would wrap.
    const KzWaveEntry& entry = monster_config[index - 1];
    sn_ = entry.unit;
    partner_type_ = PARTNER_TYPE_MONSTER;
    const KzAttackerFirstBattleRow* first = tables_ ? tables_->first_battle(sn_) : nullptr;
    const KzAttackerPartnerRow* partner = tables_ ? tables_->partner(sn_) : nullptr;
    const KzAttackerUnitRow* unit = tables_ ? tables_->unit(sn_) : nullptr;
    const char* missing = !first     ? "prop_first_battle"
                          : !partner ? "prop_partner_data"
                          : !unit    ? "prop_mon_partner"
                                     : nullptr;
    if (missing) {
        trace(std::string("[init_first_model_player] ") + missing + " is nil , sn:" + std::to_string(sn_));
        return false;
    }
    hp_ = max_hp_ = first->Hp;
    melee_atk_ = first->MELEE_ATK;
    melee_def_ = first->MELEE_DEF;
    magic_atk_ = first->MAGIC_ATK;
    magic_def_ = first->MAGIC_DEF;
    critical_ = first->CRITICAL;
    critical_def_ = first->CRITICAL_DEF;
    critical_atk_ = first->CRITICAL_ATK;
    sunder_armor_ = first->SUNDER_ARMOR;
    avoid_injury_ = first->AVOID_INJURY;
    scale_ = unit->Scale;
    resid_ = kid_ = unit->ResId;
    type_ = unit->Type;
    is_boss_ = unit->Type == 2;
    name_ = partner->Name;
    // Fixed at 1; the partner row's level is not used in the first battle.
    level_ = 1;
    place_from_wave(entry);
    team_id_ = -1;  // whatever the entry says: the first battle's monsters are all enemies
    // Only the symbols are set; no skill records are added, so skill_list_ gains no costs or
    // cooldowns here.
    set_skill_symbols(unit->Skill);
    return true;
}

// ---- formulas ----

std::optional<double> KzAttackerModel::critical_hurt_rate(const KzAttackerModel& attacker, int type) {
    // A bonus of 20 percent gives 1.5 * 1.2 = 1.8 times the damage.
    const double factor = 1.5 * (1 + attacker.critical_atk_ / 100);
    // A jump hit is critical without a draw, so it leaves the generator where it was.
    if (type == HURT_JUMP) return factor;
    // Both terms flatten out as the values grow. Rating 2000 against resistance 2000 gives 2000 /
    // 8000 - 2000 / 10000 = 0.25 - 0.2 = 0.05.
    const double p =
        attacker.critical_ / (attacker.critical_ + 6000) - critical_def_ / (critical_def_ + 8000);
    // No chance means no draw either, so the combat values decide how far the generator advances.
    // Written as a negation so that NaN also ends here.
    if (!(p > 0)) return std::nullopt;
    MathRandom& g = generator();
    const int64_t n = g.random(1000000);
    Log::writelinef("critical_hurt_rate random: oid=%lld, %lld, %lld, %f", static_cast<long long>(oid_),
                    static_cast<long long>(n), static_cast<long long>(g.count_), g.raw_random_);
    // The chance is scaled to the range of the draw: 0.05 becomes a limit of 50000.
    if (static_cast<double>(n) < p * 1000000) return factor;
    return std::nullopt;
}

std::pair<int64_t, std::optional<double>> KzAttackerModel::calculate_melee_hurt(
    int skill_symbol, const KzAttackerModel& attacker, int type) {
    // Must stay ahead of the 95 to 105 draw below although the factor is applied later; swapping
    // the two would hand each the other's random number.
    const std::optional<double> factor = critical_hurt_rate(attacker, type);

    auto ratio_of = [&](int64_t skill_id) {
        if (!tables_) return 1.0;
        // A monster uses its one common skill level, other fighters the level of the skill itself.
        // Without a row the ratio is 1, which leaves the damage unscaled.
        const int64_t level = attacker.partner_type_ == PARTNER_TYPE_MONSTER
                                  ? attacker.mon_skill_level_
                                  : attacker.get_skill_level(skill_id);
        return tables_->skill_ratio(attacker.resid_, skill_id, level).value_or(1.0);
    };
    double hurt = 0;
    if (type == HURT_NORMAL || type == HURT_JUMP) {
        hurt = (attacker.melee_atk_ - melee_def_) * ratio_of(KzBattleSymbol::ATTACK1);
        Log::writelinef("calculate_melee_hurt normal: %f, %f", attacker.melee_atk_, melee_def_);
    } else if (type == HURT_MAGIC) {
        // Clears the last decimal digit, so symbols 120 to 129 all use the ratio of skill 120.
        const int64_t skill_id = skill_symbol - skill_symbol % 10;
        const double ratio = ratio_of(skill_id);
        hurt = (attacker.magic_atk_ - magic_def_) * ratio;
        Log::writelinef("calculate_melee_hurt magic: %f, %f, %f", attacker.magic_atk_, magic_def_, ratio);
    }
    hurt -= avoid_injury_;
    // The floor comes before sunder armour, which therefore counts in full even against a defence
    // that absorbs the hit. A type handled by neither branch starts from 0 and lands here too.
    if (hurt <= 10) hurt = 10;
    hurt += attacker.sunder_armor_;
    if (factor) hurt *= *factor;
    MathRandom& g = generator();
    // Drawn for every hit, so a hit makes two calls on the generator when the critical chance was
    // rolled and one otherwise.
    const int64_t r = g.random(95, 105);
    // × r, then ÷ 100: a whole-number product divides exactly, where × (r / 100) could land
    // one ulp above a whole number and round up a point of damage.
    hurt = hurt * static_cast<double>(r) / 100;
    // Rounds up. Attack 300, defence 100, ratio 1, avoidance 50 and sunder 20 give 170; a factor
    // of 1.5 makes 255, and a draw of 95 makes 242.25, so 243.
    const int64_t damage = static_cast<int64_t>(std::ceil(hurt));
    Log::writelinef("calculate_melee_hurt random: oid=%lld, %s, %lld, %f", static_cast<long long>(oid_),
                    number_text(static_cast<double>(r) / 100).c_str(), static_cast<long long>(g.count_),
                    g.raw_random_);
    return {damage, factor};
}

// Runs during static initialisation and passes the module name with a function that answers an
// empty std::any, so there is no module object behind the name.
static KzModuleRegistrar registrar("legacy.Model.KzAttackerModel", [] { return std::any{}; });
