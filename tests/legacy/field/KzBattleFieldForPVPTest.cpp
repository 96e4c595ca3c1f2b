/*
 * Raises hand-written centre messages on an unconnected socket and checks how the PvP battle field
 * builds its two fighters, starts and is left. In each test make_pvp puts the battle scene up and
 * builds the field on it, init starts the field, and deliver_centre then hands it the battle data.
 * The battle type in the bundle splits the later tests: with 0 the field reaches its running state
 * on the data alone, with 1 it stays at its ready step until WTC_PVP_READY arrives.
 */
#include <gtest/gtest.h>

#include "platform/engine/base/Log.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleLocalDriver.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/BattleField/KzBattleFieldForPVP.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Scene/KzBattleBundle.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/legacy/field/FieldFixture.hpp"

namespace {

constexpr int PVP_STAGE = 10002;

// A town that is loaded as soon as it is shown.
struct TownScene : KzScene {
    using KzScene::KzScene;
    // The callback runs inside this call, so a change to this town needs no frames to finish
    // loading; an empty callback is passed over.
    void begin_load(LoadedCallback loaded, std::any) override {
        if (loaded) loaded();
    }
};

// The cross-server battle on the PvP stage's scene, over a centre socket that nothing connects:
// the tests raise the centre's messages on it themselves.
class KzBattleFieldForPVPTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        g_center_socket() = std::make_shared<KzCenterNet>();
    }
    void TearDown() override {
        FieldFixture::TearDown();
        // Dropped only after the base teardown, so the global socket is still in place while the
        // fixture clears up.
        g_center_socket().reset();
    }

    void make_pvp(int type) {
        scene = std::make_shared<KzBattleScene>(SCENE_TYPE_STAGE, PVP_STAGE);
        driver.director().replaceScene(std::static_pointer_cast<engine::Scene>(scene->core()));
        driver.step(0);
        auto bundle = std::make_shared<KzBattleBundle>();
        // These values pair with battle_data: dpid 11 is the first fighter's centre id and 42 its
        // battle id, so change both places together. The name differs from both names in the
        // packet, which lets a test tell where a shown name came from.
        bundle->extra = {{"dpid", 11}, {"battle_id", 42}, {"battle_type", type}, {"name", "化名"}};
        pvp = std::make_shared<KzBattleFieldForPVP>(scene.get(), bundle);
        field = pvp;
    }
    // WTC_PVP_BATTLE_DATA with the fighters of centre ids 11 (the own, partner 7001) and 12.
    static korin::Packet battle_data(int flag, uint32_t count) {
        // The fields are read by position, so their order and widths must stay as they are. The
        // count is written as given, but two fighters always follow: a count of 5 announces three
        // more than the body holds.
        korin::Packet p(WTC_PVP_BATTLE_DATA);
        p.writeInt(flag);
        p.writeUint(42);
        p.writeUint(count);
        for (uint32_t i : {0u, 1u}) {
            p.writeUint(11 + i);     // centre id
            p.writeUint(500 + i);    // player id
            p.writeUint(i == 0 ? 7001 : 7002);
            p.writeString(i == 0 ? "悟空" : "八戒");
            p.writeUint(1 + i);  // object id
            p.writeUint(1 + i);  // update index
            p.writeUint(100000 + 1 + i);
            p.writeUint(1000);  // hit points
            p.writeUint(1000);
            for (int v = 0; v < 9; ++v) p.writeUint(50);
            p.writeUint(40);  // level
            p.writeUint(3000);
            p.writeUint(1 + i);  // class
            p.writeInt(i == 0 ? 1 : -1);
            p.writeUint(1);
            p.writeString("花果山");
            p.writeUint(0);
            for (int r = 0; r < 4; ++r) p.writeUint(0);
        }
        return p;
    }
    void deliver_centre(const korin::Packet& packet) {
        // The handler gets a packet of its own built from the type and body, so the caller's const
        // packet is not consumed. It runs within this call, which is why tests can look at the
        // model straight afterwards.
        g_center_socket()->message_handler(std::make_shared<korin::Packet>(packet.getType(), packet.body()),
                                           packet.getType());
    }
    // Looks a fighter up by centre id, whatever its place in the player list; null if there is
    // none, so callers assert before using it.
    std::shared_ptr<KzAttackerModel> model_of(uint32_t dpid) const {
        for (const auto& entry : pvp->model_->players_)
            for (const auto& m : entry.models_)
                if (m->dpid_ == dpid) return m;
        return nullptr;
    }

    std::shared_ptr<KzBattleFieldForPVP> pvp;
};

TEST_F(KzBattleFieldForPVPTest, TheBattleDataGivesTwoFightersFacingEachOtherUnderTheShownName) {
    struct Case {
        int flag;
        uint32_t count;
        const char* opponent;
    };
    // Flag -1 shows the opponent under the bundle's name, flag 0 under the packet's own. The third
    // case repeats the first with an overstated count and must still give two fighters.
    for (const Case& c : {Case{-1, 2, "化名"}, Case{0, 2, "八戒"}, Case{-1, 5, "化名"}}) {
        make_pvp(0);
        pvp->init();
        deliver_centre(battle_data(c.flag, c.count));
        ASSERT_EQ(pvp->model_->players_.size(), 2u) << c.flag << "/" << c.count;
        auto own = model_of(11), other = model_of(12);
        ASSERT_TRUE(own && other);
        EXPECT_EQ(own->player_name_, "悟空");
        EXPECT_EQ(other->player_name_, c.opponent) << c.flag;
        EXPECT_EQ(own->get_face(), 1);
        EXPECT_EQ(other->get_face(), -1);
        const auto& record = pvp->prop_scene();
        // The floor's width is tiles times grid size: on a floor 2000 wide, an own place of 300
        // puts the opponent at 1700.
        EXPECT_DOUBLE_EQ(other->get_born_x(), static_cast<double>(record.tile_width * record.grid_width) -
                                                  own->get_born_x())
            << "the second fighter's place is mirrored";
        EXPECT_EQ(pvp->pvp_flag_, c.flag);
        // The field was built on a raw pointer to the scene, so it is destroyed first. Both field
        // and pvp own it, and both must let go before the scene is destroyed.
        pvp->destroy();
        field.reset();
        pvp.reset();
        scene->destroy();
    }
}

TEST_F(KzBattleFieldForPVPTest, FoughtAloneTheOpponentIsALocalRoleUnderItsAiFromTheStart) {
    make_pvp(0);
    pvp->init();
    deliver_centre(battle_data(-1, 2));
    // No ready message is delivered here, so reaching the running state shows that this battle
    // type does not wait for one.
    ASSERT_TRUE(run_until([&] { return pvp->is_running_state(); }, 30)) << running_step();
    ASSERT_TRUE(pvp->pvp_virtual_);
    EXPECT_TRUE(pvp->is_local_role(*pvp->pvp_virtual_));
    EXPECT_TRUE(pvp->pvp_virtual_->get_ai()) << "the opponent fights under the AI";
    EXPECT_TRUE(std::dynamic_pointer_cast<KzBattleLocalDriver>(pvp->battle_timeline_->get_driver()));
    ASSERT_TRUE(pvp->owner_role_);
    EXPECT_NE(pvp->owner_role_, pvp->pvp_virtual_);
}

TEST_F(KzBattleFieldForPVPTest, OnlineTheBattleWaitsForTheCentresReadyAndTheBackButtonLeavesWithoutAnEnd) {
    // The session's scene manager, with no town left yet while the battle runs.
    KzSession::make_members({KzSceneMng::MEMBER});
    auto scenes = kz_scene_mng();
    ASSERT_TRUE(scenes);
    // Set up before the field starts, so that it catches the line logged when the first sends
    // fail.
    engine::LogCapture log;
    make_pvp(1);
    pvp->init();
    deliver_centre(battle_data(-1, 2));
    // The result is dropped because this wait is meant to run out: the battle gets its full time
    // to start wrongly before the next check.
    run_until([&] { return pvp->is_running_state(); }, 8);
    EXPECT_FALSE(pvp->is_running_state()) << "no start before WTC_PVP_READY";
    EXPECT_EQ(running_step(), KzBattleFieldTask::SEND_READY);
    korin::Packet ready(WTC_PVP_READY);
    ready.writeUint(0);
    ready.writeUint(777);
    deliver_centre(ready);
    ASSERT_TRUE(run_until([&] { return pvp->is_running_state(); }, 5));
    EXPECT_FALSE(pvp->is_local_role(*pvp->pvp_virtual_)) << "the opponent's client reports its hits";
    EXPECT_FALSE(pvp->pvp_virtual_->get_ai());

    // (The sends on the unconnected socket failed, each a return to the town of its own, which
    // had none to go to yet.)
    EXPECT_TRUE(log.contains("[KzSceneMng] return_game_scene, no town to return to"));
    EXPECT_FALSE(scenes->get_current_scene());

    // The back button brings the player back to the town left before the battle.
    constexpr int TOWN_KIND = 9001, TOWN_ID = 1005;
    // The maker below captures this counter by reference, so it has to be taken out again before
    // the test returns.
    int towns_made = 0;
    KzSceneMng::set_maker(TOWN_KIND, [&](std::optional<int> type, int id) {
        ++towns_made;
        auto town = std::make_shared<TownScene>(type);
        town->scene_id_ = id;
        return town;
    });
    // The way back is filled in only now. Had it been there earlier, the failed sends would have
    // had a town to return to, and the count of one below would no longer speak for the back
    // button alone.
    scenes->pre_scene_index_ = TOWN_KIND;
    scenes->pre_scene_type_ = SCENE_TYPE_NORMAL;
    scenes->pre_scene_id_ = TOWN_ID;
    pvp->back_button_handler(nullptr, {});
    EXPECT_EQ(towns_made, 1);
    ASSERT_TRUE(scenes->get_current_scene());
    EXPECT_EQ(scenes->get_current_scene()->scene_index_, TOWN_KIND);
    EXPECT_EQ(scenes->get_current_scene()->get_scene_type(), SCENE_TYPE_NORMAL);
    EXPECT_EQ(scenes->get_current_scene()->get_scene_id(), TOWN_ID);
    EXPECT_FALSE(pvp->end_task_flow_) << "no settlement, so no CTW_PVP_END";
    // An empty maker replaces the one holding a reference to the local counter, so no later scene
    // change can call it.
    KzSceneMng::set_maker(TOWN_KIND, {});
    scenes->current_sene_.reset();
    KzSession::set_member(KzSceneMng::MEMBER, nullptr);
}

}  // namespace
