#include "src/legacy/Data/prop_strengthen.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

std::optional<int64_t> KzPropStrengthenRow::base(std::string_view column) const {
    if (column == "MAX_HP") return MAX_HP;
    if (column == "MELEE_ATK") return MELEE_ATK;
    if (column == "MELEE_DEF") return MELEE_DEF;
    if (column == "MAGIC_ATK") return MAGIC_ATK;
    if (column == "MAGIC_DEF") return MAGIC_DEF;
    if (column == "SUNDER_ARMOR") return SUNDER_ARMOR;
    return std::nullopt;
}

namespace {

KzPropStrengthenRow parse(const KzDataRecord& r, int64_t key) {
    KzPropStrengthenRow row;
    row.ID = key;
    r.require_id("ID");
    row.Level = r.require_int("Level");
    row.Name = r.require_string("Name");
    const KzDataRecord add = r.field("AddList");
    add.require_array(6);
    for (size_t i = 0; i < 6; ++i) row.AddList[i] = add.at(i).as_int();
    row.MAX_HP = r.require_int("MAX_HP");
    row.MELEE_ATK = r.require_int("MELEE_ATK");
    row.MELEE_DEF = r.require_int("MELEE_DEF");
    row.MAGIC_ATK = r.require_int("MAGIC_ATK");
    row.MAGIC_DEF = r.require_int("MAGIC_DEF");
    row.SUNDER_ARMOR = r.require_int("SUNDER_ARMOR");
    const KzDataRecord range = r.field("RANGE");
    range.require_array(2);
    row.RANGE = {range.at(0).as_int(), range.at(1).as_int()};
    if (row.RANGE[0] > row.RANGE[1]) range.fail("first level above last level");
    row.Money = r.require_int("Money");
    row.AddMoney = r.require_int("AddMoney");
    return row;
}

const KzDataModuleRegistrar<KzPropStrengthen> reg("prop_strengthen", {"define_item"},
                                                  [](const KzDataRecord& d) {
                                                      return KzPropStrengthen::parse(d, parse);
                                                  });

}  // namespace

const KzPropStrengthen& propStrengthen() {
    return KzDataModule::require<KzPropStrengthen>("prop_strengthen");
}
