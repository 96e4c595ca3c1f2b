/*
 * Stores a role's stage entries and derives the chooser lists by walking the stage table against
 * them. Which stages are open is not stored: it follows from the ranks each time a list is built.
 */
#include "tools/gameserver/world/Stages.hpp"

#include "src/legacy/Data/prop_stage.hpp"

namespace tools::world::stages {
namespace {

// Only the normal kind looks at the scene; the others match on type alone.
bool ofKind(const KzPropStageRow& row, StageKind kind, int64_t sceneId) {
    switch (kind) {
        case StageKind::NORMAL:
            // The table writes a normal stage as 0 or 1.
            return (row.StageType == STAGE_TYPE_NORMAL || row.StageType == 1) && row.SceneID == sceneId;
        case StageKind::ELITE:
            return row.StageType == STAGE_TYPE_ELITE;
        case StageKind::MW:
            return row.StageType == STAGE_TYPE_MOW;
        case StageKind::TANGSHENG:
            return row.StageType == STAGE_TYPE_TANGSHENG;
        case StageKind::QISHIER:
            return row.StageType == STAGE_TYPE_QISHIER;
        case StageKind::BATTLEFIELD:
            return false;  // the content has no battlefield stages yet
    }
    return false;
}

}  // namespace

std::optional<StageEntry> find(Store& store, int64_t role, int64_t stage) {
    auto st = store.prepare(
        "SELECT stage_id, rank, last_enter, times, incr_times FROM role_stage WHERE role_id = ? AND stage_id "
        "= ?");
    st.bindAll(role, stage);
    if (!st.step()) return std::nullopt;
    return StageEntry{st.integer(0), st.integer(1), st.integer(2), st.integer(3), st.integer(4)};
}

// On a conflict all four values are replaced, so a caller changing one must pass the others as
// found.
void put(Store& store, int64_t role, const StageEntry& e) {
    store.exec(
        "INSERT INTO role_stage (role_id, stage_id, rank, last_enter, times, incr_times) VALUES (?, ?, ?, ?, "
        "?, ?) "
        "ON CONFLICT (role_id, stage_id) DO UPDATE SET rank = excluded.rank, last_enter = "
        "excluded.last_enter, "
        "times = excluded.times, incr_times = excluded.incr_times",
        role, e.stageId, e.rank, e.lastEnter, e.times, e.incrTimes);
}

std::vector<StageEntry> openList(Store& store, int64_t role, StageKind kind, int64_t sceneId) {
    std::vector<StageEntry> out;
    for (const auto& [id, row] : propStage()) {
        if (!ofKind(row, kind, sceneId)) continue;
        const auto entry = find(store, role, id);
        // A stage never entered is listed with zeros, and no row is written for it.
        out.push_back(entry.value_or(StageEntry{id, 0, 0, 0, 0}));
        // With ranks 3, 2 and no entry for the third stage, the list holds all three and ends
        // there.
        if (!entry || entry->rank <= 0) break;  // the first stage not passed is the last open one
    }
    return out;
}

std::vector<StageEntry> townList(Store& store, int64_t role, int64_t level, int64_t sceneId) {
    auto out = openList(store, role, StageKind::NORMAL, sceneId);
    // The elite and devil runs span all towns, so they are built whole and filtered afterwards. An
    // unpassed stage in another town therefore ends the run for this one too.
    for (StageKind kind : {StageKind::ELITE, StageKind::MW})
        for (const auto& e : openList(store, role, kind, 0)) {
            const auto* row = propStage().get(e.stageId);
            // The level test applies to these two kinds only; the normal run above is listed
            // whatever the level.
            if (row && row->SceneID == sceneId && row->Lv <= level) out.push_back(e);
        }
    return out;
}

int64_t powerCostOfWin(int64_t stageType) {
    switch (stageType) {
        case STAGE_TYPE_NORMAL:
        // The same second spelling of a normal stage that ofKind accepts.
        case 1:
            return 5;
        case STAGE_TYPE_ELITE:
            return 10;
        case STAGE_TYPE_MOW:
        case STAGE_TYPE_TANGSHENG:
        case STAGE_TYPE_QISHIER:
            return 20;
        default:
            return 0;
    }
}

}  // namespace tools::world::stages
