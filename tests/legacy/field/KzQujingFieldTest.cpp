// The escort robbery field: both fighters with three times their hit points, back to back and
// mirrored across the floor, the opponent under the AI, and every outcome (a win, a defeat,
// the back button) reported with the signed robbery result naming the robbed player.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleSender.hpp"
#include "src/legacy/BattleField/KzBattleFieldForQujing.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/BattleField/KzStageResult.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Qujing/KzQujingController.hpp"
#include "src/legacy/Qujing/KzQujingDefine.hpp"
#include "tests/legacy/field/FieldFixture.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

constexpr uint32_t kTarget = 88;

class QujingFieldTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        KzSession::clear();
        KzSession::new_status();
        KzSession::make_members(
            {"KzLoginController", "KzBattleController", "KzSceneController", KzQujingController::MEMBER});
        put_registry_in_session();
        kz_qujing_controller()->target_pid_ = kTarget;
        auto own = std::make_shared<KzPlayerModel>();
        own->player_name_ = "悟空";
        own->player_id_ = 1;
        players_->set_player_owner_model(own);
        ASSERT_GT(port_ = capture.start(), 0);
        ASSERT_TRUE(g_socket()->connect("127.0.0.1", port_));
        ASSERT_TRUE(until_wall(
            [&] { return capture.links() == 1 && g_socket()->core_->get_socket()->isConnected(); }, 5));
        scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, QUJING_RES_ID);
        driver.director().replaceScene(std::static_pointer_cast<engine::Scene>(scene->core()));
        driver.step(0);
        field = std::make_shared<KzBattleFieldForQujing>(scene.get(), nullptr);
        field->init();
    }
    void TearDown() override {
        FieldFixture::TearDown();
        KzSession::clear();
    }
    // The stage data as the server sends it: the player (partner 7001) and the caravan's
    // owner (player 88, partner 8001, team -1), both parsed with 1000 hit points.
    static korin::Packet battle_data() {
        korin::Packet p(ST_ENTER_STAGE);
        p.writeUint(QUJING_RES_ID);
        p.writeUint(2);
        const struct {
            uint32_t player, partner, oid;
            int32_t team;
            const char* name;
        } sides[] = {{1, 7001, 1, 1, "悟空"}, {kTarget, 8001, 2, -1, "八戒"}};
        for (const auto& s : sides) {
            namespace A = KzAttrCode;
            p.writeUint(s.player);
            p.writeInt(1);
            p.writeUint(s.player);
            p.writeString(s.name);
            p.writeUint(s.partner);
            p.writeUint(1);  // a player's character
            p.writeUint(s.oid);
            p.writeUint(s.oid);
            p.writeInt(s.team);
            p.writeUint(1);  // job
            const std::vector<std::pair<uint16_t, int32_t>> values = {
                {A::LV, 10}, {A::MAX_HP, 1000}, {A::MELEE_ATK, 40}, {A::MAGIC_ATK, 40}, {A::MELEE_DEF, 5},
                {A::MAGIC_DEF, 5}, {A::MAX_MP, 200}, {A::MP, 200}};
            p.writeUbyte(static_cast<uint8_t>(values.size()));
            for (const auto& [code, value] : values) {
                p.writeUshort(code);
                p.writeInt(value);
            }
            p.writeUint(0);  // skills
        }
        p.writeUint(0);  // no rooms of monsters
        return p;
    }
    KzBattleFieldForQujing& qujing() { return static_cast<KzBattleFieldForQujing&>(*field); }
    bool until_fighting() {
        return run_until([&] { return running_step() == KzBattleFieldTask::WAVE_START; }, 30);
    }
    // The robbery result the client sent last: robbed id and flag, after checking the head
    // and both digests.
    std::pair<uint32_t, uint32_t> last_result() {
        auto sent = capture.last(PT_STAGE_PASS);
        EXPECT_EQ(sent->readUint(), static_cast<uint32_t>(QUJING_RES_ID));
        EXPECT_EQ(sent->readString(), KzStageResult::digest_of(QUJING_RES_ID));
        const uint32_t target = sent->readUint();
        const uint32_t flag = sent->readUint();
        EXPECT_EQ(sent->readString(), KzStageResult::digest_of(target, flag));
        EXPECT_EQ(sent->remaining(), 0u);
        return {target, flag};
    }
    // Frames until done, up to the given wall time: what crosses a real socket does not follow
    // the frames.
    bool until_wall(const std::function<bool()>& done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(1.0 / 60);
        }
        return true;
    }
    // Frames until the capture server has the n-th result.
    bool until_sent(size_t n) {
        return until_wall([&] { return capture.count(PT_STAGE_PASS) >= n; }, 15) && capture.count(PT_STAGE_PASS) == n;
    }

    world_test::Capture capture{{PT_STAGE_PASS, PT_EXIT_STAGE, PT_PING}};
    int port_ = 0;
    // The stage exits the client has asked of the server by now.
    size_t exits() {
        EXPECT_TRUE(world_test::flush_link(capture, driver));
        return capture.count(PT_EXIT_STAGE);
    }
};

TEST_F(QujingFieldTest, FightersStandBackToBackWithThreeTimesTheirHitPointsAndTheOwnerOfTheCaravanFightsUnderTheAi) {
    deliver(battle_data());
    ASSERT_TRUE(until_fighting());
    auto own = field->find_role(1), other = field->find_role(2);
    ASSERT_TRUE(own && other);
    for (const auto& role : {own, other}) {
        EXPECT_EQ(role->get_model()->get_max_hp(), 3000);
        EXPECT_EQ(role->get_model()->get_hp(), 3000);
        EXPECT_TRUE(field->is_local_role(*role)) << "every role's hits count here";
    }
    EXPECT_EQ(own->get_model()->get_face(), -1);
    EXPECT_EQ(other->get_model()->get_face(), 1);
    const auto& record = field->prop_scene();
    const double floor = static_cast<double>(record.tile_width * record.grid_width);
    ASSERT_GT(floor, 0);
    EXPECT_DOUBLE_EQ(own->get_model()->get_born_x() + other->get_model()->get_born_x(), floor)
        << "the opponent's start mirrored across the floor";
    EXPECT_TRUE(other->get_ai()) << "the opponent runs the AI";
    EXPECT_FALSE(own->get_ai()) << "the own fighter stays under the player's hand";
    EXPECT_TRUE(other->name_label_) << "the opponent carries its name";
}

TEST_F(QujingFieldTest, AWinReportsOneAndADefeatOrTheBackButtonZeroWithoutTheDefeatScreen) {
    deliver(battle_data());
    ASSERT_TRUE(until_fighting());
    field->sender_->send(2, "update_hp", {"999999"});
    ASSERT_TRUE(until_sent(1));
    EXPECT_EQ(field->game_state_, KzBattleFieldState::WIN);
    EXPECT_EQ(last_result(), std::make_pair(kTarget, 1u));

    // A new battle lost: the flag 0, and no defeat screen leaves the stage on its own.
    field->destroy();
    field = std::make_shared<KzBattleFieldForQujing>(scene.get(), nullptr);
    field->init();
    deliver(battle_data());
    ASSERT_TRUE(until_fighting());
    field->sender_->send(1, "update_hp", {"999999"});
    ASSERT_TRUE(until_sent(2));
    EXPECT_EQ(field->game_state_, KzBattleFieldState::LOSE);
    EXPECT_EQ(last_result(), std::make_pair(kTarget, 0u));
    EXPECT_EQ(exits(), 0u) << "the result box of the server's answer leaves the stage";

    // The back button gives up: a defeat is reported too.
    field->destroy();
    field = std::make_shared<KzBattleFieldForQujing>(scene.get(), nullptr);
    field->init();
    deliver(battle_data());
    ASSERT_TRUE(until_fighting());
    field->back_button_handler(nullptr, {});
    ASSERT_TRUE(until_sent(3));
    EXPECT_EQ(last_result(), std::make_pair(kTarget, 0u));
    EXPECT_EQ(exits(), 0u);
}

}  // namespace
