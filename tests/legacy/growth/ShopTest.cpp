// The shops' goods lists made from the goods table, and the store purchase request.
#include "src/legacy/Data/prop_store.hpp"
#include "src/legacy/Shop/KzShopController.hpp"
#include "src/legacy/Shop/KzShopMng.hpp"
#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

class Shop : public GrowthTest {
protected:
    // The base set-up has to run first, because the two shop members are added to the session it
    // prepares. A failed assertion here keeps the test body from running with null pointers.
    void SetUp() override {
        GrowthTest::SetUp();
        KzSession::make_members({"KzShopMng", "KzShopController"});
        mng = kz_shop_mng();
        shop = kz_shop_controller();
        ASSERT_TRUE(mng && shop);
    }
    std::shared_ptr<KzShopMng> mng;
    std::shared_ptr<KzShopController> shop;
};

TEST_F(Shop, EveryStoreListHoldsItsGoodsInIdOrderNumberedFromOne) {
    struct Case {
        int type;
        const KzGoodsList* list;
    };
    // Each case holds the address of one of the manager's lists. goods_of() must return that same
    // address, so callers read the live list and not a copy.
    for (const Case& c :
         {Case{KzShopMng::S_EQUIP, &mng->equip_items_}, Case{KzShopMng::S_STONE, &mng->stone_items_},
          Case{KzShopMng::S_KUAFU, &mng->kuafu_items_}, Case{KzShopMng::S_DESTINY, &mng->destiny_items_}}) {
        EXPECT_EQ(mng->goods_of(c.type), c.list) << c.type;
        EXPECT_TRUE(c.list->loaded) << c.type;
        const auto rows = store_goods(propStore(), c.type);
        ASSERT_FALSE(rows.empty()) << c.type;
        ASSERT_EQ(c.list->count, static_cast<int>(rows.size())) << c.type;
        for (size_t i = 0; i < rows.size(); ++i) {
            // The table rows count from 0 and the goods from 1, so row 0 is found under key 1.
            // good_id_ is the number of the store row, and id_ is the item it sells.
            const auto& good = c.list->items.at(static_cast<int>(i + 1));
            EXPECT_EQ(good->index_, static_cast<int>(i + 1));
            EXPECT_EQ(good->good_id_, rows[i]->ID) << c.type << " " << i;
            EXPECT_EQ(good->id_, rows[i]->ItemID);
            EXPECT_EQ(good->item_num_, rows[i]->ItemNumber);
        }
    }
    EXPECT_EQ(mng->goods_of(KzShopMng::S_DAILY), nullptr) << "the daily goods are not shown";
    EXPECT_FALSE(mng->buyback_items_.loaded) << "filled by the server";

    // The star-stone shop sells the orbs 1 to 10 as goods 61 to 70.
    const auto& first = mng->destiny_items_.items.at(1);
    EXPECT_EQ(first->good_id_, 61);
    EXPECT_EQ(first->id_, item_id("II_DI_01"));
    EXPECT_FALSE(first->is_equip_block());
    // Store equipment is unstrengthened, unengraved and has two empty holes.
    const auto& weapon = mng->equip_items_.items.at(1);
    EXPECT_EQ(weapon->strengthen_level_, 1);
    EXPECT_EQ(weapon->engrave_level_, 1);
    EXPECT_EQ(weapon->engrave_exp_, 0);
    EXPECT_EQ(weapon->hole_list_, (std::vector<KzItemVo::Hole>{{0, 0}, {0, 0}}));
}

// The count must always equal the number of records. Indexes 3, 5 and 3 again give two records,
// with the later one under 3.
TEST_F(Shop, ListCountsFollowTheirRecords) {
    KzGoodsList list;
    KzShopMng::add_item(list, record(11001, 3));
    KzShopMng::add_item(list, record(11002, 5));
    KzShopMng::add_item(list, record(11003, 3));
    EXPECT_EQ(list.count, 2) << "a record under a taken index replaces it";
    EXPECT_EQ(list.items.at(3)->id_, 11003);
    KzShopMng::del_item_by_idx(list, 5);
    // No record has index 9, so this call must not lower the count. Only the removal of 5 does,
    // from 2 to 1.
    KzShopMng::del_item_by_idx(list, 9);
    EXPECT_EQ(list.count, 1);
    // The flag is set by hand so that clearing it can be seen.
    list.loaded = true;
    KzShopMng::clear_item(list);
    EXPECT_EQ(list.count, 0);
    EXPECT_TRUE(list.items.empty());
    EXPECT_FALSE(list.loaded);
}

TEST_F(Shop, ABuyNamesTheStoreAndTheGood) {
    // 63 is the store row's number, the third good of a shop whose goods begin at 61. On the wire
    // the store comes first, as 4, and then the good.
    shop->send_store_buy(KzShopMng::S_DESTINY, 63);
    ASSERT_TRUE(until([&] { return capture.count(PT_STORE_BUY) == 1; }));
    auto sent = capture.first(PT_STORE_BUY);
    EXPECT_EQ(sent->readUint(), 4u);
    EXPECT_EQ(sent->readUint(), 63u);
    EXPECT_EQ(sent->remaining(), 0u);
}

}  // namespace
}  // namespace growth_test
