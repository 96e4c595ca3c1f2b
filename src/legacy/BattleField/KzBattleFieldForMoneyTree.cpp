#include "src/legacy/BattleField/KzBattleFieldForMoneyTree.hpp"

#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzBattleFieldForMoneyTree::KzBattleFieldForMoneyTree(KzBattleScene* scene,
                                                     std::shared_ptr<KzBattleBundle> bundle)
    : KzBattleFieldForPass(scene, std::move(bundle)) {
    using T = KzBattleFieldTask;
    for (const char* step : {T::COUNT_DOWN, T::REMOVE_COUNT_DOWN, T::CREATE_GUIDE}) task_classes_.erase(step);
    wave_start_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) { wave_start(); });
    add_listener(KzBattleFieldEvent::WAVE_START, wave_start_);
}

void KzBattleFieldForMoneyTree::wave_start() {
    remove_listener(KzBattleFieldEvent::WAVE_START, wave_start_);
    auto tree = std::dynamic_pointer_cast<KzBattleRole>(collision_manager_->find_by_field(TREE_KID, "kid_"));
    if (!tree) return;
    tree->set_protected(false);
    tree->stand_at_death_ = true;
    mt_mode_ = tree->get_model();
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForMoneyTree", [] {
    KzBattleFieldMng::file_class("KzBattleFieldForMoneyTree",
                                 [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
                                     return std::make_shared<KzBattleFieldForMoneyTree>(scene, std::move(b));
                                 });
    return std::any{};
});
