/*
 * Loads the monster groups: parse reads a group and calls spawn for each entry of MonList, which
 * turns a ten-value array into named fields. The entries carry no names, so their position alone
 * decides their meaning.
 */
#include "src/legacy/Data/prop_monster.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzSpawnRow spawn(const KzDataRecord& s) {
    s.require_array(10);
    KzSpawnRow row;
    row.combatant = s.at(0).as_id();
    row.column = s.at(1).as_int();
    row.row = s.at(2).as_int();
    row.friendly = s.at(3).as_bool();
    row.face = static_cast<int>(s.at(4).as_int());
    // Only the two facings are accepted; 0 is reported like any other value.
    if (row.face != 1 && row.face != -1) s.at(4).fail("face must be 1 or -1");
    row.drama_index = s.at(5).as_int();
    row.attack_path = static_cast<int>(s.at(6).as_int());
    // 0 means no fixed path, so nine values are allowed.
    if (row.attack_path < 0 || row.attack_path > 8) s.at(6).fail("attack path must be 0 to 8");
    row.walk_speed = s.at(7).as_number();
    row.always_on_ground = s.at(8).as_bool();
    row.scale = s.at(9).as_number();
    return row;
}

KzPropMonsterRow parse(const KzDataRecord& r, int64_t key) {
    KzPropMonsterRow row;
    row.ID = key;
    r.require_id("ID");
    row.MainMonID = r.require_id("MainMonID");
    const KzDataRecord list = r.field("MonList");
    // The size is asked only of an array; reserving just saves regrowth.
    if (list.is_array()) row.MonList.reserve(list.size());
    // Order must be kept, because spawn index i refers to MonList[i - 1].
    list.for_each([&](const KzDataRecord& s) { row.MonList.push_back(spawn(s)); });
    return row;
}

const KzDataModuleRegistrar<KzPropMonster> reg("prop_monster", {"define_monster", "define_mon_partner"},
                                               [](const KzDataRecord& d) {
                                                   return KzPropMonster::parse(d, parse);
                                               });

}  // namespace

const KzPropMonster& propMonster() {
    return KzDataModule::require<KzPropMonster>("prop_monster");
}
