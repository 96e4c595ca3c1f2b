/*
 * Parses stage records, with their rewards, drop lists and entry rules, into the table behind
 * propStage(). Most columns are mandatory scalars; three list columns are kept as raw JSON, and a
 * few optional ones are handled according to whether absence must stay visible.
 */
#include "src/legacy/Data/prop_stage.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

// Confirms only that the column is an array and returns its JSON by value. The elements are not
// examined here, so whoever reads Condition1 or a drop list has to interpret them.
nlohmann::json require_list(const KzDataRecord& r, std::string_view key) {
    return r.field(key).require_array().json();
}

KzPropStageRow parse_row(const KzDataRecord& r, int64_t) {
    KzPropStageRow s;
    s.ID = r.require_int("ID");
    s.SceneID = r.require_int("SceneID");
    s.TeleportSceneID = r.require_int("TeleportSceneID");
    s.NextStage = r.require_int("NextStage");
    s.StageType = r.require_int("StageType");
    s.Condition1 = require_list(r, "Condition1");
    s.Name = r.require_string("Name");
    s.PossibleDropList = r.require_string("PossibleDropList");
    s.Gold_1 = r.require_int("Gold_1");
    s.Gold_2 = r.require_int("Gold_2");
    s.Gold_3 = r.require_int("Gold_3");
    s.Xiuwei_1 = r.require_int("Xiuwei_1");
    s.Xiuwei_2 = r.require_int("Xiuwei_2");
    s.Xiuwei_3 = r.require_int("Xiuwei_3");
    // A stage without this column gets 0, so users cannot tell an absent value from a written 0.
    s.StageExp_1 = r.optional_int("StageExp_1").value_or(0);
    s.StageExp_2 = r.optional_int("StageExp_2").value_or(0);
    s.StageExp_3 = r.optional_int("StageExp_3").value_or(0);
    s.NormalDropList = require_list(r, "NormalDropList");
    s.EliteDropCount = r.require_int("EliteDropCount");
    s.EliteDropList = require_list(r, "EliteDropList");
    s.Repeat = r.require_int("Repeat");
    s.ExpireTime = r.require_int("ExpireTime");
    // Zero is accepted; -1 is rejected.
    if (s.ExpireTime < 0) r.field("ExpireTime").fail("a time limit cannot be negative");
    s.Lv = r.require_int("Lv");
    // No fallback is applied, unlike StageExp_1 to StageExp_3, so the optional result is passed on
    // as it is.
    s.CanTeam = r.optional_int("CanTeam");
    s.CanAssist = r.require_int("CanAssist");
    return s;
}

const KzDataModuleRegistrar<KzPropStage> reg("prop_stage", {}, [](const KzDataRecord& doc) {
    return KzPropStage::parse(doc, parse_row);
});

}  // namespace

const KzPropStage& propStage() {
    return KzDataModule::require<KzPropStage>("prop_stage");
}
