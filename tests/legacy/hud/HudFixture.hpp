#pragma once
// A town on screen for the HUD and tutorial tests: one session's registry, dispatcher, layer
// manager, scene manager, tutorial and open test, the own character and its main partner, and
// a town scene (or a battle scene) that the layer manager lays the HUD, tip and top layers on.
// Frames are driven by the test driver; pictures the cache lacks stand in as placeholders.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Player/KzWorldStage.hpp"
#include "src/legacy/Scene/KzScene.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

class HudFixture : public ::testing::Test {
protected:
    static constexpr int OWN_PLAYER = 7;

    HudFixture() {
        engine::AudioEngine::instance().setForceSilent(true);
        engine::SpriteFrameCache::instance().reset();
        g_winSize = {960, 640};
        g_screen_width = 960;
        g_screen_height = 640;
        g_res = 1;
        g_pos_leftBottom = {0, 0};
        g_pos_rightBottom = {960, 0};
        g_pos_leftTop = {0, 640};
        g_pos_rightTop = {960, 640};
        g_pos_center = {480, 320};
        g_pos_left = {0, 320};
        g_pos_right = {960, 320};
        g_pos_top = {480, 640};
        g_pos_bottom = {480, 0};
        KzSession::clear();
        KzSession::make_members({"KzPlayerMng", "KzDispacher", "KzLayerMng", "KzSceneMng",
                                 "KzNewGuideController", "KzOpenController"});
        players = KzSession::get<KzPlayerMng>("KzPlayerMng");
        layers = kz_layer_mng();
        guide = kz_new_guide();
        KzLayerUI::install_services();
        KzNewGuideController::install_services();

        own = std::make_shared<KzPlayerModel>();
        own->is_role_ = 1;
        own->player_id_ = OWN_PLAYER;
        own->level_ = 1;
        own->max_finish_main_task_id_ = 0;
        players->set_player_owner_model(own);
        main = std::make_shared<KzPlayerModel>();
        main->is_role_ = 1;
        main->is_partner_ = true;
        main->partner_id_ = OWN_PLAYER;
        main->level_ = 1;
        main->exp_ = 250;
        main->level_up_exp_ = 1000;
        main->gs_ = 321;
        players->add_partner_model(OWN_PLAYER, main);
    }
    ~HudFixture() override {
        KzSession::destroy_all();
        KzSession::clear();
        KzUpcall<KzTownHud>::install(nullptr);
        KzTimerMng::clear_all_timer();
        KzUpcall<KzWorldStage>::install(nullptr);
        engine::SpriteFrameCache::instance().reset();
    }

    // A scene of that kind on screen: a town (SCENE_GAME_CITY) or another kind.
    void show_scene(int scene_index) {
        if (scene) scene->core()->removeFromParent();
        scene = std::make_shared<KzScene>(SCENE_TYPE_NORMAL);
        scene->scene_index_ = scene_index;
        scene->scene_id_ = 101;
        kz_scene_mng()->current_sene_ = scene;
        driver.scene()->addChild(scene->core());
    }
    // The town's layers (HUD, tips, top) as the layer manager builds them.
    std::shared_ptr<KzLayerUI> enter_town() {
        show_scene(SCENE_GAME_CITY);
        layers->add_layers_to_scene();
        driver.step();
        return hud();
    }
    std::shared_ptr<KzLayerUI> hud() const {
        return std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI));
    }
    void tap(double x, double y) {
        driver.touchBegan(x, y);
        driver.step();
        driver.touchEnded(x, y);
        driver.step();
    }

    engine::TestDriver driver;
    std::shared_ptr<KzScene> scene;
    std::shared_ptr<KzPlayerMng> players;
    std::shared_ptr<KzLayerMng> layers;
    std::shared_ptr<KzNewGuideController> guide;
    std::shared_ptr<KzPlayerModel> own;
    std::shared_ptr<KzPlayerModel> main;
};
