/*
 * Checks which roles an attack strikes, how shapes move from a body's own coordinates to the
 * floor, and how roles are registered by team and object id. check_collision gets shapes already
 * in floor coordinates and one target, while push gets shapes relative to the host and finds the
 * victims among the roles that ctx.add_role registered. FakeSkill sits at the end of push: it
 * records the object ids in the order they are struck and plays back scripted answers, which
 * decide whether the owner's did_attack callback runs.
 */
#include <gtest/gtest.h>

#include "BattleFixture.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/legacy/Battle/KzBattleSkillRef.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"

namespace {

// Host and owner are the same role here, so its position and facing place the attack and its team
// selects the victims.
class FakeSkill : public KzBattleSkillRef {
public:
    explicit FakeSkill(std::shared_ptr<FakeRole> owner) : owner(std::move(owner)) {}
    const KzBattleBodyRef& get_host() const override { return *owner; }
    KzBattleRoleRef& get_owner() const override { return *owner; }
    double get_attack_z_range() const override { return range_z; }
    bool attack(const std::shared_ptr<KzBattleRoleRef>& victim) override {
        // The id is recorded before the answer is looked up, which makes struck.size() - 1 the
        // index of the current victim. A non-empty answers list therefore needs one entry per
        // strike since struck was last cleared.
        struck.push_back(*victim->get_oid());
        return answers.empty() ? true : answers[struck.size() - 1];
    }
    std::shared_ptr<FakeRole> owner;
    double range_z = 10;
    std::vector<int64_t> struck;
    std::vector<bool> answers;
};

// A diamond around (50, 50) and its bounding box, in floor coordinates.
const std::vector<double> kDiamond{50, 0, 100, 50, 50, 100, 0, 50};
// Least x, least y, greatest x, greatest y.
const std::vector<double> kBox{0, 0, 100, 100};

TEST(KzBattleCollision, PointsStrictlyInsideHitEdgesAndBordersDoNot) {
    FakeContext ctx;
    auto owner = ctx.add_role(1, 1);
    FakeSkill skill(owner);
    FakeRole target(2, -1);
    struct Case {
        double bx, by;
        bool hit;
        const char* what;
    };
    // A point is inside the diamond when |x - 50| + |y - 50| is below 50. (75, 25) gives 25 + 25 =
    // 50 and lies on an edge, (10, 10) gives 80 and misses although the box holds it, and (50,
    // 99.5) gives 49.5 and hits.
    const Case cases[] = {
        {50, 50, true, "centre"},
        {74, 50, true, "inside near the right vertex"},
        {75, 25, false, "on an edge"},
        {100, 50, false, "on a vertex and on the box border"},
        {10, 10, false, "inside the box, outside the diamond"},
        {50, 0, false, "on the bottom vertex"},
        {50, 99.5, true, "just below the top vertex"},
        {150, 50, false, "outside everything"},
    };
    for (const auto& c : cases) {
        target.body = {c.bx, c.by};
        EXPECT_EQ(ctx.collision.check_collision(skill, kDiamond, kBox, target), c.hit) << c.what;
    }
    // Either winding.
    const std::vector<double> reversed{0, 50, 50, 100, 100, 50, 50, 0};
    target.body = {50, 50};
    EXPECT_TRUE(ctx.collision.check_collision(skill, reversed, kBox, target));
    // Degenerate polygons and an empty body never hit.
    EXPECT_FALSE(ctx.collision.check_collision(skill, {50, 50}, kBox, target));
    EXPECT_FALSE(ctx.collision.check_collision(skill, {}, kBox, target));
    target.body = {};
    EXPECT_FALSE(ctx.collision.check_collision(skill, kDiamond, kBox, target));
    // The second body point hits after the first misses.
    target.body = {500, 500, 50, 50};
    EXPECT_TRUE(ctx.collision.check_collision(skill, kDiamond, kBox, target));
}

// The body point stays at the centre, leaving depth alone to decide. The sign of the gap does not
// matter: with range_z at 10, a gap of 10 misses while 9.9 and -9.9 both hit.
TEST(KzBattleCollision, DepthMustBeStrictlyBelowTheRange) {
    FakeContext ctx;
    auto owner = ctx.add_role(1, 1);
    FakeSkill skill(owner);
    FakeRole target(2, -1);
    target.body = {50, 50};
    target.z = 10;
    EXPECT_FALSE(ctx.collision.check_collision(skill, kDiamond, kBox, target));
    target.z = 9.9;
    EXPECT_TRUE(ctx.collision.check_collision(skill, kDiamond, kBox, target));
    target.z = -9.9;
    EXPECT_TRUE(ctx.collision.check_collision(skill, kDiamond, kBox, target));
}

TEST(KzBattleCollision, ConvertsByPositionFaceAndScale) {
    FakeRole body(1);
    body.x = 100;
    body.y = 20;
    body.face = -1;
    body.scale = 2;
    // Facing flips x only, and scale applies to both axes: x is 100 - 2 * 10 = 80 and y is 20 + 2
    // * 5 = 30, then x is 100 + 2 * 3 = 106 and y stays 20.
    EXPECT_EQ(KzBattleCollisionMng::convert_coordinates(body, {10, 5, -3, 0}),
              (std::vector<double>{80, 30, 106, 20}));
}

TEST(KzBattleCollision, LeftFacingHostMirrorsQuadAndBox) {
    FakeContext ctx;
    auto owner = ctx.add_role(1, 1);
    owner->x = 500;
    auto victim = ctx.add_role(2, -1);
    // Height 20 is halfway up the quad, so only the horizontal position can change the result.
    victim->body = {0, 20};
    FakeSkill skill(owner);
    // A quad in front of a right-facing body: x 20..60.
    const std::vector<double> quad{20, 0, 60, 0, 60, 40, 20, 40};
    const std::vector<double> box{20, 0, 60, 40};
    victim->x = 540;  // in front when facing right
    ctx.collision.push(skill, quad, box);
    EXPECT_EQ(skill.struck, (std::vector<int64_t>{2}));
    // The quad now covers x 440 to 480 instead of 520 to 560, which leaves out 540 and takes in
    // 460. The mirrored box corners arrive with the greater x first, and a box test that relied on
    // their order would reject 460.
    owner->face = -1;  // now the attack points the other way
    ctx.collision.push(skill, quad, box);
    EXPECT_EQ(skill.struck.size(), 1u);
    victim->x = 460;
    ctx.collision.push(skill, quad, box);
    EXPECT_EQ(skill.struck, (std::vector<int64_t>{2, 2}));
}

TEST(KzBattleCollision, TeamsChooseVictimsAndTheLastAnswerDecidesTheCombo) {
    FakeContext ctx;
    auto a = ctx.add_role(1, 1);
    auto friend_ = ctx.add_role(2, 1);
    auto e1 = ctx.add_role(3, -1);
    auto e2 = ctx.add_role(4, -1);
    auto hidden = ctx.add_role(5, -1);
    hidden->attackable = false;
    for (auto& r : {friend_, e1, e2, hidden}) r->body = {50, 50};
    int combos = 0;
    a->did_attack = [&] { ++combos; };
    FakeSkill skill(a);
    // Victim 3 answers true and victim 4 false. The callback stays silent, which shows that one
    // successful strike is not enough when a later one fails.
    skill.answers = {true, false};
    ctx.collision.push(skill, kDiamond, kBox);
    EXPECT_EQ(skill.struck,
              (std::vector<int64_t>{3, 4}));  // registration order; friends and the unattackable spared
    EXPECT_EQ(combos, 0);
    // Without this the next strikes would read answers at indices 2 and 3, past its two entries.
    skill.struck.clear();
    skill.answers = {false, true};
    ctx.collision.push(skill, kDiamond, kBox);
    EXPECT_EQ(combos, 1);

    // Team 0 is its own enemy.
    auto z1 = ctx.add_role(10, 0);
    auto z2 = ctx.add_role(11, 0);
    z2->body = {50, 50};
    FakeSkill zero(z1);
    // Roles 2, 3 and 4 still stand at (50, 50) but belong to teams 1 and -1, and a team 0 attack
    // passes them by.
    ctx.collision.push(zero, kDiamond, kBox);
    EXPECT_EQ(zero.struck, (std::vector<int64_t>{11}));
}

TEST(KzBattleCollision, RegistryByTeamAndObjectId) {
    FakeContext ctx;
    auto p = ctx.add_role(1, 1);
    auto companion = ctx.add_role(2, 1);
    companion->partner_type = PARTNER_TYPE_BROTHER;
    auto m = ctx.add_role(3, -1);
    m->partner_type = PARTNER_TYPE_MONSTER;
    m->kid = 999999;
    EXPECT_EQ(ctx.collision.get_team_count(1), 2u);
    EXPECT_EQ(ctx.collision.get_enemy_team_count(1), 1u);
    // The brother counts as a team member but not as a main partner, hence 2 against 1. The
    // monster on the other side does count.
    EXPECT_EQ(ctx.collision.get_team_main_partner_count(*p), 1u);
    EXPECT_EQ(ctx.collision.get_enemy_team_main_partner_count(*p), 1u);
    EXPECT_EQ(ctx.collision.find(3), m);
    EXPECT_EQ(ctx.collision.find_by_field(999999, "kid_"), m);
    EXPECT_EQ(ctx.collision.find_by_field(5, "kid_"), nullptr);

    engine::LogCapture log;
    EXPECT_TRUE(ctx.collision.get_team(2).empty());
    EXPECT_TRUE(log.contains("[KzBattleCollisionMng] Invalid team id[2]."));
    auto stray = std::make_shared<FakeRole>(9, 2);
    ctx.collision.register_role(stray);
    EXPECT_EQ(ctx.collision.find(9), nullptr);
    // Refusing the role must not leave an empty entry for team 2 behind, as a plain map lookup
    // with [] would.
    EXPECT_EQ(ctx.collision.teams_.count(2), 0u);

    // A second role under a taken id: the list keeps the first, the id maps the second.
    auto twin = std::make_shared<FakeRole>(1, 1);
    ctx.collision.register_role(twin);
    EXPECT_EQ(ctx.collision.get_team_count(1), 2u);
    EXPECT_EQ(ctx.collision.find(1), twin);

    // Leaving clears both records, the team list and the id map.
    ctx.collision.unregister_role(m);
    EXPECT_EQ(ctx.collision.get_team_count(-1), 0u);
    EXPECT_EQ(ctx.collision.find(3), nullptr);
}

}  // namespace
