/*
 * Checks how KzDispacher numbers, finds, removes and fires attribute callbacks, with a fresh
 * registry in each test. A callback is registered for an attribute code, for one partner and code,
 * or for all partners, and the returned id is what a later deletion takes. The tests that fire
 * callbacks record each call as a string in a vector, so one comparison covers which callbacks
 * ran, in what order and with what value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Player/KzDispacher.hpp"

using namespace KzAttrCode;

TEST(KzDispacher, RegistrationIdsPerList) {
    KzDispacher d;
    auto nop = [](int) {};
    // The first id of a per-code list is 2, and count then holds the last id given out.
    EXPECT_EQ(d.registe_dispacher(SILVER, nop), 2);
    EXPECT_EQ(d.registe_dispacher(SILVER, nop), 3);
    EXPECT_EQ(d.registe_dispacher(SILVER, nop), 4);
    d.delete_dispacher(SILVER, 3);
    EXPECT_EQ(d.registe_dispacher(SILVER, nop), 5) << "a deletion does not lower the counter";
    EXPECT_EQ(d.registe_dispacher(GOLD, nop), 2) << "lists count independently";
    // Partner lists are keyed by partner and code together, so partners 7 and 8 both begin at 2
    // for the same code.
    EXPECT_EQ(d.registe_partner_dispacher(7, SILVER, nop), 2);
    EXPECT_EQ(d.registe_partner_dispacher(8, SILVER, nop), 2);
    EXPECT_EQ(d.registe_partner_dispacher(7, SILVER, nop), 3);
    auto all = [](int, uint16_t, int) {};
    // The all-partner list numbers from 1, unlike the per-code lists.
    EXPECT_EQ(d.registe_all_partner_dispacher(all), 1);
    EXPECT_EQ(d.registe_all_partner_dispacher(all), 2);

    // Four registrations gave out 2, 3, 4 and 5 and id 3 was deleted, so count is 5 while three
    // callbacks remain, in ascending id order.
    const KzDispacher::List* silver = d.get_dispacher(SILVER);
    ASSERT_NE(silver, nullptr);
    EXPECT_EQ(silver->count, 5);
    std::vector<int> ids;
    for (const auto& [id, cb] : silver->callbacks) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 5}));
}

TEST(KzDispacher, ListsWithoutRegistrationsAndMissingLists) {
    KzDispacher d;
    EXPECT_EQ(d.get_dispacher(XIUWEI), nullptr);
    EXPECT_EQ(d.get_partner_dispacher(1, XIUWEI), nullptr);
    d.delete_dispacher(XIUWEI, 2);  // no list: nothing
    d.delete_partner_dispacher(1, XIUWEI, 2);
    d.delete_all_partner_dispacher(1);
    // The lookups and deletions above must not create the list as a side effect.
    EXPECT_EQ(d.get_dispacher(XIUWEI), nullptr);

    const int id = d.registe_dispacher(XIUWEI, [](int) {});
    d.delete_dispacher(XIUWEI, 99);  // not in the list: nothing
    EXPECT_EQ(d.get_dispacher(XIUWEI)->callbacks.size(), 1u);
    d.delete_dispacher(XIUWEI, id);
    const KzDispacher::List* list = d.get_dispacher(XIUWEI);
    ASSERT_NE(list, nullptr) << "the emptied list stays with its counter";
    EXPECT_EQ(list->count, 2);
    EXPECT_TRUE(list->callbacks.empty());

    // This call leaves GS without a list and touches neither the XIUWEI counter nor the
    // all-partner list.
    d.registe_gs_dispacher();
    EXPECT_EQ(d.get_dispacher(GS), nullptr);
    EXPECT_EQ(d.get_dispacher(XIUWEI)->count, 2);
    EXPECT_TRUE(d.get_all_partner_dispacher().empty());
}

TEST(KzDispacher, SceneChangeRestartsEveryList) {
    KzDispacher d;
    std::vector<std::string> calls;
    d.registe_dispacher(SILVER, [&](int) { calls.push_back("old silver"); });
    // This id is 3 and is kept past release() to be used against the new registrations below.
    const int stale = d.registe_dispacher(SILVER, [&](int) { calls.push_back("old silver 2"); });
    d.registe_partner_dispacher(5, GS, [&](int) { calls.push_back("old partner"); });
    d.registe_all_partner_dispacher([&](int, uint16_t, int) { calls.push_back("old all"); });
    d.release();
    EXPECT_EQ(d.get_dispacher(SILVER), nullptr);
    EXPECT_EQ(d.get_partner_dispacher(5, GS), nullptr);
    EXPECT_TRUE(d.get_all_partner_dispacher().empty());
    // Firing a code whose list is gone is allowed and runs nothing.
    d.fire_own(SILVER, 1);
    d.fire_partner(5, GS, 1);
    EXPECT_TRUE(calls.empty());

    // The counters restart with the lists, so id 3 now belongs to "new silver 2", and that is the
    // callback the stale id removes.
    EXPECT_EQ(d.registe_dispacher(SILVER, [&](int) { calls.push_back("new silver"); }), 2);
    EXPECT_EQ(d.registe_dispacher(SILVER, [&](int) { calls.push_back("new silver 2"); }), 3);
    EXPECT_EQ(d.registe_all_partner_dispacher([](int, uint16_t, int) {}), 1);
    // An id kept from before the scene change removes whatever now holds that number.
    d.delete_dispacher(SILVER, stale);
    d.fire_own(SILVER, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"new silver"}));
}

TEST(KzDispacher, RunsInRegistrationOrderAndToleratesChangesDuringARun) {
    KzDispacher d;
    std::vector<std::string> calls;
    // Both ids are known only after their callbacks are registered, so the second callback
    // captures them by reference and reads them when it runs.
    int self = 0, later = 0;
    d.registe_dispacher(LV, [&](int v) { calls.push_back("a" + std::to_string(v)); });
    self = d.registe_dispacher(LV, [&](int v) {
        calls.push_back("b" + std::to_string(v));
        d.delete_dispacher(LV, self);   // itself
        d.delete_dispacher(LV, later);  // one that has not run yet
        // A callback added during a run waits for the next one: it misses the value 7 and gets 8,
        // after the older callbacks.
        d.registe_dispacher(LV, [&](int v) { calls.push_back("new" + std::to_string(v)); });
    });
    later = d.registe_dispacher(LV, [&](int v) { calls.push_back("c" + std::to_string(v)); });
    d.registe_dispacher(LV, [&](int v) { calls.push_back("d" + std::to_string(v)); });

    d.fire_own(LV, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "d7"}));
    calls.clear();
    d.fire_own(LV, 8);
    EXPECT_EQ(calls, (std::vector<std::string>{"a8", "d8", "new8"}));

    // A callback that resets the whole registry ends the run safely.
    d.registe_dispacher(VIP, [&](int) {
        calls.push_back("reset");
        d.reset_dispacher();
    });
    d.registe_dispacher(VIP, [&](int) { calls.push_back("after reset"); });
    calls.clear();
    // The second VIP callback goes with the reset, so it is not called even though its turn was
    // still to come in this run.
    d.fire_own(VIP, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"reset"}));
}

TEST(KzDispacher, PartnerRunCallsThePartnerListThenTheAllPartnerList) {
    KzDispacher d;
    std::vector<std::string> calls;
    d.registe_all_partner_dispacher([&](int pid, uint16_t code, int v) {
        calls.push_back("all " + std::to_string(pid) + " " + std::to_string(code) + " " + std::to_string(v));
    });
    d.registe_partner_dispacher(3, EXP, [&](int v) { calls.push_back("p3 " + std::to_string(v)); });
    d.registe_partner_dispacher(4, EXP, [&](int v) { calls.push_back("p4 " + std::to_string(v)); });
    // The all-partner callback was registered first but runs last, and partner 4 is not called.
    // The 7 in the expected text is the number of EXP.
    d.fire_partner(3, EXP, 50);
    EXPECT_EQ(calls, (std::vector<std::string>{"p3 50", "all 3 7 50"}));
}
