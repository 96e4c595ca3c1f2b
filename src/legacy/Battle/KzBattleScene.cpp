/*
 * Ties a battle field's life to its scene. Running the module registers a maker for SCENE_BATTLE,
 * through which the scene manager gets its battle scenes. begin_load then picks a field maker by
 * instance type, and destroy takes the field down before the base scene.
 */
#include "src/legacy/Battle/KzBattleScene.hpp"

#include "platform/engine/base/Log.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

// The base constructor must run first, because prop_scene looks the record up by scene_id_.
KzBattleScene::KzBattleScene(std::optional<int> scene_type, int scene_id) : KzSceneBattle(scene_type, scene_id) {
    scene_res_id_ = prop_scene().res_id;
}

KzBattleScene::~KzBattleScene() = default;

const KzSceneRecord& KzBattleScene::prop_scene() const { return prop_scenes().get(scene_id_); }

void KzBattleScene::begin_load(LoadedCallback, std::any extra) {
    // The pointer form of any_cast gives null on another type, so bundle_ then keeps its value.
    if (auto* bundle = std::any_cast<std::shared_ptr<KzBattleBundle>>(&extra)) bundle_ = *bundle;
    KzCache::remove_all_unusecache();
    auto maker = KzBattleFieldMng::get(prop_scene().instance_type);
    if (!maker) {
        // No mode plays this type: the scene stays empty until the next scene change.
        engine::log("[ERR] no battle field for instance type " + std::to_string(prop_scene().instance_type));
        return;
    }
    // The maker may return null; the field is started only once battle_field_ holds it.
    battle_field_ = maker(this, bundle_);
    if (battle_field_) battle_field_->init();
}

void KzBattleScene::destroy() {
    // A second call does nothing.
    if (is_destroyed()) return;
    if (battle_field_) {
        battle_field_->destroy();
        battle_field_.reset();
    }
    KzSceneBattle::destroy();
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleScene", [] {
    KzSceneMng::set_maker(SCENE_BATTLE, [](std::optional<int> scene_type, int scene_id) {
        return std::make_shared<KzBattleScene>(scene_type, scene_id);
    });
    return std::any{};
});
