/*
 * Answers questions about the scene on screen and makes town figures for the character records. It
 * keeps no state of its own: the queries and updates fetch the session member they need at each
 * call. When that member is absent, a query answers false, zero or null and an update does
 * nothing.
 */
#include "src/legacy/Scene/KzSceneStage.hpp"

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Friend/KzNearbyFriendController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzMapLayerView.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Push/KzPushSettingController.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {
// Either the manager or its scene can be absent; both cases come out as null, so callers need one
// test.
std::shared_ptr<KzScene> shown() {
    auto mng = kz_scene_mng();
    return mng ? mng->get_current_scene() : nullptr;
}
}  // namespace

bool KzSceneStage::is_town_on_screen() const {
    auto scene = shown();
    return scene && scene->get_scene_type() == SCENE_TYPE_NORMAL;
}

double KzSceneStage::scene_height() const {
    auto scene = shown();
    return scene ? static_cast<double>(prop_scenes().get(scene->get_scene_id()).height) : 0;
}

std::shared_ptr<KzMapLayerView> KzSceneStage::map_layer() const {
    auto layers = kz_layer_mng();
    if (!layers) return nullptr;
    // The cast also gives null when the layer filed there is of another type.
    return std::dynamic_pointer_cast<KzMapLayerView>(layers->get_layer(SHOW_LAYER_MAP));
}

std::shared_ptr<KzMapFigure> KzSceneStage::make_player_figure(const std::shared_ptr<KzPlayerModel>& model) {
    // A null model and a model without a player id both give id 0.
    return KzPlayer::create(model && model->player_id_ ? *model->player_id_ : 0, model);
}

std::shared_ptr<KzMapFigure> KzSceneStage::make_npc_figure(const std::shared_ptr<KzNpcModel>& model) {
    // Every NPC figure is made with object id 1; its record carries the real one.
    return KzNpc::create(1, model);
}

void KzSceneStage::add_nearby_player(const std::shared_ptr<KzPlayerModel>& model) {
    if (auto nearby = kz_nearby_friend_controller()) nearby->add_other_player_model(model);
}

void KzSceneStage::update_power_record(int value) {
    if (auto push = KzSession::get<KzPushSettingController>(KzPushSettingController::MEMBER))
        push->update_power_record(value);
}

void KzSceneStage::install() {
    // A function static lives to the end of the run, so the installed pointer stays valid. A
    // second call installs the same object again.
    static KzSceneStage stage;
    KzUpcall<KzWorldStage>::install(&stage);
}
