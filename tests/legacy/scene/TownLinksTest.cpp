// What the town's values reach beyond the world: a new level asks for the resource patches it
// needs, stamina is kept for the host's local notifications, and a player coming into view
// joins the open nearby-players page.
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Friend/KzNearbyFriendController.hpp"
#include "src/legacy/Friend/KzNearbyFriendView.hpp"
#include "src/legacy/Push/KzPushSettingController.hpp"
#include "src/legacy/Update/KzDownResourceController.hpp"
#include "tests/legacy/scene/WorldFixture.hpp"

namespace {

using world_test::incoming;
using world_test::WorldTest;

korin::Packet own_value(uint16_t code, int value) {
    return incoming(ST_SET_NVAL, [=](korin::Packet& p) {
        p.writeUint(0);
        p.writeUbyte(1);
        p.writeUshort(code);
        p.writeInt(value);
    });
}

class TownLinksTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        KzSession::make_members({KzDownResourceController::MEMBER, KzPushSettingController::MEMBER});
        down = KzSession::get<KzDownResourceController>(KzDownResourceController::MEMBER);
        ASSERT_TRUE(down);
        saved_push_ = platform().write_push_setting;
    }
    void TearDown() override {
        platform().write_push_setting = saved_push_;
        WorldTest::TearDown();
    }
    std::shared_ptr<KzDownResourceController> down;
    std::function<void(const std::string&, const std::string&)> saved_push_;
};

TEST_F(TownLinksTest, ALevelPastAPatchLevelAsksForTheDownload) {
    // The web service's list as it arrived: one patch needed from level 30 on.
    down->down_resource_list_ =
        nlohmann::json::array({{{"reource_lev", 30}, {"src_path", "p30.zip"}, {"md5", "x"}}});
    down->source_path_ = "http://127.0.0.1/";
    down->has_resuorce_info_ = true;
    teleport_to(101);
    struct Case {
        int level;
        size_t asked;
    } cases[] = {{29, 0}, {30, 1}};
    for (const auto& c : cases) {
        auto p = own_value(KzAttrCode::LV, c.level);
        controller->on_set_nval(p);
        EXPECT_EQ(down->must_down_list_.size(), c.asked) << c.level;
    }
    // Outside a town the level callback is gone with the town (registrations end at a scene change).
    down->must_down_list_.clear();
    teleport_to(10101);
    auto p = own_value(KzAttrCode::LV, 31);
    controller->on_set_nval(p);
    EXPECT_TRUE(down->must_down_list_.empty());
}

TEST_F(TownLinksTest, StaminaReachesThePushRecord) {
    std::map<std::string, std::string> written;
    platform().write_push_setting = [&](const std::string& k, const std::string& v) { written[k] = v; };
    auto p = own_value(KzAttrCode::POWER, 88);
    controller->on_set_nval(p);
    EXPECT_EQ(written["push_record_power"], "88");
    EXPECT_TRUE(written.count("push_record_power_time"));
}

TEST_F(TownLinksTest, APlayerTheRegistryLearnsOfJoinsTheOpenNearbyPageOnly) {
    teleport_to(101);
    auto arrival = [&](int pid) {
        auto m = std::make_shared<KzPlayerModel>();
        m->player_id_ = pid;
        m->objid_ = pid + 1000;
        m->player_name_ = "八戒";
        m->level_ = 20;
        players->add_other_player_model(m);
    };
    // Without the nearby-players controller the record is kept and nobody else is told.
    arrival(300);
    EXPECT_TRUE(players->get_player_model_by_objid(1300));
    KzSession::make_members({KzNearbyFriendController::MEMBER});
    auto nearby = kz_nearby_friend_controller();
    ASSERT_TRUE(nearby);
    // The page lists the records at its opening, then each arrival while it is open.
    auto view = nearby->create_view();
    const size_t opened = view->info_list_.size();
    EXPECT_GE(opened, 1u);
    arrival(301);
    ASSERT_EQ(view->info_list_.size(), opened + 1);
    EXPECT_EQ(view->info_list_.back().pid, 301u);
    EXPECT_EQ(view->info_list_.back().name, "八戒");
    EXPECT_EQ(view->info_list_.back().level, 20);
    nearby->close_view();
    arrival(302);
    EXPECT_EQ(view->info_list_.size(), opened + 1);
}

}  // namespace
