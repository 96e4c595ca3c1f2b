// The escort road with a second player on the same local game server: the hub's escort row
// opens the road; the player draws and starts an escort in the set-up window; the other player
// starts one too and its caravan moves along the road; the player taps it, robs it in the
// robbery battle (auto-fight against the owner's fighter under the AI), and both see the
// outcome: the player in the result box, whose OK leads back to the town, the owner in a notice.
#include <gtest/gtest.h>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Activity/KzActivityController.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldForQujing.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Qujing/KzHusongView.hpp"
#include "src/legacy/Qujing/KzQujing.hpp"
#include "src/legacy/Qujing/KzQujingController.hpp"
#include "src/legacy/Qujing/KzQujingDefine.hpp"
#include "src/legacy/Qujing/KzQujingMng.hpp"
#include "src/legacy/Qujing/KzQujingView.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tests/e2e/harness/GameClient.hpp"
#include "tests/e2e/harness/LocalServers.hpp"
#include "tests/e2e/harness/PeerRole.hpp"
#include "tests/e2e/harness/TownRoad.hpp"
#include "tests/tools/WorldSeed.hpp"

namespace {

constexpr int TOWN = 101;

std::shared_ptr<KzBattleField> shown_field() {
    auto mng = kz_scene_mng();
    auto scene = mng ? std::dynamic_pointer_cast<KzBattleScene>(mng->get_current_scene()) : nullptr;
    return scene ? scene->battle_field_ : nullptr;
}

// The alert on the top layer, if one is shown.
std::shared_ptr<KzAlert> shown_alert() {
    std::shared_ptr<KzAlert> box;
    std::function<void(KzNode&)> walk = [&](KzNode& n) {
        if (auto a = std::dynamic_pointer_cast<KzAlert>(n.shared_from_this())) box = a;
        for (const auto& [_, child] : n.children()) walk(*child);
    };
    if (auto layers = kz_layer_mng(); layers && layers->layer_top_) walk(*layers->layer_top_);
    return box;
}

bool in_town() {
    auto mng = kz_scene_mng();
    auto s = mng ? mng->get_current_scene() : nullptr;
    return s && s->scene_index_ == SCENE_GAME_CITY && !s->aoi_lock_ && e2e::townHud() && KzLayerMap::current() &&
           KzLayerMap::current()->player_owner_;
}

TEST(EscortRoad, ACaravanMovesOnTheRoadAndIsRobbedInABattleWithTheResultToBothPlayers) {
    e2e::LocalServers servers;
    int64_t own = 0, other = 0;
    {
        kztest::WorldSeed seed(servers.gameData());
        own = seed.role("wukong", "悟空", 1, TOWN, 10, 12);
        seed.starter_items(own);
        seed.level(own, 45);
        seed.finished(own, 23);
        other = seed.role("bajie", "八戒", 2, TOWN, 14, 12);
        seed.level(other, 31);
        seed.finished(other, 23);
    }
    ASSERT_TRUE(servers.start()) << servers.error();
    e2e::PeerRole bajie(servers.gamePort());
    ASSERT_TRUE(bajie.login("bajie", other));

    e2e::GameClient client;
    ASSERT_TRUE(e2e::enterTown(client, servers.webRoot(), "wukong", TOWN));
    ASSERT_TRUE(e2e::takeLaterPackage(client));
    ASSERT_TRUE(client.runUntil(in_town, "the town with its HUD", 20));
    ASSERT_TRUE(e2e::noWait(client));
    client.runFor(1);

    // The hub's escort row opens the road behind the wait overlay.
    auto ui = e2e::townHud();
    ASSERT_TRUE(ui && ui->top_ui_button_ && ui->top_ui_button_->button("activity"));
    client.tapAt(e2e::nodeCentre(*ui->top_ui_button_->button("activity")),
                 *ui->top_ui_button_->button("activity"));
    auto activities = kz_activity_controller();
    ASSERT_TRUE(client.runUntil([&] { return activities->normalacitvity_view_ != nullptr; }, "the hub"));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("qujing_button_"));
    client.runFor(0.3);
    ASSERT_TRUE(client.tap("activity_enter"));
    auto escorts = kz_qujing_controller();
    ASSERT_TRUE(escorts);
    ASSERT_TRUE(client.runUntil([&] { return escorts->qujing_view_ != nullptr; }, "the escort road", 15));
    ASSERT_TRUE(client.waitForLog("on_get_qujing_info"));
    client.runFor(1);

    // The set-up window: the drawn envoy, its reward, and the start.
    ASSERT_TRUE(client.tap("qujing_husong"));
    ASSERT_TRUE(client.runUntil([&] { return escorts->qujing_view_->husong_view_ != nullptr; }, "the set-up window"));
    client.runFor(0.5);
    ASSERT_TRUE(client.findCaption("当前使者: 白晶晶"));
    ASSERT_TRUE(client.screenshot("escort"));
    // The currency bar's icons are drawn large enough for their glyphs to read.
    EXPECT_EQ(client.picturesLowerThan({"frameui_silver", "frameui_gold", "frameui_bindgold"}, 20), "");
    ASSERT_TRUE(client.tap("husong_start"));
    ASSERT_TRUE(client.waitForLog("on_qujing_do"));
    auto mng = kz_qujing_mng();
    ASSERT_TRUE(client.runUntil([&] { return mng->qujing_use_ == 1; }, "the own escort under way"));
    ASSERT_TRUE(client.tap("husong_close"));
    client.runFor(0.5);

    // The other player sets out; its caravan comes onto the road and moves along it.
    bajie.send(korin::Packet(PT_QUJING_DO));
    ASSERT_TRUE(bajie.waitFor(ST_QUJING_DO));
    auto& pictures = escorts->qujing_view_->node_sprite_list_;
    ASSERT_TRUE(client.runUntil([&] { return pictures.count(other) != 0; }, "the other player's caravan"));
    ASSERT_TRUE(pictures.count(own)) << "the own caravan is on the road too";
    const double x0 = pictures.at(other)->get_point_position().x;
    client.runFor(60);
    const double x1 = pictures.at(other)->get_point_position().x;
    EXPECT_GT(x1, x0 + 100) << "a minute of a 15-minute road on a 2000-wide picture";
    ASSERT_TRUE(client.screenshot("escort-road"));

    // Its card, and the robbery.
    ASSERT_TRUE(client.tap("qujing_node_" + std::to_string(other)));
    ASSERT_TRUE(client.runUntil([&] { return client.findCaption("打劫") != nullptr; }, "the caravan's card"));
    client.runFor(0.3);
    ASSERT_TRUE(client.screenshot("escort-card"));
    ASSERT_TRUE(client.tapCaption("打劫"));
    ASSERT_TRUE(client.runUntil(
        [&] { return std::dynamic_pointer_cast<KzBattleFieldForQujing>(shown_field()) != nullptr; },
        "the robbery battle", 30));
    ASSERT_TRUE(client.runUntil([&] { return shown_field()->is_running_state(); }, "the fight's start", 40));
    client.runFor(1.5);
    ASSERT_TRUE(client.screenshot("escort-battle"));
    ASSERT_TRUE(client.tap("auto_fight"));
    ASSERT_TRUE(client.runUntil(
        [&] {
            auto box = shown_alert();
            return box && box->msg_label_ && box->msg_label_->get_string().value_or("").rfind("打劫", 0) == 0;
        },
        "the robbery's result", 240));
    const std::string text = shown_alert()->msg_label_->get_string().value_or("");
    client.runFor(0.5);
    ASSERT_TRUE(client.screenshot("escort-result"));

    // The owner hears of it.
    auto notice = bajie.waitFor(SPT_HINT_TEXT, std::chrono::seconds(10));
    ASSERT_TRUE(notice);
    korin::PacketReader in(*notice);
    const std::string heard = in.readString();
    if (text.rfind("打劫成功", 0) == 0)
        EXPECT_EQ(heard.rfind("你的取经队伍被悟空打劫", 0), 0u) << heard;
    else
        EXPECT_EQ(heard, "悟空打劫你的取经队伍失败了");

    // OK leaves the stage for the town.
    ASSERT_TRUE(shown_alert()->ok_button_);
    client.tapOn(*shown_alert()->ok_button_);
    ASSERT_TRUE(client.runUntil(in_town, "back in the town", 30));
}

}  // namespace
