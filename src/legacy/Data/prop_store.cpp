/*
 * Lists the goods of a shop and works out the one price each is shown with. store_goods picks the
 * rows of a shop kind, and the two price functions each try the currencies in a fixed order, so a
 * good with several prices shows just the first that applies. Item names in the exchange rules are
 * resolved when a price is asked for, not while the table loads.
 */
#include "src/legacy/Data/prop_store.hpp"

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/KzIdConst.hpp"

std::vector<const KzPropStoreRow*> store_goods(const KzPropStore& table, int64_t type) {
    std::vector<const KzPropStoreRow*> goods;
    // Walking the ids instead of the table gives the ascending order and skips gaps. The pointers
    // come from the table, so the list must not outlive it.
    for (int64_t id = STORE_FIRST_GOODS; id <= STORE_LAST_GOODS; ++id) {
        const auto* row = table.get(id);
        if (row && row->Type == type) goods.push_back(row);
    }
    return goods;
}

namespace {

bool exchange_in(const KzPropStoreRow& row, const char* item) {
    // A name that does not resolve counts as no match, as does a good without an exchange. Callers
    // read row.Exchange->count only after a true result.
    const auto id = KzIdConst::resolve(item);
    return row.Exchange && id && row.Exchange->id == *id;
}

std::optional<KzStorePrice> no_price(const KzPropStoreRow& row) {
    engine::log("[ERR][propStore] goods " + std::to_string(row.ID) + " has no price");
    return std::nullopt;
}

}  // namespace

std::optional<KzStorePrice> store_window_price(const KzPropStoreRow& row) {
    if (row.SilverPrice > 0) return KzStorePrice{"金币: ", row.SilverPrice};
    if (row.GoldPrice > 0) return KzStorePrice{"元宝: ", row.GoldPrice};
    if (row.BindGoldPrice > 0) return KzStorePrice{"礼券: ", row.BindGoldPrice};
    if (exchange_in(row, "II_TOOL_MEDICINAL_01")) return KzStorePrice{"神丹: ", row.Exchange->count};
    return no_price(row);
}

// Unlike the shop window, this rule passes over BindGoldPrice: a good priced in bound gold alone
// ends in no_price here.
std::optional<KzStorePrice> store_destiny_price(const KzPropStoreRow& row) {
    if (row.SilverPrice > 0) return KzStorePrice{"金币: ", row.SilverPrice};
    if (row.GoldPrice > 0) return KzStorePrice{"元宝: ", row.GoldPrice};
    if (exchange_in(row, "II_TOOL_MEDICINAL_01")) return KzStorePrice{"神丹: ", row.Exchange->count};
    if (exchange_in(row, "II_DI_52")) return KzStorePrice{"星石:", row.Exchange->count};
    return no_price(row);
}

std::string store_limit_text(const KzPropStoreRow& row) {
    // Zero is not unlimited; it reads "0 次".
    if (row.BuyTimes < 0) return "无限";
    return std::to_string(row.BuyTimes) + " 次";
}

namespace {

KzPropStoreRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropStoreRow row;
    row.ID = key;
    r.require_int("ID");
    row.Type = r.require_id("Type");
    row.ItemID = r.require_id("ItemID");
    row.ItemNumber = r.require_int("ItemNumber");
    row.SilverPrice = r.require_int("SilverPrice");
    row.GoldPrice = r.require_int("GoldPrice");
    row.BindGoldPrice = r.require_int("BindGoldPrice");
    const KzDataRecord ex = r.field("Exchange");
    // An empty list is valid and leaves Exchange unset, so id_count sees only lists with content.
    if (ex.require_array().size() != 0) row.Exchange = KzDataForms::id_count(ex);
    row.TotalLimit = r.require_int("TotalLimit");
    const KzDataRecord cond = r.field("Condition");
    cond.require_array(2);
    row.Condition = {cond.at(0).as_int(), cond.at(1).as_int()};
    row.BuyTimes = r.require_int("BuyTimes");
    row.Probability = r.require_int("Probability");
    return row;
}

const KzDataModuleRegistrar<KzPropStore> reg("prop_store", {"define_store", "define_item"},
                                             [](const KzDataRecord& d) {
                                                 return KzPropStore::parse(d, parse);
                                             });

}  // namespace

const KzPropStore& propStore() {
    return KzDataModule::require<KzPropStore>("prop_store");
}
