/*
 * Converts records of the "prop_npc" document into typed rows, dialogue included, and hands out
 * the finished table. The registrar and propNpc() must use the same module name and row type,
 * because the accessor finds the table by them.
 */
#include "src/legacy/Data/prop_npc.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropNpcRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropNpcRow row;
    row.ID = key;
    // The value is read only to insist on an integer ID; the row's own ID comes from the table
    // key.
    r.require_int("ID");
    row.NpcID = r.require_int("NpcID");
    row.SceneId = r.require_int("SceneId");
    row.NpcName = r.require_string("NpcName");
    row.Title = r.require_string("Title");
    row.NpcHeadRes = r.require_string("NpcHeadRes");
    r.field("DialogList").for_each([&](const KzDataRecord& e) {
        row.DialogList.push_back({e.require_int("dtype"), e.require_string("text"), e.require_int("ref")});
    });
    if (row.DialogList.empty()) r.field("DialogList").fail("needs the greeting entry");
    return row;
}

const KzDataModuleRegistrar<KzPropNpc> reg("prop_npc", {},
                                           [](const KzDataRecord& d) { return KzPropNpc::parse(d, parse); });

}  // namespace

const KzPropNpc& propNpc() {
    return KzDataModule::require<KzPropNpc>("prop_npc");
}
