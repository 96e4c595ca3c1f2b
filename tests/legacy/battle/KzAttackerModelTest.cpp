/*
 * Checks the attacker model's damage arithmetic, its setup from packets and wave entries, and the
 * repeatability of a whole battle. The random generator is a table read at a moving position, so
 * the damage tests pick a roll by setting the victim's position rather than by trying seeds.
 * Static data comes from in-memory tables that each test fills. The last test sends one command
 * stream through the lockstep driver at two frame rates and compares the recorded hits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "BattleFixture.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "src/legacy/Battle/KzBattleServerDriver.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"

namespace {

// Rows are looked up by id alone, and an id that a test has not entered counts as absent.
class FakeTables : public KzAttackerTables {
public:
    const KzAttackerUnitRow* unit(int64_t sn) const override { return find(units, sn); }
    const KzAttackerPartnerRow* partner(int64_t sn) const override { return find(partners, sn); }
    const KzAttackerFirstBattleRow* first_battle(int64_t sn) const override { return find(firsts, sn); }
    // Every id but 999 has a row, so a model that refuses some other skill does so by its own
    // rule. The 10 is the cost that the player record test reads back as cost_mp_.
    std::optional<KzAttackerSkillRow> skill(int64_t, int64_t id, int64_t) const override {
        if (id == 999) return std::nullopt;
        return KzAttackerSkillRow{10, 2};
    }
    std::optional<double> skill_ratio(int64_t, int64_t id, int64_t) const override {
        auto it = ratios.find(id);
        if (it == ratios.end()) return std::nullopt;
        return it->second;
    }
    // The pointer leads into the map itself and holds only while that entry stays there; nullptr
    // means no row.
    template <class M>
    static const typename M::mapped_type* find(const M& m, int64_t k) {
        auto it = m.find(k);
        return it == m.end() ? nullptr : &it->second;
    }
    std::map<int64_t, KzAttackerUnitRow> units;
    std::map<int64_t, KzAttackerPartnerRow> partners;
    std::map<int64_t, KzAttackerFirstBattleRow> firsts;
    std::map<int64_t, double> ratios;
};

// The first table position at or after which the draw random(l, u) answers `want`.
int64_t position_for(int64_t l, int64_t u, int64_t want) {
    // Repeats the draw's own arithmetic, so both must change together. For 95 to 105 there are 11
    // outcomes: a table value of 0.5 gives floor(0.5 × 11 + 95) = 100.
    const auto& t = KzBattleUtil::random_table();
    for (int64_t i = 0; i < 10000; ++i)
        if (static_cast<int64_t>(std::floor(t[static_cast<size_t>(i)] * static_cast<double>(u - l + 1) +
                                            static_cast<double>(l))) == want)
            return i;
    return -1;
}

// The victim owns the generator that a hit draws from, so only the victim needs an id and a
// generator here.
class AttackerModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed comes first, then the id, then the generator, because the generator is
        // seeded from the object id.
        KzBattleUtil::reset_random(3);
        victim.set_oid(50);
        victim.create_random();
    }
    // Puts the victim's next draw on a position whose random(l, u) answers `want`.
    void next_draw(int64_t l, int64_t u, int64_t want) {
        const int64_t p = position_for(l, u, want);
        ASSERT_GE(p, 0);
        // The position is that of the next draw, and each draw moves it on by one.
        victim.math_random_->count_ = p;
    }
    FakeTables tables;
    KzAttackerModel attacker{nullptr, &tables};
    KzAttackerModel victim{nullptr, &tables};
};

TEST_F(AttackerModelTest, DamageFormula) {
    struct Case {
        double atk, def, ratio, avoid, sunder;
        int type;
        int64_t r;
        int64_t damage;
    };
    // Results that come out whole guard the final rounding up: 340 × 0.95 must stay 323, though a
    // product a hair above it would become 324.
    const Case cases[] = {
        {500, 200, 1.2, 50, 30, 1, 100, 340},  // (300 × 1.2) − 50 + 30
        {500, 200, 1.2, 50, 30, 1, 95, 323},   // 340 × 0.95
        {100, 200, 1.0, 0, 5, 1, 105, 16},     // floor of 10, then ceil(15 × 1.05)
        {500, 200, 1.2, 50, 30, 3, 100, 612},  // jump attack: always critical, 340 × 1.8
        {300, 100, 1.0, 0, 0, 1, 101, 202},    // 200 × 1.01 exactly, not 203
        {200, 100, 1.0, 0, 0, 1, 103, 103},
    };
    for (const auto& c : cases) {
        attacker.melee_atk_ = c.atk;
        attacker.sunder_armor_ = c.sunder;
        attacker.critical_atk_ = c.type == 3 ? 20 : 0;
        victim.melee_def_ = c.def;
        victim.avoid_injury_ = c.avoid;
        // Replaces the whole map, so no ratio survives from the case before.
        tables.ratios = {{210, c.ratio}};
        next_draw(95, 105, c.r);
        const int64_t before = victim.math_random_->count_;
        const auto [damage, factor] = victim.calculate_melee_hurt(210, attacker, c.type);
        EXPECT_EQ(damage, c.damage) << c.atk << "/" << c.def << " r=" << c.r;
        // The position shows how many draws a hit took. An extra one would shift every later roll
        // of this victim.
        EXPECT_EQ(victim.math_random_->count_, before + 1);  // critical_ 0 and jumps draw nothing more
        EXPECT_EQ(factor.has_value(), c.type == 3);
        if (factor) {
            EXPECT_DOUBLE_EQ(*factor, 1.8);
        }
    }
}

TEST_F(AttackerModelTest, MagicTakesTheRatioOfTheBaseSkillAndMissingRatioIsOne) {
    attacker.magic_atk_ = 400;
    victim.magic_def_ = 100;
    attacker.partner_type_ = PARTNER_TYPE_PLAYER;
    tables.ratios = {{310, 2.0}};
    next_draw(95, 105, 100);
    // Skill 311 uses the ratio stored under 310: (400 − 100) × 2.0 = 600. Skill 321 looks under
    // 320, finds nothing and keeps 300.
    EXPECT_EQ(victim.calculate_melee_hurt(311, attacker, 2).first, 600);
    next_draw(95, 105, 100);
    EXPECT_EQ(victim.calculate_melee_hurt(321, attacker, 2).first, 300);  // no ratio for 320
    next_draw(95, 105, 100);
    // With a base of 0 the minimum of 10 applies, the same floor as in the third case of the
    // damage table.
    EXPECT_EQ(victim.calculate_melee_hurt(210, attacker, 7).first, 10);  // unknown type: base 0
}

TEST_F(AttackerModelTest, CriticalChanceDrawsOnlyWhenPositive) {
    attacker.critical_ = 6000;  // p = 0.5 against no resistance
    const auto& t = KzBattleUtil::random_table();
    int64_t below = -1, above = -1;
    for (int64_t i = 0; i < 10000 && (below < 0 || above < 0); ++i) {
        // Turns a table value into a roll from 1 up to a million. With a chance of 0.5 a roll of
        // 499999 is critical and 500000 is not, so the comparison is strict.
        const int64_t n = static_cast<int64_t>(std::floor(1000000 * t[static_cast<size_t>(i)])) + 1;
        if (n <= 499999 && below < 0) below = i;
        if (n >= 500000 && above < 0) above = i;
    }
    victim.math_random_->count_ = below;
    EXPECT_TRUE(victim.critical_hurt_rate(attacker, 1).has_value());
    victim.math_random_->count_ = above;
    EXPECT_FALSE(victim.critical_hurt_rate(attacker, 1).has_value());
    // A roll that fails still uses up its position.
    EXPECT_EQ(victim.math_random_->count_, above + 1);

    victim.critical_def_ = 8000;  // 0.5 − 0.5 = 0: no chance, no draw
    // Read again because the failed roll above moved it.
    const int64_t before = victim.math_random_->count_;
    EXPECT_FALSE(victim.critical_hurt_rate(attacker, 2).has_value());
    EXPECT_EQ(victim.math_random_->count_, before);
}

TEST_F(AttackerModelTest, SetValSkillsAndSymbols) {
    KzAttackerModel m(nullptr, &tables);
    m.set_val(KzAttrCode::MELEE_ATK, 12);
    m.set_val(KzAttrCode::CRITICAL, 7);
    m.set_val(KzAttrCode::SPEED, 300);
    m.set_val(KzAttrCode::GOLD, 99);  // ignored
    EXPECT_EQ(m.melee_atk_, 12);
    EXPECT_EQ(m.critical_, 7);
    EXPECT_EQ(m.defend_speed_, 300);
    // Repeats are dropped and the first appearance fixes the order.
    m.set_skill_symbols({210, 310, 210, 320, 310});
    EXPECT_EQ(m.get_skill_symbols(), (std::vector<int64_t>{210, 310, 320}));
    // The fake tables do have a row for 107, so this refusal comes from the model, unlike that of
    // 999 below, which comes from the missing row and is logged.
    EXPECT_FALSE(m.init_skill(1, 107, 1).has_value());
    engine::LogCapture log;
    EXPECT_FALSE(m.init_skill(1, 999, 3).has_value());
    EXPECT_TRUE(log.contains("resid:1skill_id:999skill_level3"));
    // A skill the model does not hold reads as level 0.
    EXPECT_EQ(m.get_skill_level(310), 0);
}

// Writes the fields in the order and widths the model reads them, so any change must be made on
// both sides. Two counted lists close the record: attribute codes with values, then skill ids with
// levels. Truncating leaves the skill count at 2 but writes one pair.
std::vector<uint8_t> player_record(int partner_type, bool truncate) {
    korin::Packet p(1);
    p.writeUint(9001);
    p.writeString("hero");
    p.writeUint(77);
    p.writeUint(static_cast<uint32_t>(partner_type));
    p.writeUint(12);
    p.writeUint(3);
    p.writeInt(1);
    p.writeUint(100);
    p.writeUbyte(2);
    p.writeUshort(KzAttrCode::MAX_HP);
    p.writeInt(5000);
    p.writeUshort(KzAttrCode::MELEE_ATK);
    p.writeInt(250);
    p.writeUint(2);
    p.writeUint(310);
    p.writeUint(4);
    if (!truncate) {
        p.writeUint(320);
        p.writeUint(2);
    }
    return p.body();
}

TEST_F(AttackerModelTest, PlayerRecordsByPartnerType) {
    // The record names unit 100, so this row must exist before it is read.
    tables.units[100] = {1, 0, 1, {}};
    for (int type : {PARTNER_TYPE_PLAYER, PARTNER_TYPE_BROTHER}) {
        KzAttackerModel m(nullptr, &tables);
        korin::Packet packet(1, player_record(type, false));
        korin::PacketReader in(packet);
        ASSERT_TRUE(m.init_player_by_packet(in));
        EXPECT_EQ(m.get_oid(), 12);
        EXPECT_EQ(m.hp_, 5000);
        EXPECT_EQ(m.melee_atk_, 250);
        EXPECT_EQ(m.get_skill_level(310), 4);
        EXPECT_EQ(m.skill_list_.at(320).cost_mp_, 10);
        if (type == PARTNER_TYPE_BROTHER) {
            // A brother gets the single normal attack 210 ahead of the skills in its record and
            // cannot jump; a player gets 210, 220 and 230 and can.
            EXPECT_EQ(m.get_skill_symbols(), (std::vector<int64_t>{210, 310, 320}));
            EXPECT_FALSE(m.get_jump());
        } else {
            EXPECT_EQ(m.get_skill_symbols(), (std::vector<int64_t>{210, 220, 230, 310, 320}));
            EXPECT_TRUE(m.get_jump());
        }
    }
    KzAttackerModel broken(nullptr, &tables);
    korin::Packet packet(1, player_record(PARTNER_TYPE_PLAYER, true));
    korin::PacketReader in(packet);
    EXPECT_FALSE(broken.init_player_by_packet(in));
    EXPECT_TRUE(packet.isBad()) << "the skill count claims more than the record holds";
}

TEST_F(AttackerModelTest, MonsterTeamsFromTheWaveEntry) {
    tables.units[200] = {20, 2, 1.5, {210, 310}};
    tables.partners[200] = {"妖", 7, 3, 1, 1};
    tables.firsts[200] = {};
    const std::vector<KzWaveEntry> wave{{200, 3, 2, true, -1, 4, 0, 0, false, 1},
                                        {200, 5, 1, false, 1, 5, 0, 0, false, 2}};
    for (uint32_t index : {1u, 2u}) {
        korin::Packet p(1);
        // Of these fourteen fields only the first and the third stand out; the third is the 200
        // under which all three tables hold their row.
        for (int i = 0; i < 14; ++i) p.writeUint(i == 0 ? 30 : (i == 2 ? 200 : 100));
        // Counts from 1, so index 2 selects wave[1].
        p.writeUint(index);
        // The written body is wrapped in a new packet so that it is read as a received one.
        korin::Packet received(1, p.body());
        korin::PacketReader in(received);
        KzAttackerModel m(nullptr, &tables);
        ASSERT_TRUE(m.init_monster_by_packet(in, wave, 1));
        EXPECT_EQ(m.get_team_id(), index == 1 ? 1 : -1);
        EXPECT_EQ(m.get_born_x(), 40.0 * wave[index - 1].column);
        EXPECT_EQ(m.scale_, index == 1 ? 1.5 : 2);
        EXPECT_TRUE(m.is_boss_);
        EXPECT_EQ(m.get_skill_level(310), 3);
    }
    KzAttackerModel first(nullptr, &tables);
    // The same entry gave team 1 when it was read from a packet.
    ASSERT_TRUE(first.init_first_model_monster(40, wave, 1, 1));
    EXPECT_EQ(first.get_team_id(), -1);  // whatever position 4 says
    engine::LogCapture log;
    // The wave has two entries, so index 3 lies past its end and must fail with a logged error.
    EXPECT_FALSE(first.init_first_model_monster(40, wave, 3, 1));
    EXPECT_TRUE(log.contains("[ERR]"));
}

// Two runs of the same command stream through the lockstep driver give bit-identical
// results, even when the clients' frames differ: every command runs in the logic step of
// its tick, and every hit draws from the victim's generator seeded with its object id.
TEST(BattleDeterminism, SameCommandStreamSameBattle) {
    // Plays one battle and returns its trail: a line for each hit, then the remaining hit points.
    // Only the frame lengths differ between calls.
    auto run = [](double frame, double jitter) {
        FakeContext ctx;
        // Must follow the context, whose constructor resets the battle utilities, and precede the
        // models, whose generators are created from this seed.
        KzBattleUtil::reset_random(777);
        FakeTables tables;
        tables.ratios = {{210, 1.3}, {310, 2.1}};
        auto make = [&](int64_t oid) {
            auto m = std::make_unique<KzAttackerModel>(&ctx, &tables);
            m->set_oid(oid);
            m->melee_atk_ = 400 + static_cast<double>(oid);
            m->magic_atk_ = 600;
            // A positive critical value brings the critical rolls into the comparison as well as
            // the damage rolls.
            m->critical_ = 3000;
            m->critical_atk_ = 25;
            m->hp_ = 100000;
            m->create_random();
            return m;
        };
        std::map<int64_t, std::unique_ptr<KzAttackerModel>> models;
        models[1] = make(1);
        models[2] = make(2);
        std::vector<std::string> trail;
        for (int64_t oid : {1, 2}) {
            auto role = ctx.add_role(oid, oid == 1 ? 1 : -1);
            // The id is captured by value because the loop variable changes; the models and the
            // trail are captured by reference and shared by both roles.
            role->on_command = [&, oid](const std::string& name, const std::vector<std::string>& args) {
                // Each role strikes the other, so the draws come from the generator of the one
                // being hit.
                KzAttackerModel& victim = *models[oid == 1 ? 2 : 1];
                const int symbol = name == "launch_skill" ? std::stoi(args[0]) : 210;
                const auto [hurt, factor] =
                    victim.calculate_melee_hurt(symbol, *models[oid], name == "launch_skill" ? 2 : 1);
                victim.hp_ -= static_cast<double>(hurt);
                // A hit of 520 at clock 300 reads "300:520", with "!" added when it was critical.
                trail.push_back(std::to_string(KzBattleUtil::millisecond()) + ":" + std::to_string(hurt) +
                                (factor ? "!" : ""));
            };
        }
        auto server = std::make_shared<KzBattleServerDriver>();
        ctx.timeline.set_driver(server);
        server->correct(0);
        for (int tick = 1; tick <= 30; ++tick) {
            ctx.commands.push(tick, 0, "1&4112");
            // On every third tick role 2 sends a command with the argument 311 instead, which
            // makes 10 of its 30.
            ctx.commands.push(tick, 0, tick % 3 ? "2&4112" : "2&4105&311");
            server->tick(tick);
            // Six frames per tick, stretched by tick % 4: 0.1 s to about 0.118 s in the first run,
            // 0.2 s to about 0.326 s in the second.
            ctx.driver.steps(6, frame + jitter * (tick % 4));
        }
        server->tick(31);
        // One more tick and 400 further frames, about 6.7 s at 1/60, give the queued commands time
        // to run before the totals are recorded.
        ctx.driver.steps(400, frame);
        trail.push_back(std::to_string(models[1]->hp_) + "/" + std::to_string(models[2]->hp_));
        return trail;
    };
    const auto a = run(1.0 / 60, 0.001);
    const auto b = run(1.0 / 30, 0.007);
    // Two commands on each of 30 ticks make 60 hits, plus the line of totals. Without this check
    // two empty trails would also count as equal.
    EXPECT_EQ(a.size(), 61u);
    EXPECT_EQ(a, b);
}

}  // namespace
