#pragma once
// The world-boss battle field's module. The instance type WORLD_BOSS has no field class: the
// field manager answers no maker for it, so a scene record of that type leaves the battle
// scene empty, and the server's world-boss entry (ST_ENTER_WORLDBOSS) is taken without
// effect. The module defines nothing beyond its place in the load order; the boss's own AI
// trees are data (prop_world_boss_ai_tree1, prop_world_boss_ai_tree2).

namespace KzBattleFieldForWorldBoss {

inline constexpr const char* MODULE = "legacy.BattleField.KzBattleFieldForWorldBoss";

}  // namespace KzBattleFieldForWorldBoss
