#include <gtest/gtest.h>

#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

using Ids = std::set<int64_t>;

// ST_BROTHER_LIST as the server writes it, handed to the game socket's handler table.
void deliver_list(const std::vector<uint32_t>& owned, const std::vector<uint32_t>& fighting, size_t cut = 0) {
    korin::Packet p(ST_BROTHER_LIST);
    p.writeInt(static_cast<int32_t>(owned.size()));
    for (uint32_t id : owned) p.writeUint(id);
    p.writeInt(static_cast<int32_t>(fighting.size()));
    for (uint32_t id : fighting) p.writeUint(id);
    auto body = p.body();
    body.resize(body.size() - cut);
    g_socket()->message_handler(std::make_shared<korin::Packet>(ST_BROTHER_LIST, body), ST_BROTHER_LIST);
}

TEST_F(GrowthTest, TheCompanionListReplacesBothSetsAndAMalformedOneChangesNothing) {
    auto brothers = kz_brother_controller();
    ASSERT_TRUE(brothers);
    int refreshed = 0;
    brothers->on_list_changed = [&] { ++refreshed; };
    EXPECT_FALSE(brothers->has_brother(95)) << "nothing is owned before the first list";

    deliver_list({95, 111}, {111});
    EXPECT_EQ(brothers->brothers_, (Ids{95, 111}));
    EXPECT_EQ(brothers->fight_brothers_, (Ids{111}));
    EXPECT_TRUE(brothers->is_fighting(111));
    EXPECT_FALSE(brothers->is_fighting(95));
    EXPECT_EQ(refreshed, 1);

    deliver_list({95}, {});
    EXPECT_EQ(brothers->brothers_, (Ids{95})) << "the list replaces, it does not add";
    EXPECT_TRUE(brothers->fight_brothers_.empty());
    EXPECT_EQ(refreshed, 2);

    struct Bad {
        const char* what;
        std::vector<uint32_t> owned, fighting;
        size_t cut;
    };
    for (const auto& bad : {Bad{"cut in the fighting ids", {95, 111}, {111}, 2},
                            Bad{"without the fighting count", {95, 111}, {}, 4}}) {
        deliver_list(bad.owned, bad.fighting, bad.cut);
        EXPECT_EQ(brothers->brothers_, (Ids{95})) << bad.what;
        EXPECT_EQ(refreshed, 2) << bad.what;
    }
    korin::Packet negative(ST_BROTHER_LIST);
    negative.writeInt(-1);
    negative.writeInt(0);
    brothers->on_brother_list(negative);
    EXPECT_EQ(brothers->brothers_, (Ids{95})) << "a negative count";
}

TEST_F(GrowthTest, TheCompanionRequestsCarryTheIdAndTheFightFlag) {
    auto brothers = kz_brother_controller();
    ASSERT_TRUE(brothers);
    brothers->get_brother_list();
    brothers->buy_brother(111);
    brothers->brother_fight(111, true);
    brothers->brother_fight(95, false);
    flush();
    EXPECT_EQ(capture.count(PT_BROTHER_LIST), 1u);
    ASSERT_EQ(capture.count(PT_BROTHER_BUY), 1u);
    auto buy = capture.first(PT_BROTHER_BUY);
    EXPECT_EQ(buy->readUint(), 111u);
    EXPECT_EQ(buy->remaining(), 0u);
    ASSERT_EQ(capture.count(PT_BROTHER_FIGHT), 2u);
    auto fight = capture.first(PT_BROTHER_FIGHT);
    EXPECT_EQ(fight->readUint(), 111u);
    EXPECT_EQ(fight->readUint(), 1u);
    auto rest = capture.last(PT_BROTHER_FIGHT);
    EXPECT_EQ(rest->readUint(), 95u);
    EXPECT_EQ(rest->readUint(), 0u);
}

}  // namespace
}  // namespace growth_test
