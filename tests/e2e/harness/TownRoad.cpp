/*
 * Takes a client from boot through login into a town and handles what meets a player there: the
 * tutorial, walks, the download question and the network wait. The steps act through taps and
 * typing on the client, and read the game's own controllers and layers to learn when a step is
 * done. Those objects may not exist yet, so the polled conditions test them for null and try
 * again.
 */
#include "tests/e2e/harness/TownRoad.hpp"

#include "platform/engine/core/Director.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/NewGuide/KzGuideLayer.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/NewGuide/KzSysOpenView.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Update/KzDownLayer.hpp"

namespace e2e {

::testing::AssertionResult logIn(GameClient& client, const std::string& webRoot, const std::string& account,
                                 const std::vector<std::string>& arguments) {
    // Each step runs only while r is a success, so the first failure skips the rest and is what
    // the caller gets.
    auto r = client.boot(webRoot, arguments);
    if (r)
        r = client.runUntil([&] { return client.findCaption("确定") != nullptr; }, "the announcement board");
    if (r) r = client.tapCaption("确定");
    if (r) r = client.runUntil([&] { return client.find("name_input") != nullptr; }, "the login screen");
    if (r) r = client.typeInto("name_input", account);
    if (r) r = client.tap("select_server_btn_");
    if (r) r = client.runUntil([&] { return client.find("server_1") != nullptr; }, "the server list");
    if (r) r = client.tap("server_1");
    if (r) r = client.tap("select_login_btn_");
    return r;
}

::testing::AssertionResult enterTown(GameClient& client, const std::string& webRoot,
                                     const std::string& account, int town,
                                     const std::vector<std::string>& arguments) {
    auto r = logIn(client, webRoot, account, arguments);
    if (r) r = client.runUntil([&] { return inTown(town); }, "town " + std::to_string(town), 20);
    return r;
}

// True only when the scene, its number, the released aoi_lock_ and the player's figure all agree;
// the scene alone can be current before the figure exists.
bool inTown(int town) {
    auto mng = kz_scene_mng();
    auto s = mng ? mng->get_current_scene() : nullptr;
    return s && s->scene_index_ == SCENE_GAME_CITY && s->get_scene_id() == town && !s->aoi_lock_ &&
           KzLayerMap::current() && KzLayerMap::current()->player_owner_;
}

// Call only once inTown has been true: neither the map layer nor the figure is checked here.
KzPlayer& ownFigure() {
    return *KzLayerMap::current()->player_owner_;
}

// Null while there is no layer manager, or when the layer in that place is of another type.
std::shared_ptr<KzLayerUI> townHud() {
    auto layers = kz_layer_mng();
    return layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
}

::testing::AssertionResult followTutorial(GameClient& client, double seconds) {
    // Counts checks in a row that found nothing to tap. Each tutorial step resets it, so a short
    // gap between two steps is not taken for the end.
    int quiet = 0;
    return client.runUntil(
        [&] {
            auto guide = kz_new_guide();
            if (!guide) return true;
            // A dialogue over the tutorial holds every touch: the player closes it first.
            auto quests = kz_quest_controller();
            if ((guide->sysopenview_ || guide->guidelayer_) && quests && quests->npcview_ &&
                client.find("npc_close")) {
                quiet = 0;
                EXPECT_TRUE(client.tap("npc_close"));
                client.runFor(0.3);
                return false;
            }
            // Handled before the guide layer, so when both are up the icon is tapped first.
            if (guide->sysopenview_ && guide->sysopenview_->icon_) {
                quiet = 0;
                client.tapOn(*guide->sysopenview_->icon_);
                client.runFor(0.5);
                return false;
            }
            if (guide->guidelayer_ && guide->guidelayer_->clipnode_) {
                quiet = 0;
                // The guide's cutout marks the spot to press, so the tap goes to the stencil's
                // position with the guide layer as its target.
                const LegacyPoint at = guide->guidelayer_->clipnode_->get_stencil_position();
                client.tapAt(engine::Vec2(at.x, at.y), *guide->guidelayer_);
                client.runFor(0.5);
                return false;
            }
            // True on the 121st quiet check in a row.
            return ++quiet > 120;
        },
        "the tutorial's end", seconds);
}

// The converted origin is taken as the anchor's place, and the rest of the way to the middle is
// added. With the anchor at (0, 0), size 100 by 40 and origin (200, 50), the centre is (250, 70);
// an anchor of (0.5, 0.5) adds nothing.
engine::Vec2 nodeCentre(const KzNode& node) {
    const LegacyPoint at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const auto size = node.get_content_size().value_or(LegacySize{});
    const auto anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
    return engine::Vec2(at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height);
}

::testing::AssertionResult walkInto(GameClient& client, KzNode& target) {
    const double width = client.driver().director().getVisibleSize().width;
    for (int step = 0; step < 20; ++step) {
        // Below level 10 the main quest walks the figure to its NPC by itself, whose dialogue
        // then holds every touch: the player closes it first.
        if (client.find("npc_close")) {
            EXPECT_TRUE(client.tap("npc_close"));
            client.step();
        }
        // Read anew each round, because the target's place on the screen shifts as the map follows
        // the walk.
        const LegacyPoint at = target.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        if (at.x > 40 && at.x < width - 40) {
            client.tapAt(engine::Vec2(at.x - 5, at.y + 5), *KzLayerMap::current());
            // Success means the target was tapped, not that the figure has arrived; the caller
            // waits for that.
            return ::testing::AssertionSuccess();
        }
        // In a window 960 wide, a target at x 1500 gives a tap at 900 and one at -200 a tap at 60,
        // so the figure walks towards it in stages.
        const double toward = at.x >= width - 40 ? width - 60 : 60;
        client.tapAt(engine::Vec2(toward, at.y + 5), *KzLayerMap::current());
        auto stopped =
            client.runUntil([&] { return ownFigure().get_status() == PLAYER_STATUS_STATION; }, "a walk");
        if (!stopped) return stopped;
    }
    return ::testing::AssertionFailure() << "the target never came on screen";
}

::testing::AssertionResult takeLaterPackage(GameClient& client, double ask_seconds) {
    const char* question = "需要下载后续包才能进入游戏";
    // No question within ask_seconds counts as success: there is nothing to download.
    if (!client.runUntil([&] { return client.findCaption(question) != nullptr; }, "the download question",
                         ask_seconds))
        return ::testing::AssertionSuccess();
    if (auto r = client.tapCaption("下载"); !r) return r;
    return client.runUntil(
        [&] {
            auto layers = kz_layer_mng();
            if (!layers || !layers->layer_top_) return false;
            // The download layer must be gone as well as the question, which alone could vanish
            // while the download is still running.
            for (const auto& [raw, child] : layers->layer_top_->children())
                if (dynamic_cast<KzDownLayer*>(raw)) return false;
            return client.findCaption(question) == nullptr;
        },
        "the later package", 30);
}

::testing::AssertionResult noWait(GameClient& client, double seconds) {
    return client.runUntil(
        [&] {
            auto layers = kz_layer_mng();
            // Missing layers count as not ready, so the wait cannot end before the top layer
            // exists.
            return layers && layers->layer_top_ && !layers->layer_top_->wait_layer_;
        },
        "the network-wait overlay to go", seconds);
}

}  // namespace e2e
