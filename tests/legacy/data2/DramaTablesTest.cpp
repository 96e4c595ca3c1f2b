// Battle dramas and the town cut-scene script.
#include <gtest/gtest.h>

#include "src/legacy/Data/drama/drama_list.hpp"
#include "src/legacy/Data/drama/drama_quest_102.hpp"
#include "src/legacy/Data/prop_dramas.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "tests/legacy/data2/Data2Fixture.hpp"

// Checks battle dramas, which are found by one number made of scene, room and wave, and the town
// cut-scene, which is a flat list of numbered steps. The tests pin the packaged steps, then what
// the table does with a missing key, with a delay written into a loaded step and with a step kind
// it does not know. The accessors answer the loaded table itself, which stays until the fixture
// forgets it, so a changed copy has to be in the overlay before the first access.
TEST_F(Data2Test, DramaKeyIsSceneRoomAndWave) {
    EXPECT_EQ(KzPropDramas::key(10000, 1, 1), 100000101);
    EXPECT_EQ(KzPropDramas::key(10000, 1, 2), 100000102);
    EXPECT_EQ(KzPropDramas::key(10101, 12, 3), 101011203);
}

TEST_F(Data2Test, OpeningBattleDramas) {
    const KzDramaRecord& first = propDramas().get(100000101);
    ASSERT_EQ(first.begins.size(), 7u);
    EXPECT_EQ(first.begins[0].type, "Say");
    EXPECT_EQ(first.begins[0].targets, std::vector<int64_t>{0});
    const KzDramaStep& walk = first.begins[1];
    EXPECT_EQ(walk.type, "Move");
    EXPECT_EQ(walk.timestamp, 3);
    EXPECT_EQ(walk.targets, (std::vector<int64_t>{1, 2, 3, 4, 6, 7}));
    EXPECT_EQ(walk.offsetX, -600);
    EXPECT_EQ(walk.offsetY, 0);
    const KzDramaStep& attack = first.begins[2];
    EXPECT_EQ(attack.type, "Action");
    EXPECT_EQ(attack.timestamp, 6);
    EXPECT_EQ(attack.symbol, "210");
    // The same six figures that walk at 3 attack at 6. Vectors compare entry by entry, so the
    // order of the targets counts too.
    EXPECT_EQ(attack.targets, walk.targets);
    EXPECT_EQ(first.begins.back().type, "None");
    EXPECT_EQ(first.begins.back().timestamp, 15);

    const KzDramaRecord& second = propDramas().get(100000102);
    ASSERT_EQ(second.begins.size(), 10u);
    EXPECT_EQ(second.begins[0].type, "Action");
    EXPECT_EQ(second.begins[0].timestamp, 0);
    EXPECT_EQ(second.begins[0].targets, std::vector<int64_t>{5});
    EXPECT_EQ(second.begins[0].symbol, "310");
    int named = 0, player = 0;
    // The conditional picks the counter itself, so the += 1 lands on either named or player.
    // Speech makes up 5 + 2 of the ten steps.
    for (const auto& s : second.begins)
        if (s.type == "Say") (s.name ? named : player) += 1;
    EXPECT_EQ(named, 5);
    EXPECT_EQ(player, 2);
    EXPECT_EQ(second.begins.back().timestamp, 35);
}

TEST_F(Data2Test, MissingDramaKeyReadsOneSharedEmptyRecord) {
    // This key is well formed, scene 10000, room 1, wave 99, while 7 has no scene part at all;
    // both miss in the same way.
    const KzDramaRecord& a = propDramas().get(100000199);
    const KzDramaRecord& b = propDramas().get(7);
    // Addresses are compared, not contents: get answers a reference, so a miss must lead to an
    // object that outlives the call.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(&a, &KzPropDramas::empty_record());
    EXPECT_TRUE(a.begins.empty() && a.ends.empty() && a.subtitles.empty());
}

TEST_F(Data2Test, DramaStepsTakeTheirComputedDelay) {
    const KzDramaStep& step = propDramas().get(100000101).begins[0];
    EXPECT_FALSE(step.delay.has_value());
    // The step is reached through a const reference, and delay can still be written. The write
    // lands in the loaded table, not in a copy, and lasts until the table is forgotten.
    step.delay = 3.0;
    // The value stays with the loaded table.
    EXPECT_EQ(propDramas().get(100000101).begins[0].delay, 3.0);
}

TEST_F(Data2Test, DramaStepsOfUnknownKindsLoadAndKeepTheirTime) {
    // Kinds without a player are the drama player's to log and pass over.
    nlohmann::json doc = packaged("prop_dramas");
    // The whole step is replaced, so an unknown kind has to load with nothing but a type and a
    // time. The time stays at 3, below the 6 of the step after it.
    doc["100000101"]["begins"][1] = {{"type", "Fly"}, {"timestamp", 3}};
    overlay("prop_dramas", doc);
    const KzDramaStep& s = propDramas().get(100000101).begins[1];
    EXPECT_EQ(s.type, "Fly");
    EXPECT_EQ(s.timestamp, 3);
}

TEST_F(Data2Test, EveryDramaBelongsToAStageAndEndsWithAnUnplayedStep) {
    for (int64_t key : {100000101, 100000102, 101010101}) {
        SCOPED_TRACE(key);
        // Needed before get, which would answer the empty record for a missing key and let the
        // list checks below pass without looking at a step.
        ASSERT_TRUE(propDramas().has(key));
        EXPECT_NE(propStage().get(key / 10000), nullptr);
        // Undoes KzPropDramas::key: 101010101 gives stage 10101 by / 10000, room 1 by / 100 % 100
        // and wave 1 by % 100.
        const int64_t room = key / 100 % 100, wave = key % 100;
        EXPECT_GE(room, 1);
        EXPECT_GE(wave, 1);
        const KzDramaRecord& d = propDramas().get(key);
        for (const auto* list : {&d.begins, &d.ends})
            if (!list->empty()) {
                EXPECT_EQ(list->back().type, "None");
            }
    }
}

TEST_F(Data2Test, TownCutSceneScript) {
    EXPECT_TRUE(g_drama_list().contains("drama_quest_102"));
    EXPECT_EQ(g_drama_list().names.size(), 1u);

    const auto& steps = drama_quest_102().drama;
    ASSERT_EQ(steps.size(), 21u);
    std::map<std::string, int> kinds;
    for (size_t i = 0; i < steps.size(); ++i) {
        // Numbering starts at 2 and has no gaps, so the 21 steps run from 2 to 22.
        EXPECT_EQ(steps[i].num, static_cast<int64_t>(i) + 2);
        kinds[steps[i].type] += 1;
        EXPECT_FALSE(steps[i].time.has_value());
    }
    // The whole map is compared, so a step of any further kind fails as well as a wrong count.
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"role", 5}, {"move", 5}, {"say", 10}, {"pose", 1}}));
    // The player and three figures at the start, a fourth entering from x = 1000 later.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(steps[i].type, "role");
    EXPECT_EQ(steps[0].name, "user");
    EXPECT_FALSE(steps[0].model.has_value());
    std::set<int64_t> models;
    int late = 0, delayed = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].model) models.insert(*steps[i].model);
        // Steps 0 to 3 are the figures present from the start; a role step after them is a later
        // entrance.
        if (i >= 4 && steps[i].type == "role") {
            ++late;
            EXPECT_EQ(steps[i].x, 1000);
        }
        if (steps[i].delay) {
            ++delayed;
            EXPECT_EQ(steps[i].type, "move");
            EXPECT_EQ(*steps[i].delay, -1);
        }
    }
    EXPECT_EQ(late, 1);
    EXPECT_EQ(delayed, 1);
    // Five role steps give only four models because the user step carries none.
    EXPECT_EQ(models, (std::set<int64_t>{16, 24, 35, 20006}));
    EXPECT_EQ(steps.back().type, "pose");
    EXPECT_EQ(steps.back().text, "stand");
}
