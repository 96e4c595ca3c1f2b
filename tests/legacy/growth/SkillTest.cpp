// The own character's skills: the records a skill list fills from the skill table, the
// upgrade rule behind the HUD's badge and the window's grey button, the two answers, the
// battle's damage ratio, and the skill window as the player meets it.
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Model/KzDataAttackerTables.hpp"
#include "src/legacy/Skill/KzSkillController.hpp"
#include "src/legacy/Skill/KzSkillView.hpp"
#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

// Gives "" for a missing label too, so the comparisons need no null check.
std::string text_of(const std::shared_ptr<KzLabelTTF>& label) {
    return label ? label->get_string().value_or("") : "";
}

class Skills : public GrowthTest {
protected:
    void SetUp() override {
        GrowthTest::SetUp();
        KzSession::make_members({"KzSkillController"});
        skills = kz_skill_controller();
        ASSERT_TRUE(skills);
    }
    // The guide flag is static and would carry over into the next test, so it is reset here before
    // the base class takes the session down.
    void TearDown() override {
        KzSkillView::NEW_GUIDE_FLAG.reset();
        GrowthTest::TearDown();
    }
    // Delivers a skill list as the server sends it: the kind, the number of skills, then id and
    // level for each. The kind is 1 unless a test wants one that the table does not know.
    void list(const std::vector<std::pair<int, int>>& levels, int kind = 1) {
        deliver(*skills, &KzSkillController::on_skill_list, ST_SKILL_GET_LIST, [&](korin::Packet& p) {
            p.writeUint(static_cast<uint32_t>(kind));
            p.writeUint(static_cast<uint32_t>(levels.size()));
            for (const auto& [id, level] : levels) {
                p.writeUint(static_cast<uint32_t>(id));
                p.writeUint(static_cast<uint32_t>(level));
            }
        });
    }
    void upgraded(int id, int level) {
        deliver(*skills, &KzSkillController::on_skill_upgrade, ST_SKILL_UPGRADE, [&](korin::Packet& p) {
            p.writeUint(static_cast<uint32_t>(id));
            // An id of 0 means the upgrade was refused, and such an answer ends there, without a
            // level.
            if (id != 0) p.writeUint(static_cast<uint32_t>(level));
        });
    }

    std::shared_ptr<KzSkillController> skills;
};

// The ratio is the first value plus (level - 1) times the second: 1.5 + 9 * 0.018 = 1.662 at level
// 10. Costs use a * L(L - 1)/2 + b * (L - 1) + c, so silver at level 10 is 100 * 45 + 300 * 9 +
// 600 = 7800. At level 0 the same formula gives 300, and -1 for the fight level. The name starts a
// new rank every ten levels.
TEST(SkillInfo, ARecordHoldsTheRowsValuesAtItsLevel) {
    // Kind 1, skill 310: Ratio {1.5, 0.018}, Silver {100, 300, 600, 1}, XiuWei {40, 100, 180, 1},
    // FightLevel {1, 11, 10, 1}.
    struct Case {
        int level;
        double ratio, next, silver, xiuwei, fight;
        const char* name;
    };
    for (const Case& c :
         {Case{0, 1.482, 1.5, 300, 80, -1, "1阶0级"}, Case{1, 1.5, 1.518, 600, 180, 10, "1阶1级"},
          Case{2, 1.518, 1.536, 1000, 320, 22, "1阶2级"}, Case{10, 1.662, 1.68, 7800, 2880, 154, "2阶0级"}}) {
        KzSkillInfo info;
        ASSERT_TRUE(info.init_by_prop(1, 310, c.level));
        EXPECT_NEAR(*info.get_ratio(), c.ratio, 1e-9) << c.level;
        EXPECT_NEAR(*info.get_next_ratio(), c.next, 1e-9) << c.level;
        EXPECT_DOUBLE_EQ(info.get_need_gold(), c.silver) << c.level;
        EXPECT_DOUBLE_EQ(info.get_need_xiuwei(), c.xiuwei) << c.level;
        EXPECT_DOUBLE_EQ(info.get_fight_level(), c.fight) << c.level;
        EXPECT_EQ(info.get_level_name(), c.name);
        EXPECT_EQ(info.get_name(), "亢龙有悔");
    }
    KzSkillInfo at_one, at_zero;
    at_one.init_by_prop(1, 310, 1);
    // The text shows the ratio as a percentage without needless zeros, so 1.5 becomes 150% and
    // 1.482 becomes 148.2%.
    EXPECT_EQ(at_one.get_desc(), "向前突刺，造成150%的伤害");
    at_zero.init_by_prop(1, 310, 0);
    EXPECT_EQ(at_zero.get_desc(), "向前突刺，造成148.2%的伤害");

    // No row: only kind, id and level, and no ratio.
    KzSkillInfo missing;
    // A kind that is not given counts as 1 and a level that is not given as 0. The false result
    // tells the caller that no row was found, but the record can still be asked for its id.
    EXPECT_FALSE(missing.init_by_prop(std::nullopt, 990, std::nullopt));
    EXPECT_EQ(missing.get_kid(), 1);
    EXPECT_EQ(missing.get_id(), 990);
    EXPECT_EQ(missing.get_level(), 0);
    EXPECT_FALSE(missing.get_ratio().has_value());
    EXPECT_FALSE(missing.get_next_ratio().has_value());
}

TEST(SkillInfo, TheBattleScalesHitsByTheRatioOfTheSkillsLevel) {
    KzDataAttackerTables tables;
    EXPECT_NEAR(*tables.skill_ratio(1, 210, 0), 0.985, 1e-12) << "a normal attack at level 0";
    EXPECT_NEAR(*tables.skill_ratio(1, 210, 1), 1.0, 1e-12) << "the same after one upgrade";
    EXPECT_NEAR(*tables.skill_ratio(1, 310, 3), 1.536, 1e-12);
    EXPECT_FALSE(tables.skill_ratio(1, 990, 1).has_value()) << "no row: the battle takes 1";
}

TEST_F(Skills, TheUpgradeTestNeedsTheCostsAndALevelAboveTheSkills) {
    EXPECT_FALSE(skills->has_skill_canupgrade()) << "an empty model";
    // Skill 210 at level 5 costs silver 100*10 + 300*4 + 600 and cultivation 40*10 + 100*4 + 180.
    struct Case {
        int owner_level;
        int silver, xiuwei;
        bool can;
    };
    // The costs are 2800 silver and 980 cultivation. An owner at level 5 fails with plenty of
    // both, because the level must be above the skill's and not equal to it. Having exactly the
    // cost is enough, and one less of either is not.
    for (const Case& c : {Case{5, 1000000, 1000000, false}, Case{6, 2800, 980, true},
                          Case{6, 2799, 980, false}, Case{6, 2800, 979, false}}) {
        own->level_ = c.owner_level;
        own->silver_ = c.silver;
        own->xiuwei_ = c.xiuwei;
        list({{210, 5}});
        EXPECT_EQ(skills->has_skill_canupgrade(), c.can)
            << c.owner_level << " " << c.silver << " " << c.xiuwei;
    }
    // Only the positions' ids count: 210, 310, 320 for three skills.
    own->level_ = 50;
    own->silver_ = own->xiuwei_ = 1000000;
    list({{210, 60}, {310, 60}, {330, 1}});
    EXPECT_FALSE(skills->has_skill_canupgrade()) << "330 is not at a position of a three-skill list";
    // A kind the table has no rows for: its skills have no costs to meet and are never
    // upgradable, neither for the badge nor in the window.
    own->silver_ = own->xiuwei_ = 0;
    list({{210, 3}, {310, 3}}, 999);
    ASSERT_TRUE(skills->get_model().get_skill(210));
    EXPECT_FALSE(skills->get_model().get_skill(210)->has_row());
    EXPECT_FALSE(skills->has_skill_canupgrade());
    skills->open_view();
    list({{210, 3}, {310, 3}}, 999);  // the window's own request answered
    const auto& entries = skills->view_->skill_btn_list_;
    ASSERT_EQ(entries.size(), 2u);
    // A missing answer about visibility counts as visible here, so it fails the check instead of
    // passing unnoticed.
    for (const auto& [position, entry] : entries)
        EXPECT_FALSE(entry.upgrade_icon_->get_is_visible().value_or(true)) << position;
    EXPECT_TRUE(skills->view_->upgrade_grey_);
}

TEST_F(Skills, ListsReplaceTheRecordsAndUpgradesChangeOneLevel) {
    int silver_calls = 0, xiuwei_calls = 0;
    // Counting listeners show which attribute each answer announces. A list announces silver and a
    // successful upgrade announces cultivation, even though neither value has changed here.
    auto d = KzSession::get<KzDispacher>("KzDispacher");
    d->registe_dispacher(KzAttrCode::SILVER, [&](int) { ++silver_calls; });
    d->registe_dispacher(KzAttrCode::XIUWEI, [&](int) { ++xiuwei_calls; });
    list({{210, 0}, {310, 1}, {320, 1}});
    // The reference is taken once and used after later lists, so the controller has to update its
    // model in place.
    auto& model = skills->get_model();
    EXPECT_EQ(model.get_skill_num(), 3);
    EXPECT_EQ(own->get_skill_level_list().at(310), 1);
    EXPECT_EQ(silver_calls, 1) << "the badge and the silver displays evaluate again";
    // Skill 320 is not in the second list and must disappear, since a list replaces the records
    // instead of adding to them.
    list({{210, 2}, {310, 4}});
    EXPECT_EQ(model.get_skill_num(), 2);
    EXPECT_EQ(model.get_skill_info_list().size(), 2u);
    EXPECT_FALSE(model.get_skill(320));
    EXPECT_EQ(model.get_skill(310)->get_level(), 4);

    upgraded(0, 0);
    EXPECT_EQ(model.get_skill(310)->get_level(), 4) << "a refusal changes nothing";
    EXPECT_EQ(xiuwei_calls, 0);
    upgraded(310, 5);
    EXPECT_EQ(model.get_skill(310)->get_level(), 5);
    EXPECT_NEAR(*model.get_skill(310)->get_ratio(), 1.5 + 4 * 0.018, 1e-12);
    // The new level goes to the own character and also to the main partner, and the two must not
    // drift apart.
    EXPECT_EQ(own->get_skill_level_list().at(310), 5);
    EXPECT_EQ(main->get_skill_level_list().at(310), 5);
    EXPECT_EQ(xiuwei_calls, 1);
    upgraded(330, 1);
    EXPECT_FALSE(model.get_skill(330)) << "an upgrade of an unlisted skill makes no record";
}

// Follows the window from opening, when it has asked for the list and shows just the currencies,
// through the list, an upgrade and a change of selection.
TEST_F(Skills, TheWindowShowsTheSelectedSkillAndSendsItsUpgrade) {
    own->level_ = 3;
    own->silver_ = 20000;
    own->xiuwei_ = 9999;
    // The world entry named levels; the window still waits for the skill list.
    own->skill_level_list_ = {{210, 0}, {310, 3}};
    skills->open_view();
    ASSERT_TRUE(skills->view_);
    auto view = skills->view_;
    flush();
    EXPECT_EQ(capture.count(PT_SKILL_GET_LIST), 1u);
    EXPECT_TRUE(view->skill_btn_list_.empty()) << "opened before any list";
    EXPECT_EQ(skills->get_model().get_skill_num(), 0);
    EXPECT_FALSE(view->select_sprite_);
    EXPECT_EQ(text_of(view->gold_ttf_), "2万");
    EXPECT_EQ(text_of(view->xiuwei_ttf_), "9999");

    list({{210, 0}, {310, 3}});
    EXPECT_EQ(view->skill_btn_list_.size(), 2u) << "the list lays out the entries";
    EXPECT_EQ(text_of(view->name_ttf_), "枪术专精") << "the list shows skill 210";
    EXPECT_EQ(text_of(view->skill_level_ttf_), "1阶0级");
    // The next effect is the ratio one level up. Skill 210 has the ratio 1.0 at level 1, so level
    // 0 announces 100%.
    EXPECT_EQ(text_of(view->next_effect_ttf_), "100%");
    EXPECT_EQ(text_of(view->need_gold_ttf_), "300");
    EXPECT_FALSE(view->upgrade_grey_);

    view->upgrade_btn_->callback_func_();
    flush();
    ASSERT_EQ(capture.count(PT_SKILL_UPGRADE), 1u);
    EXPECT_EQ(capture.last(PT_SKILL_UPGRADE)->readUint(), 210u);
    upgraded(210, 1);
    EXPECT_EQ(text_of(view->skill_level_ttf_), "1阶1级");
    EXPECT_EQ(view->effect_count_, 1);
    // No frame runs between these calls, so the effect from the upgrade is still playing and the
    // three new ones raise the count from 1 to 4.
    for (int i = 0; i < 3; ++i) view->show_upgrade_effect();
    EXPECT_EQ(view->effect_count_, 4) << "queued while one plays";

    // Skill 310 at level 3 with character level 3: the button is grey but still sends.
    view->select_skill(310);
    EXPECT_TRUE(view->upgrade_grey_);
    view->upgrade_btn_->callback_func_();
    flush();
    EXPECT_EQ(capture.last(PT_SKILL_UPGRADE)->readUint(), 310u);

    // The passive tab only answers that it is coming.
    view->passive_tab_->callback_func_();
    view->passive_tab_->callback_func_();
    EXPECT_TRUE(said("敬请期待!"));
    // Below 10000 the number is written in full. From there on only whole ten-thousands are shown,
    // cut and not rounded, so 29999 reads as 2万.
    EXPECT_EQ(KzSkillView::amount_text(9999), "9999");
    EXPECT_EQ(KzSkillView::amount_text(10000), "1万");
    EXPECT_EQ(KzSkillView::amount_text(29999), "2万");
}

// No list has arrived, so nothing has been selected. The press still sends a request, with the
// starting skill number 1.
TEST_F(Skills, AFreshWindowSendsSkillOneBeforeAnySelection) {
    skills->open_view();
    auto view = skills->view_;
    view->upgrade_btn_->callback_func_();
    flush();
    ASSERT_EQ(capture.count(PT_SKILL_UPGRADE), 1u);
    EXPECT_EQ(capture.last(PT_SKILL_UPGRADE)->readUint(), 1u);
}

}  // namespace
}  // namespace growth_test
