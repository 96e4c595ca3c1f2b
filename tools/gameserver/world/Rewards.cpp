/*
 * Pays a reward list in two passes: the first writes money to the role row and items to the bag,
 * the second tells the client the resulting cells and values. Nothing is sent before the whole
 * list has been stored.
 */
#include "tools/gameserver/world/Rewards.hpp"

#include <string>
#include <utility>

#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world::rewards {
namespace {

// Ties a money item's symbol to the role column it raises and the attribute code the client knows
// it by.
struct MoneyItem {
    const char* item;
    const char* column;
    uint16_t code;
};
constexpr MoneyItem kMoney[] = {
    {"II_MONEY_SILVER_1", "silver", KzAttrCode::SILVER},  {"II_MONEY_REAL_GOLD", "gold", KzAttrCode::GOLD},
    {"II_MONEY_GOLD_1", "bind_gold", KzAttrCode::BIND_GOLD}, {"II_MONEY_XIUWEI", "xiuwei", KzAttrCode::XIUWEI},
    {"II_MONEY_TILI", "power", KzAttrCode::POWER},
};

const MoneyItem* moneyOf(int64_t itemId) {
    for (const auto& m : kMoney)
        if (KzIdConst::resolve(m.item) == itemId) return &m;
    return nullptr;
}

}  // namespace

void grant(Context& cx, const Role& role, const std::vector<KzIdCount>& list) {
    std::vector<items::CellCount> cells;
    std::vector<const MoneyItem*> paid;
    for (const auto& entry : list) {
        if (entry.id <= 0 || entry.count <= 0) continue;
        if (const auto* money = moneyOf(entry.id)) {
            // The column name comes from kMoney, never from the request. Adding inside SQL lets
            // repeated entries of one currency add up.
            cx.store().exec(std::string("UPDATE role SET ") + money->column + " = " + money->column +
                                " + ? WHERE id = ?",
                            entry.count, role.id);
            paid.push_back(money);
            continue;
        }
        auto given = items::give(cx.store(), role.id, entry.id, static_cast<int>(entry.count));
        // The next line dereferences given, so this relies on refuse not returning.
        if (!given) cx.refuse("背包已满");
        cells.insert(cells.end(), given->begin(), given->end());
    }
    for (auto& p : items::cellPackets(cx.store(), role.id, cells)) cx.send(std::move(p));
    if (paid.empty()) return;
    // The caller's role still holds the values from before the payment, so the row is read again.
    const auto now = roles::find(cx.store(), role.id);
    if (!now) return;
    std::vector<std::pair<uint16_t, int64_t>> values;
    for (const auto* m : paid) {
        // Silver entries of 100 and 50 raise the column by 150 but send one silver value, the
        // final one.
        bool seen = false;
        for (const auto& [code, value] : values) seen = seen || code == m->code;
        if (seen) continue;
        const std::string column = m->column;
        // The last branch takes any column not named above as power, so a new kMoney row needs its
        // own branch here.
        const int64_t value = column == "silver"      ? now->silver
                              : column == "gold"      ? now->gold
                              : column == "bind_gold" ? now->bindGold
                              : column == "xiuwei"    ? now->xiuwei
                                                      : now->power;
        values.emplace_back(m->code, value);
    }
    sendValues(cx, *now, values);
}

}  // namespace tools::world::rewards
