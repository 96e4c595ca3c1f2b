#pragma once
// Scene kinds (what the manager builds), scene types (what a scene counts as) and the scene ids
// the world entry needs. Scene types match the `scene_type` codes of the scene records: towns
// carry 0, stages and the placeholder record 100 carry 1, so the login and role scenes (which
// take their type from record 100) never count as a town.
#include "src/legacy/GlobalDefine.hpp"

inline constexpr int SCENE_LOGIN = 1;
inline constexpr int SCENE_CREATE_ROLE = 2;
inline constexpr int SCENE_GAME_CITY = 3;
inline constexpr int SCENE_BATTLE = 4;

inline constexpr int SCENE_TYPE_NORMAL = 0;
inline constexpr int SCENE_TYPE_STAGE = 1;
// Towns are created with STAGE_TYPE_NORMAL (the stage-type code of ordinary stages) and
// tested against SCENE_TYPE_NORMAL, so the two must stay equal.
static_assert(STAGE_TYPE_NORMAL == SCENE_TYPE_NORMAL);

// The placeholder record shown by the login and role scenes.
inline constexpr int SCENE_PLACEHOLDER_ID = 100;
// The opening battle of a newly created character.
inline constexpr int FIRST_RES_ID = 10000;
// The daily-rewards stages: the money tree and the heart-demon trial.
inline constexpr int MONEY_TREE_RES_ID = 10003;
inline constexpr int XINMO_RES_ID = 10006;
// Scenes where a reconnection cannot rejoin in place.
inline constexpr int SCENE_ID_CROSS_PVP = 10002;
inline constexpr int SCENE_ID_SPARRING = 10008;
