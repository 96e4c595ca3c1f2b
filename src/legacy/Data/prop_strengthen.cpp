/*
 * Works out what a piece of equipment gains and pays as it is strengthened. strengthen_step finds
 * the piece's row, decides whether the next level stays in that tier or moves to the next one, and
 * prices the step; strengthen_refusal then holds the step against the wearer's level and silver.
 * Attributes are addressed by name and by AddList position, so strengthen_columns must keep the
 * order of the AddList data.
 */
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

const std::array<std::string_view, 6>& strengthen_columns() {
    static const std::array<std::string_view, 6> columns{"MAX_HP",    "MELEE_ATK", "MELEE_DEF",
                                                         "MAGIC_ATK", "MAGIC_DEF", "SUNDER_ARMOR"};
    return columns;
}

std::optional<size_t> strengthen_position(std::string_view column) {
    const auto& columns = strengthen_columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == column) return i;
    return std::nullopt;
}

std::optional<int64_t> strengthen_amount(const KzPropStrengthenRow& row, std::string_view column,
                                         int64_t level) {
    const auto position = strengthen_position(column);
    const auto base = row.base(column);
    if (!position || !base) return std::nullopt;
    // With a base of 100, a step of 8 and a row that starts at level 11, level 14 gives 100 + 8 x
    // 3 = 124. The level is not checked against RANGE, so one below the first level takes steps
    // away.
    return *base + row.AddList[*position] * (level - row.RANGE[0]);
}

std::optional<size_t> strengthen_main_position(const KzPropStrengthenRow& row) {
    for (size_t i = 0; i < row.AddList.size(); ++i)
        if (row.AddList[i] > 0) return i;
    return std::nullopt;
}

// The sum of the levels is taken in closed form. With Money 100, AddMoney 10 and first level 10,
// level 12 adds 11 + 12 = 23 times 10: (23 x 2) x 10 / 2 = 230, so the cost is 330.
int64_t strengthen_cost(const KzPropStrengthenRow& row, int64_t level) {
    const int64_t first = row.RANGE[0];
    if (level == first) return row.Money;
    // (level + first + 1) x (level - first) is a product of two numbers of opposite parity,
    // so the halving is exact.
    return row.Money + (level + first + 1) * (level - first) * row.AddMoney / 2;
}

std::optional<KzStrengthenStep> strengthen_step(const KzPropStrengthen& table, int64_t item_id,
                                                int64_t level) {
    KzStrengthenStep step;
    step.own = table.get(item_id);
    if (!step.own) return std::nullopt;
    step.level = level + 1;
    // The last level of RANGE still belongs to the tier: with a range of 1 to 10, a piece at 9
    // keeps its id for level 10, and a piece at 10 moves to id + 1000 for level 11.
    step.target_id = step.own->RANGE[1] < step.level ? item_id + 1000 : item_id;
    step.target = table.get(step.target_id);
    if (!step.target) return std::nullopt;
    // The price comes from the row the piece lands on, not the one it leaves. When that row starts
    // at the new level, the cost is its Money alone.
    step.cost = strengthen_cost(*step.target, step.level);
    return step;
}

std::optional<std::string> strengthen_refusal(const KzStrengthenStep& step, int64_t strengthen_level,
                                              int64_t wearer_level, int64_t silver) {
    // Equal levels already refuse: a piece at level 30 needs a wearer of level 31 or more.
    if (wearer_level <= strengthen_level) return "装备强化等级不能超过角色等级";
    if (silver < step.cost) return "金币不足";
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
    // Equal bounds pass and make a tier of a single level.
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
