/*
 * Drives a running centre server through loopback clients that register fighters, search, fight
 * and report results, and checks the packets that come back and the end reports a hook collects.
 * The centre works on its own thread, so the reports are shared under a mutex. A ping serves as a
 * barrier: packets of one link are handled in order, so its answer means that what the link sent
 * before has been read. Tests that expect silence take the very next packet with receive(),
 * because `next` drops packets of other types.
 */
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
    // The battle tests read these fields back, so their order and values must stay in step with
    // the checks there. The last field here, 100000 + player, is the model: 100007 for player 7.
    std::vector<Field> f{Field::str("花果山"), Field::u32(player), Field::u32(player), Field::str(name),
                         Field::u32(100000 + player)};
    // A base of 70 gives 70 to 79; the tenth value, 79, is the fighter's level.
    for (uint32_t i = 0; i < 10; ++i) f.push_back(Field::u32(base + i));
    // After 900 hit points, 1000 and a power of 4321 come class 2 and realm 3. The next 2 is the
    // number of skills, followed by the pairs 210, 4 and 310, 1.
    for (uint32_t v : {900u, 1000u, 4321u, 2u, 3u, 2u, 210u, 4u, 310u, 1u}) f.push_back(Field::u32(v));
    return f;
}

// Starts a centre of its own for each test, so roles, searches and battles do not carry over from
// one test to the next.
class CenterServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both hooks are set before the thread starts. The record returned here, {player, 1, 2,
        // 0}, is what the start packet must show for that fighter.
        centre.setRecordLookup([](const std::string& server, uint32_t player) {
            EXPECT_EQ(server, "花果山");
            return tools::CenterServer::Record{player, 1, 2, 0};
        });
        centre.onBattleEnd([this](const tools::CenterServer::EndReport& end) {
            std::lock_guard<std::mutex> lock(mutex);
            ends.push_back(end);
        });
        // Port 0 lets the system pick a free one; the clients ask centre.port() for it.
        ASSERT_GT(centre.listen(0), 0);
        centre.startThread();
    }
    // The centre must be stopped here, not by its destructor: `mutex` and `ends` are declared
    // after it and so destroyed before it, while its end hook uses both.
    void TearDown() override { centre.stop(); }

    // A client that sent its registration; answers it when the centre gave it an id (0: none,
    // the centre read it and answered the ping behind it instead).
    std::unique_ptr<TestClient> registering(uint32_t player, uint32_t& dpid, const char* from = nullptr) {
        // The base keeps fighters apart: player 7 has the values 70 to 79, player 8 has 80 to 89.
        return kztest::registerAtCentre(centre.port(), registration(player, "x", player * 10), dpid, from);
    }
    // Two fighters matched into a battle that began; answers its id.
    uint32_t matched(TestClient& a, TestClient& b) {
        // Both fighters must be registered already. An answer of 0 means a packet did not come, so
        // callers assert that the id is not 0.
        a.send(CTW_PVP_MATCH_FIGHTER);
        b.send(CTW_PVP_MATCH_FIGHTER);
        uint32_t battle = 0;
        for (auto* c : {&a, &b}) {
            auto start = next(*c, WTC_PVP_START);
            if (!start) return 0;
            korin::PacketReader in(*start);
            // Skips the battle's kind, which precedes the id.
            in.readInt();
            battle = in.readUint();
        }
        // The battle begins once its fighters have their data.
        for (auto* c : {&a, &b}) {
            c->send(CTW_PVP_BATTLE_DATA, {Field::u32(battle)});
            if (!next(*c, WTC_PVP_BATTLE_DATA)) return 0;
        }
        return battle;
    }
    // The end reports the hook got so far, once the centre read what the clients sent before.
    std::vector<tools::CenterServer::EndReport> endsAfter(TestClient& c) {
        c.send(CTW_PING);
        EXPECT_TRUE(next(c, WTC_PING));
        std::lock_guard<std::mutex> lock(mutex);
        // Returns a copy, since the hook may append on the centre's thread while the caller
        // compares.
        return ends;
    }

    // A client that registered; answers its centre id.
    std::unique_ptr<TestClient> fighter(uint32_t player, const std::string& name, uint32_t& dpid) {
        auto c = std::make_unique<TestClient>(centre.port());
        c->send(CTW_REGISTER, registration(player, name, player * 10));
        auto answer = c->receive();
        EXPECT_TRUE(answer && answer->getType() == WTC_REGISTER);
        // An id of 0 stands for a missing or unexpected answer. Unlike registering(), this helper
        // treats a refusal as a test failure.
        dpid = answer ? korin::PacketReader(*answer).readUint() : 0;
        return c;
    }
    // Returns the first packet of the wanted type and throws away those before it, so wait for
    // packets in the order they are sent: asking for a ping answer loses a start that came
    // earlier. When none comes, the failure is recorded but the test goes on, so callers must
    // check the result.
    static std::optional<korin::Packet> next(TestClient& c, uint16_t type) {
        for (auto p = c.receive(); p; p = c.receive())
            if (p->getType() == type) return p;
        ADD_FAILURE() << "no packet of type " << type;
        return std::nullopt;
    }

    tools::CenterServer centre;
    // Guards `ends`, which the hook fills on the centre's thread.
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
        // Both clients get the same list, with wukong first, whoever receives it.
        for (const Expected& e : {Expected{a, 7, "悟空"}, Expected{b, 8, "八戒"}}) {
            EXPECT_EQ(in.readUint(), e.dpid);
            EXPECT_EQ(in.readUint(), e.player);
            EXPECT_EQ(in.readString(), e.name);
            // Player 7 gives 79 and player 8 gives 89.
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
        // Not bad and nothing remaining together mean that the packet has exactly the fields read
        // above, no fewer and no more.
        EXPECT_FALSE(in.isBad());
        EXPECT_EQ(in.remaining(), 0u);
    }

    // bajie asks alone and still gets the data of both fighters.
    bajie->send(CTW_PVP_BATTLE_DATA, {Field::u32(battle)});
    auto data = next(*bajie, WTC_PVP_BATTLE_DATA);
    ASSERT_TRUE(data);
    korin::PacketReader in(*data);
    EXPECT_EQ(in.readInt(), -1);
    EXPECT_EQ(in.readUint(), battle);
    ASSERT_EQ(in.readUint(), 2u);
    std::vector<int32_t> teams;
    for (uint32_t player : {7u, 8u}) {
        // Fields that are not checked must still be read, as the reader moves through the packet
        // field by field and a skipped one would shift the rest.
        in.readUint();
        EXPECT_EQ(in.readUint(), player);
        EXPECT_EQ(in.readUint(), player);
        in.readString();
        in.readUint();
        in.readUint();
        EXPECT_EQ(in.readUint(), 100000 + player) << "model";
        EXPECT_EQ(in.readUint(), 900u) << "hit points";
        EXPECT_EQ(in.readUint(), 1000u);
        // The first nine values, 70 to 78 for player 7; the tenth follows as the level.
        for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(in.readUint(), player * 10 + i);
        EXPECT_EQ(in.readUint(), player * 10 + 9) << "level";
        in.readUint();
        in.readUint();
        teams.push_back(in.readInt());
        in.readUint();
        in.readString();
        // ASSERT, since the reads below fit only a list of two skills. The first pair is checked,
        // the second read past.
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
    // The same end sent twice: three packets go out, but only two reports may reach the hook.
    wukong->send(CTW_PVP_END, {Field::u32(battle), Field::i32(1), Field::u32(300)});
    bajie->send(CTW_PVP_END, {Field::u32(battle), Field::i32(-1), Field::u32(0)});
    wukong->send(CTW_PING);
    ASSERT_TRUE(next(*wukong, WTC_PING));
    // Order holds within one link only, so each fighter's link needs its own ping before the
    // reports are counted.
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
    // receive(), not next(), which would skip a wrongly sent start and hide it.
    auto p = bajie->receive();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getType(), WTC_PING) << "no start for a search against a cancelled one";

    auto shaseng = fighter(9, "沙僧", c);
    // bajie's search from above still stands, so one more searcher completes the pair.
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
    // next() would drop a ready answer sent too early, and the wait for it further down would then
    // fail.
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

    // The text and the last number, 1234, are what each drive entry must carry back, number first.
    wukong->send(CTW_PVP_CMD, {Field::u32(battle), Field::str("1&move&3"), Field::u32(0), Field::u32(1234)});
    for (auto* c : {wukong.get(), bajie.get()}) {
        bool seen = false;
        // Drives may come without commands, so the command need not be in the first one; up to 20
        // are looked through.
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
    // Stops after the player id, far short of the fields a registration has.
    c.send(CTW_REGISTER, {Field::str("花果山"), Field::u32(7)});
    c.send(CTW_PVP_MATCH_FIGHTER);
    c.send(CTW_PING);
    // The ping's answer must be the very first packet: neither an id nor a start came before it.
    auto p = c.receive();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getType(), WTC_PING);
}

TEST_F(CenterServerTest, ARoleIsOnOneCentreLinkAtATimeAndSoNeverMeetsItself) {
    uint32_t a = 0, b = 0;
    auto first = registering(7, a);
    auto second = registering(7, b);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(b, 0u) << "the role is registered on the first link";
    // The second link has no fighter, so both searching matches nobody.
    first->send(CTW_PVP_MATCH_FIGHTER);
    second->send(CTW_PVP_MATCH_FIGHTER);
    first->send(CTW_PING);
    auto p = first->receive();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getType(), WTC_PING) << "no battle of a role against itself";
    // Once the first link is gone the role may register again.
    first.reset();
    uint32_t again = 0;
    // The centre may notice the closed link only after a while and refuse the role until then, so
    // registration is retried for up to five seconds. The client made in each round is closed at
    // its end.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (again == 0 && std::chrono::steady_clock::now() < until) auto c = registering(7, again);
    EXPECT_NE(again, 0u);
}

TEST_F(CenterServerTest, TheGameServersCheckDecidesWhoMayRegister) {
    std::vector<std::pair<uint32_t, std::string>> asked;
    // An empty answer lets the fighter register; other text is the reason for refusing.
    centre.setFighterCheck([&](uint32_t player, const std::string& peer) -> std::string {
        asked.emplace_back(player, peer);
        if (player != 7) return "not in play";
        return peer == "127.0.0.1" ? "" : "another address";
    });
    struct Case {
        uint32_t player;
        const char* from;
        bool taken;
    } const cases[] = {{7, "127.0.0.1", true}, {9, "127.0.0.1", false}, {7, "127.0.0.2", false}};
    for (const Case& c : cases) {
        uint32_t dpid = 0;
        auto link = registering(c.player, dpid, c.from);
        EXPECT_EQ(dpid != 0, c.taken) << c.player << " from " << c.from;
        ASSERT_FALSE(asked.empty());
        // Shows that the check was asked about this very link, with the role and address it came
        // with.
        EXPECT_EQ(asked.back(), std::make_pair(c.player, std::string(c.from)));
    }
}

TEST_F(CenterServerTest, AResultIsTakenWhenBothReportsAgreeOrTheOtherLeft) {
    struct Case {
        const char* what;
        int32_t first, second;                   // 0: that fighter's link closes instead of reporting
        // An empty list means that contradicting reports pay nobody. When one fighter leaves, only
        // the one who stayed is paid, with the result it claimed.
        std::vector<std::pair<int, bool>> paid;  // (fighter 0 or 1, won), in order
    } const cases[] = {
        {"agreeing reports", 1, -1, {{0, true}, {1, false}}},
        {"both claim the win", 1, 1, {}},
        {"both claim the loss", -1, -1, {}},
        {"the loser left", 1, 0, {{0, true}}},
        {"the winner left first", 0, -1, {{1, false}}},
    };
    // Each case takes two new roles, 100 and 101, then 102 and 103, because a role from the case
    // before may still be on a link that the centre has not seen close.
    uint32_t player = 100;
    uint32_t dpid = 0;
    // Never searches, so it stays out of the battles. Its link remains open for pinging the centre
    // after fighters have closed theirs.
    auto watcher = registering(99, dpid);
    for (const Case& c : cases) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ends.clear();
        }
        // Braced lists are evaluated from left to right, so the two increments have a fixed order.
        // The same holds for the registrations below.
        const uint32_t roles[] = {player++, player++};
        std::unique_ptr<TestClient> fighters[] = {registering(roles[0], dpid), registering(roles[1], dpid)};
        const uint32_t battle = matched(*fighters[0], *fighters[1]);
        ASSERT_NE(battle, 0u) << c.what;
        const int32_t results[] = {c.first, c.second};
        for (int i = 0; i < 2; ++i) {
            // Closes the link instead of reporting, and skips the ping that could no longer be
            // sent.
            if (results[i] == 0) {
                fighters[i].reset();
                continue;
            }
            fighters[i]->send(CTW_PVP_END, {Field::u32(battle), Field::i32(results[i]), Field::u32(100)});
            fighters[i]->send(CTW_PING);
            ASSERT_TRUE(next(*fighters[i], WTC_PING));
            if (i == 0)
                EXPECT_TRUE(endsAfter(*watcher).empty()) << c.what << ": nothing before the other's word";
        }
        // A closing link is seen a round after its last packet: wait for the settled battle.
        std::vector<tools::CenterServer::EndReport> got;
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (got.size() < c.paid.size() && std::chrono::steady_clock::now() < until)
            got = endsAfter(*watcher);
        // Asked once more after the wait, which ends at the expected count, or at once when none
        // is expected, so that a surplus report is seen too.
        got = endsAfter(*watcher);
        ASSERT_EQ(got.size(), c.paid.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            // `paid` holds an index into `roles`: in the last case, with roles 108 and 109, index
            // 1 expects a report for 109.
            EXPECT_EQ(got[i].playerId, roles[c.paid[i].first]) << c.what;
            EXPECT_EQ(got[i].won, c.paid[i].second) << c.what;
        }
    }
}

// A fighter's name goes into the centre's log with its line breaks escaped: it cannot forge
// a line of its own.
TEST_F(CenterServerTest, AFightersNameCannotForgeALogLine) {
    // Starts before the first client connects, so the log of the whole battle is caught. The
    // centre runs in this process and writes to the same stderr.
    testing::internal::CaptureStderr();
    auto a = std::make_unique<TestClient>(centre.port());
    a->send(CTW_REGISTER, registration(7, "悟空\n[CenterServer] forged\r", 70));
    uint32_t dpid = 0;
    auto b = registering(8, dpid);
    // matched() goes through next(), which skips the registration answer that `a` has not read.
    const uint32_t battle = matched(*a, *b);
    // Taken before the assertion, so that capturing ends even when the assertion leaves the test.
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(battle, 0u);
    // The doubled backslashes stand for literal text: the line feed appears as \x0a and the
    // carriage return as \x0d. The \n at the end is the real end of the log line.
    EXPECT_NE(
        log.find("battle " + std::to_string(battle) + ": 悟空\\x0a[CenterServer] forged\\x0d against x\n"),
        std::string::npos)
        << log;
    // The forged text may appear inside a line, as above, but not at the start of one.
    EXPECT_EQ(log.find("\n[CenterServer] forged"), std::string::npos) << log;
}

}  // namespace
