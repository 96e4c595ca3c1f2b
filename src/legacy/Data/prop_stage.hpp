#pragma once
// The stages: every dungeon stage of the towns and every mode battle, keyed by the stage id,
// which is also the scene id of the stage's battle scene. Much of a row is the server's data
// that the client carries without reading (the list columns are kept as they stand).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/legacy/Data/KzDataTable.hpp"
#include "src/legacy/GlobalDefine.hpp"  // STAGE_TYPE_*: the values of the StageType column

struct KzPropStageRow {
    int64_t ID = 0;
    int64_t SceneID = 0;  // town from which the stage is reached
    int64_t TeleportSceneID = 0;
    int64_t NextStage = 0;
    int64_t StageType = 0;
    nlohmann::json Condition1;
    std::string Name;
    std::string PossibleDropList;
    int64_t Gold_1 = 0, Gold_2 = 0, Gold_3 = 0;              // silver
    int64_t Xiuwei_1 = 0, Xiuwei_2 = 0, Xiuwei_3 = 0;        // cultivation
    int64_t StageExp_1 = 0, StageExp_2 = 0, StageExp_3 = 0;  // experience; absent reads 0
    nlohmann::json NormalDropList;
    int64_t EliteDropCount = 0;
    nlohmann::json EliteDropList;
    int64_t Repeat = 0;
    int64_t ExpireTime = 0;          // battle time limit in seconds, 0 for none
    int64_t Lv = 0;                  // lowest level that may enter
    std::optional<int64_t> CanTeam;  // 0 refuses a team; absent lets a team in
    int64_t CanAssist = 0;
};

using KzPropStage = KzDataTable<KzPropStageRow>;

const KzPropStage& propStage();

// The stage entry check's team rule.
inline bool stage_allows_team(const KzPropStageRow& row) {
    return !row.CanTeam || *row.CanTeam != 0;
}
