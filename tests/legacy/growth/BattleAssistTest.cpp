/*
 * Tests the picker that invites a helper into a battle stage: what an invitation costs and what
 * the invite button sends. The controller is given a stage and shows the window, the test looks
 * that window up among the current scene's children, and taps reach its rows and button through
 * the input driver. The price follows a count in the count manager, which test and controller
 * share through KzSession. Entering the stage also rewrites the rules in the battle controller's
 * bundle.
 */
#include <gtest/gtest.h>

#include "src/legacy/Battle/KzBattleController.hpp"
#include "src/legacy/BattleAssist/KzBattleAssistController.hpp"
#include "src/legacy/BattleAssist/KzBattleAssistView.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

constexpr int STAGE = 10101;

class BattleAssistTest : public GrowthTest {
protected:
    void SetUp() override {
        GrowthTest::SetUp();
        // The town takes input once its NPC list has come.
        auto npcs = incoming(ST_ALL_NPC, [](korin::Packet& p) { p.writeUbyte(0); });
        kz_scene_controller()->on_all_npc(npcs);
        KzSession::make_members({KzBattleAssistController::MEMBER});
        assist = kz_battle_assist_controller();
        ASSERT_TRUE(assist);
        counts = KzSession::get<KzCountMng>("KzCountMng");
        ASSERT_TRUE(counts);
    }

    // The picker as the controller opens it for the stage.
    std::shared_ptr<KzBattleAssistView> open() {
        assist->set_stage_id(STAGE);
        assist->show_view();
        std::shared_ptr<KzBattleAssistView> shown;
        if (auto scene = kz_scene_mng()->get_current_scene())
            for (const auto& [raw, child] : scene->children())
                if (auto v = std::dynamic_pointer_cast<KzBattleAssistView>(child)) shown = v;
        settle();
        return shown;
    }
    // The offset to the centre is counted from the anchor, as size times (0.5 - anchor): a node
    // 100 wide with anchor 0 is tapped 50 to the right, one with anchor 0.5 right at its own
    // position.
    void tap(const KzNode& node) {
        const auto size = node.get_content_size().value_or(LegacySize{});
        const auto anchor = node.get_anchor_point().value_or(LegacyPoint{});
        const auto at = node.convert_to_world_space({size.width * (0.5 - anchor.x), size.height * (0.5 - anchor.y)})
                            .value_or(LegacyPoint{});
        driver.tap(at.x, at.y);
        settle(5);
    }

    std::shared_ptr<KzBattleAssistController> assist;
    std::shared_ptr<KzCountMng> counts;
};

TEST_F(BattleAssistTest, ThePriceDoublesTheInvitationsSoFarPlusOne) {
    struct Case {
        std::optional<int64_t> invited;
        int price;
    };
    // The price is 2 * (invited + 1), so 3 gives 8 and 9 gives 20. The case without a count has to
    // run first, as set_count writes to the manager that the later rounds read too.
    for (const Case& c : {Case{std::nullopt, 2}, Case{0, 2}, Case{3, 8}, Case{9, 20}}) {
        if (c.invited) counts->set_count(COUNT_CTRL_BROTHER, *c.invited);
        EXPECT_EQ(KzBattleAssistController::price(), c.price);
        auto view = open();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->gold_ttf_->get_string(), std::to_string(c.price)) << "shown as the window is built";
        view->close();
    }
}

TEST_F(BattleAssistTest, AnInviteNeedsAChoiceAndEntersTheStageWithTheAssistRuleAlone) {
    auto view = open();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->cur_idx_);
    tap(*view->invite_button_);
    EXPECT_TRUE(said("请选择一位师兄"));
    flush();
    EXPECT_EQ(capture.count(PT_ENTER_STAGE), 0u) << "nothing is sent without a choice";

    // A tap on a row chooses it and moves the highlight; a second tap replaces the choice.
    for (int n : {3, 2}) {
        tap(*view->brothers_.at(n));
        EXPECT_EQ(view->cur_idx_, n);
        EXPECT_EQ(view->select_sprite_->get_point_position().y, view->brothers_.at(n)->get_point_position().y);
    }
    auto battles = kz_battle_controller();
    ASSERT_TRUE(battles);
    battles->bundle_ = std::make_shared<KzBattleBundle>();
    // The bundle starts with a team rule and a stray one, so that the check below can tell a
    // replaced list from one that merely gained the assist rule.
    battles->bundle_->rules = std::vector<std::string>{KzBattleBundle::RULE_FOR_TEAM, "x"};
    tap(*view->invite_button_);
    flush();
    ASSERT_EQ(capture.count(PT_ENTER_STAGE), 1u);
    auto sent = capture.first(PT_ENTER_STAGE);
    EXPECT_EQ(sent->readUint(), static_cast<uint32_t>(STAGE));
    EXPECT_EQ(sent->readUint(), 2u) << "the candidate's number";
    ASSERT_TRUE(battles->bundle_ && battles->bundle_->rules);
    EXPECT_EQ(*battles->bundle_->rules, std::vector<std::string>{KzBattleBundle::RULE_FOR_ASSIST});
    EXPECT_TRUE(view->get_parent()) << "the window stays until the scene changes";
}

}  // namespace
}  // namespace growth_test
