/*
 * Looks up the wave being fought.
 */
#include "src/legacy/BattleField/KzBattleFieldModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"

// Rooms and waves count from 1, so 0, the value before the first room, gives nullptr. The pointer
// goes stale once monsters_ is replaced.
KzBattleWaveRecord* KzBattleFieldModel::current_wave_record() {
    if (current_room_ < 1 || current_room_ > static_cast<int64_t>(monsters_.size())) return nullptr;
    auto& waves = monsters_[static_cast<size_t>(current_room_ - 1)];
    if (current_wave_ < 1 || current_wave_ > static_cast<int64_t>(waves.size())) return nullptr;
    return &waves[static_cast<size_t>(current_wave_ - 1)];
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldModel", [] { return std::any{}; });
