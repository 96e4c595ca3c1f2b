#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "tests/tools/TestClient.hpp"
#include "tools/gameserver/CenterServer.hpp"

namespace {

using kztest::TestClient;
using tools::Field;
using namespace std::chrono_literals;

// CTW_REGISTER of a fighter: the ten values count up from `base`, then hit points, power,
// class, realm and two skills.
std::vector<Field> registration(uint32_t player, const std::string& name, uint32_t base) {
    std::vector<Field> f{Field::str("花果山"), Field::u32(player), Field::u32(player), Field::str(name),
                         Field::u32(100000 + player)};
    for (uint32_t i = 0; i < 10; ++i) f.push_back(Field::u32(base + i));
    for (uint32_t v : {900u, 1000u, 4321u, 2u, 3u, 2u, 210u, 4u, 310u, 1u}) f.push_back(Field::u32(v));
    return f;
}

class CenterServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        centre.setRecordLookup([](const std::string& server, uint32_t player) {
            EXPECT_EQ(server, "花果山");
            return tools::CenterServer::Record{player, 1, 2, 0};
        });
        centre.onBattleEnd([this](const tools::CenterServer::EndReport& end) {
            std::lock_guard<std::mutex> lock(mutex);
            ends.push_back(end);
        });
        ASSERT_GT(centre.listen(0), 0);
        centre.startThread();
    }
    void TearDown() override { centre.stop(); }

    // A client that registered; answers its centre id.
    std::unique_ptr<TestClient> fighter(uint32_t player, const std::string& name, uint32_t& dpid) {
        auto c = std::make_unique<TestClient>(centre.port());
        c->send(CTW_REGISTER, registration(player, name, player * 10));
        auto answer = c->receive();
        EXPECT_TRUE(answer && answer->getType() == WTC_REGISTER);
        dpid = answer ? korin::PacketReader(*answer).readUint() : 0;
        return c;
    }
    static std::optional<korin::Packet> next(TestClient& c, uint16_t type) {
        for (auto p = c.receive(); p; p = c.receive())
            if (p->getType() == type) return p;
        ADD_FAILURE() << "no packet of type " << type;
        return std::nullopt;
    }

    tools::CenterServer centre;
    std::mutex mutex;
    std::vector<tools::CenterServer::EndReport> ends;
};

TEST_F(CenterServerTest, TwoSearchersAreMatchedIntoOneBattleWithBothRecordsAndTheirBattleData) {
    uint32_t a = 0, b = 0;
    auto wukong = fighter(7, "悟空", a);
    auto bajie = fighter(8, "八戒", b);
    ASSERT_NE(a, b);
    wukong->send(CTW_PVP_MATCH_FIGHTER);
    bajie->send(CTW_PVP_MATCH_FIGHTER);

    uint32_t battle = 0;
    for (auto* c : {wukong.get(), bajie.get()}) {
        auto start = next(*c, WTC_PVP_START);
        ASSERT_TRUE(start);
        korin::PacketReader in(*start);
        EXPECT_EQ(in.readInt(), tools::CenterServer::ONLINE);
        battle = in.readUint();
        ASSERT_EQ(in.readUint(), 2u);
        struct Expected {
            uint32_t dpid, player;
            const char* name;
        };
        for (const Expected& e : {Expected{a, 7, "悟空"}, Expected{b, 8, "八戒"}}) {
            EXPECT_EQ(in.readUint(), e.dpid);
            EXPECT_EQ(in.readUint(), e.player);
            EXPECT_EQ(in.readString(), e.name);
            EXPECT_EQ(in.readUint(), e.player * 10 + 9) << "the level is the tenth value";
            EXPECT_EQ(in.readUint(), 4321u);
            EXPECT_EQ(in.readUint(), 2u);
            EXPECT_EQ(in.readUint(), 3u);
            EXPECT_EQ(in.readString(), "花果山");
            EXPECT_EQ(in.readUint(), e.player) << "the record comes from the fighter's server";
            EXPECT_EQ(in.readUint(), 1u);
            EXPECT_EQ(in.readUint(), 2u);
            EXPECT_EQ(in.readUint(), 0u);
        }
        EXPECT_FALSE(in.isBad());
        EXPECT_EQ(in.remaining(), 0u);
    }

    bajie->send(CTW_PVP_BATTLE_DATA, {Field::u32(battle)});
    auto data = next(*bajie, WTC_PVP_BATTLE_DATA);
    ASSERT_TRUE(data);
    korin::PacketReader in(*data);
    EXPECT_EQ(in.readInt(), -1);
    EXPECT_EQ(in.readUint(), battle);
    ASSERT_EQ(in.readUint(), 2u);
    std::vector<int32_t> teams;
    for (uint32_t player : {7u, 8u}) {
        in.readUint();
        EXPECT_EQ(in.readUint(), player);
        EXPECT_EQ(in.readUint(), player);
        in.readString();
        in.readUint();
        in.readUint();
        EXPECT_EQ(in.readUint(), 100000 + player) << "model";
        EXPECT_EQ(in.readUint(), 900u) << "hit points";
        EXPECT_EQ(in.readUint(), 1000u);
        for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(in.readUint(), player * 10 + i);
        EXPECT_EQ(in.readUint(), player * 10 + 9) << "level";
        in.readUint();
        in.readUint();
        teams.push_back(in.readInt());
        in.readUint();
        in.readString();
        ASSERT_EQ(in.readUint(), 2u);
        EXPECT_EQ(in.readUint(), 210u);
        EXPECT_EQ(in.readUint(), 4u);
        in.readUint();
        in.readUint();
        for (int i = 0; i < 4; ++i) in.readUint();
    }
    EXPECT_FALSE(in.isBad());
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(teams, (std::vector<int32_t>{1, -1})) << "each on a side of its own";

    // Each fighter's end goes to its game server once.
    wukong->send(CTW_PVP_END, {Field::u32(battle), Field::i32(1), Field::u32(300)});
    wukong->send(CTW_PVP_END, {Field::u32(battle), Field::i32(1), Field::u32(300)});
    bajie->send(CTW_PVP_END, {Field::u32(battle), Field::i32(-1), Field::u32(0)});
    wukong->send(CTW_PING);
    ASSERT_TRUE(next(*wukong, WTC_PING));
    bajie->send(CTW_PING);
    ASSERT_TRUE(next(*bajie, WTC_PING));
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].playerId, 7u);
    EXPECT_TRUE(ends[0].won);
    EXPECT_EQ(ends[0].hp, 300u);
    EXPECT_EQ(ends[1].playerId, 8u);
    EXPECT_FALSE(ends[1].won);
}

TEST_F(CenterServerTest, ACancelledSearchIsNotMatchedAndALeaverBeforeTheBattleCancelsItForTheOther) {
    uint32_t a = 0, b = 0, c = 0;
    auto wukong = fighter(7, "悟空", a);
    auto bajie = fighter(8, "八戒", b);
    wukong->send(CTW_PVP_MATCH_FIGHTER);
    wukong->send(CTW_PVP_CANCEL);
    // The centre has read both before bajie searches.
    wukong->send(CTW_PING);
    ASSERT_TRUE(next(*wukong, WTC_PING));
    bajie->send(CTW_PVP_MATCH_FIGHTER);
    // Only bajie searches now: nobody is matched.
    bajie->send(CTW_PING);
    auto p = bajie->receive();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getType(), WTC_PING) << "no start for a search against a cancelled one";

    auto shaseng = fighter(9, "沙僧", c);
    shaseng->send(CTW_PVP_MATCH_FIGHTER);
    ASSERT_TRUE(next(*shaseng, WTC_PVP_START));
    ASSERT_TRUE(next(*bajie, WTC_PVP_START));
    shaseng.reset();  // its link closes during the start countdown
    EXPECT_TRUE(next(*bajie, WTC_PVP_CANCEL));
}

TEST_F(CenterServerTest, AnOnlineBattleStartsWhenBothAreReadyAndDrivesEachCommandBackToBoth) {
    uint32_t a = 0, b = 0;
    auto wukong = fighter(7, "悟空", a);
    auto bajie = fighter(8, "八戒", b);
    wukong->send(CTW_PVP_MATCH_FIGHTER);
    bajie->send(CTW_PVP_MATCH_FIGHTER);
    uint32_t battle = 0;
    for (auto* c : {wukong.get(), bajie.get()}) {
        auto start = next(*c, WTC_PVP_START);
        ASSERT_TRUE(start);
        korin::PacketReader in(*start);
        in.readInt();
        battle = in.readUint();
        c->send(CTW_PVP_BATTLE_DATA, {Field::u32(battle)});
        ASSERT_TRUE(next(*c, WTC_PVP_BATTLE_DATA));
    }
    // A ready naming another fighter's centre id is not this link's.
    wukong->send(CTW_PVP_READY, {Field::u32(battle), Field::u32(b)});
    wukong->send(CTW_PVP_READY, {Field::u32(battle), Field::u32(a)});
    wukong->send(CTW_PING);
    ASSERT_TRUE(next(*wukong, WTC_PING)) << "no ready answer before both are ready";
    bajie->send(CTW_PVP_READY, {Field::u32(battle), Field::u32(b)});
    std::vector<uint32_t> seeds;
    for (auto* c : {wukong.get(), bajie.get()}) {
        auto ready = next(*c, WTC_PVP_READY);
        ASSERT_TRUE(ready);
        korin::PacketReader in(*ready);
        EXPECT_EQ(in.readUint(), 0u);
        seeds.push_back(in.readUint());
        EXPECT_FALSE(in.isBad());
    }
    EXPECT_EQ(seeds[0], seeds[1]) << "one seed for both";

    wukong->send(CTW_PVP_CMD, {Field::u32(battle), Field::str("1&move&3"), Field::u32(0), Field::u32(1234)});
    for (auto* c : {wukong.get(), bajie.get()}) {
        bool seen = false;
        for (int drives = 0; drives < 20 && !seen; ++drives) {
            auto drive = next(*c, WTC_DRIVE);
            ASSERT_TRUE(drive);
            korin::PacketReader in(*drive);
            EXPECT_GT(in.readUint(), 0u);
            const uint32_t n = in.readUint();
            for (uint32_t i = 0; i < n; ++i) {
                EXPECT_EQ(in.readUint(), 1234u);
                EXPECT_EQ(in.readString(), "1&move&3");
                seen = true;
            }
        }
        EXPECT_TRUE(seen) << "the command comes back to both";
    }
}

TEST_F(CenterServerTest, AMalformedRegistrationGetsNoCentreIdAndCannotSearch) {
    TestClient c(centre.port());
    c.send(CTW_REGISTER, {Field::str("花果山"), Field::u32(7)});
    c.send(CTW_PVP_MATCH_FIGHTER);
    c.send(CTW_PING);
    auto p = c.receive();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getType(), WTC_PING);
}

}  // namespace
