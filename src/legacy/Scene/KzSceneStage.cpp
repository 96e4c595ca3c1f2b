#include "src/legacy/Scene/KzSceneStage.hpp"

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Player/KzMapLayerView.hpp"
#include "src/legacy/Push/KzPushSettingController.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {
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
    return std::dynamic_pointer_cast<KzMapLayerView>(layers->get_layer(SHOW_LAYER_MAP));
}

void KzSceneStage::update_power_record(int value) {
    if (auto push = KzSession::get<KzPushSettingController>(KzPushSettingController::MEMBER))
        push->update_power_record(value);
}
