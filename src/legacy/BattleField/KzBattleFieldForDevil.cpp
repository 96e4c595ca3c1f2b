#include "src/legacy/BattleField/KzBattleFieldForDevil.hpp"

#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/ModuleRegistry.hpp"

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForDevil", [] {
    KzBattleFieldMng::file_class("KzBattleFieldForDevil",
                                 [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
                                     return std::make_shared<KzBattleFieldForDevil>(scene, std::move(b));
                                 });
    return std::any{};
});
