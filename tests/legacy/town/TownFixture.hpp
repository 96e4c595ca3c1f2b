#pragma once
// A town on screen for the figure, NPC, joystick and map tests: scene 101's record, a registry
// with the own character, a stage that answers the map layer, and the requests the figures
// send recorded. Frames are driven by the test driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/texture/Texture.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Player/KzWorldStage.hpp"
#include "tests/legacy/BlankFrame.hpp"
#include "tests/legacy/SceneOnScreenStandIn.hpp"

class TownStage : public KzWorldStage {
public:
    bool is_town_on_screen() const override { return true; }
    double scene_height() const override { return 640; }
    std::shared_ptr<KzMapLayerView> map_layer() const override { return map; }
    std::shared_ptr<KzMapFigure> make_npc_figure(const std::shared_ptr<KzNpcModel>& m) override;
    // Other players get no figure here and nobody hears of them or of the stamina.
    std::shared_ptr<KzMapFigure> make_player_figure(const std::shared_ptr<KzPlayerModel>&) override {
        return nullptr;
    }
    void add_nearby_player(const std::shared_ptr<KzPlayerModel>&) override {}
    void update_power_record(int) override {}
    std::shared_ptr<KzLayerMap> map;
};

// Stands in for the scene controller, the quest controller and the player menu: records
// what the town figures and the map ask of them.
struct Sent : KzTownMoves, KzNpcDialog, KzPlayerMenu {
    std::vector<std::pair<int, int>> moves;
    std::vector<int> teleports, stage_lists, dialogs, menus;
    void send_player_move(int c, int r) override { moves.emplace_back(c, r); }
    void send_req_teleport_by_resid(int id) override { teleports.push_back(id); }
    void open_stage_list(int id) override { stage_lists.push_back(id); }
    void send_npc_dialog(int objid) override { dialogs.push_back(objid); }
    void open_mutual_view(KzPlayer& p) override { menus.push_back(p.get_player_id().value_or(0)); }
};

class TownFixture : public ::testing::Test {
protected:
    TownFixture() {
        g_winSize = {960, 640};
        g_screen_width = 960;
        g_screen_height = 640;
        g_pos_leftBottom = {0, 0};
        g_res = 1;
        blank_frame("act_exit_0000", 200, 200);
        blank_frame("frameui_padbg", 100, 100);
        KzSession::set_member("KzPlayerMng", std::make_shared<KzSessionSlot<KzPlayerMng>>(players, nullptr));
    }
    ~TownFixture() override { KzSession::set_member("KzPlayerMng", nullptr); }

    // The own character at the tile, then the map layer on the running scene.
    void enter_town(int column, int row) {
        own = std::make_shared<KzPlayerModel>();
        own->player_id_ = 7;
        own->objid_ = 70;
        own->is_role_ = 1;
        own->player_name_ = "me";
        own->set_position(column, row);
        players->set_player_owner_model(own);
        map = KzLayerMap::create();
        stage->map = map;
        driver.scene()->addChild(map->core());
    }

    KzPlayer& figure() { return *map->player_owner_; }

    engine::TestDriver driver;
    std::shared_ptr<KzNode> scene = std::make_shared<KzNode>();
    std::shared_ptr<KzPlayerMng> players = std::make_shared<KzPlayerMng>();
    std::shared_ptr<TownStage> stage = std::make_shared<TownStage>();
    KzUpcall<KzWorldStage>::Scoped stage_stand_in{stage.get()};
    std::shared_ptr<KzPlayerModel> own;
    std::shared_ptr<KzLayerMap> map;
    Sent sent;
    KzUpcall<KzTownMoves>::Scoped moves_stand_in{&sent};
    KzUpcall<KzNpcDialog>::Scoped dialog_stand_in{&sent};
    KzUpcall<KzPlayerMenu>::Scoped menu_stand_in{&sent};
    SceneOnScreenStandIn on_screen{[this] { return scene; }, [] { return 101; }};
};
