/*
 * Reads ten Experience and ten Silver rewards per row and registers that parser under the name the
 * accessor asks for, so both strings must stay equal.
 */
#include "src/legacy/Data/prop_daily_task.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropDailyTaskRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropDailyTaskRow row;
    row.Level = key;
    // The result is dropped: Level comes from the row key, not this column.
    r.require_int("Level");
    for (const char* col : {"Experience", "Silver"}) {
        const KzDataRecord list = r.field(col);
        list.require_array(10);
        auto& out = std::string(col) == "Silver" ? row.Silver : row.Experience;
        for (size_t i = 0; i < 10; ++i) out[i] = list.at(i).as_int();
    }
    return row;
}

const KzDataModuleRegistrar<KzPropDailyTask> reg("prop_daily_task", {}, [](const KzDataRecord& d) {
    return KzPropDailyTask::parse(d, parse);
});

}  // namespace

const KzPropDailyTask& propDailyTask() {
    return KzDataModule::require<KzPropDailyTask>("prop_daily_task");
}
